// The console's output log driven by a user and by arriving output at once: text appended and
// cleared between clicks, double-clicks, drags, typing, the caret and deleting keys and the editing
// shortcuts.
// The input is read as FuzzedDataProvider reads it: steps, shortcuts and points from its end, the
// texts appended and typed from its start (each ended by a backslash and one more byte).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "fuzz_input.h"
#include "support/ui_driver.h"
#include "ui/layout.h"
#include "ui/output_log.h"
#include "ui/panels.h"

namespace {

constexpr int kMaxSteps = 48;
constexpr std::size_t kMaxPiece = 96;
constexpr float kDisplayWidth = 1024.0f;
constexpr float kDisplayHeight = 768.0f;
constexpr std::string_view kStartText = "$ cargo build\n   Compiling app v0.1.0\n";

constexpr UiDriver::Shortcut kShortcuts[] = {UiDriver::Shortcut::SelectAll, UiDriver::Shortcut::Copy,
                                             UiDriver::Shortcut::Cut,       UiDriver::Shortcut::Paste,
                                             UiDriver::Shortcut::Undo,      UiDriver::Shortcut::Redo};

constexpr UiDriver::Key kKeys[] = {UiDriver::Key::Left,     UiDriver::Key::Right,  UiDriver::Key::Up,
                                   UiDriver::Key::Down,     UiDriver::Key::Home,   UiDriver::Key::End,
                                   UiDriver::Key::PageUp,   UiDriver::Key::PageDown, UiDriver::Key::Delete,
                                   UiDriver::Key::Backspace};

enum class Step {
    Append,
    Clear,
    Click,
    DoubleClick,
    Drag,
    Type,
    Enter,
    Key,
    Escape,
    Shortcut,
    Wheel,
    kMaxValue = Wheel
};

// One window for all inputs (building its fonts takes a tenth of a second), set back before each.
class LogSession {
public:
    LogSession() { driver_.frames(2); }

    // Nothing an earlier input did carries over: no field is being edited, the log's caret is at its
    // start with no undo history (an emptied text puts it there) and the clipboard is empty.
    void start() {
        driver_.press_escape();
        text_.clear();
        driver_.frame();
        driver_.set_clipboard("");
        text_ = kStartText;
        driver_.frames(2);
    }

    void play(FuzzedDataProvider& input) {
        input_ = &input;
        for (int count = 0; count < kMaxSteps && input.remaining_bytes() > 0; ++count) take(input.ConsumeEnum<Step>());
    }

private:
    void take(Step step) {
        switch (step) {
            // Any bytes: the log keeps even those the program never appends.
            case Step::Append: return append(input_->ConsumeRandomLengthString(kMaxPiece));
            case Step::Clear:
                text_.clear();
                return driver_.frame();
            case Step::Click: {
                const auto [x, y] = point();
                return driver_.click_at(x, y, held());
            }
            case Step::DoubleClick: {
                const auto [x, y] = point();
                return driver_.double_click_at(x, y);
            }
            case Step::Drag: {
                const auto [from_x, from_y] = point();
                const auto [to_x, to_y] = point();
                return driver_.drag(from_x, from_y, to_x, to_y);
            }
            case Step::Type: return driver_.type(input_->ConsumeRandomLengthString(kMaxPiece));
            case Step::Enter: return driver_.press_enter();
            case Step::Key: {
                const UiDriver::Key key = input_->PickValueInArray(kKeys);
                return driver_.press_key(key, held());
            }
            case Step::Escape: return driver_.press_escape();
            case Step::Shortcut: return driver_.press_shortcut(input_->PickValueInArray(kShortcuts));
            case Step::Wheel: {
                const auto [x, y] = point();
                return driver_.scroll_wheel(x, y, input_->ConsumeFloatingPointInRange(-5.0f, 5.0f));
            }
        }
    }

    // Output arriving while the user may be editing joins the text; it is never lost.
    void append(const std::string& piece) {
        text_ += piece;
        driver_.frame();
        require(text_.ends_with(piece), "appended output stays at the end");
    }

    UiDriver::Held held() { return {.shift = input_->ConsumeBool(), .ctrl = input_->ConsumeBool()}; }

    // A point on the log's visible part, or anywhere when it is not drawn.
    std::pair<float, float> point() {
        const ui::DrawnItem* log = driver_.find("log");
        const float min_y = log ? std::max(log->rect.min_y, 0.0f) : 0.0f;
        const float max_y = log ? std::clamp(log->rect.max_y, min_y, kDisplayHeight) : kDisplayHeight;
        const float min_x = log ? log->rect.min_x : 0.0f;
        const float max_x = log ? std::max(log->rect.max_x, min_x) : kDisplayWidth;
        return {min_x + input_->ConsumeProbability<float>() * (max_x - min_x),
                min_y + input_->ConsumeProbability<float>() * (max_y - min_y)};
    }

    FuzzedDataProvider* input_ = nullptr;
    std::string text_{kStartText};
    UiDriver driver_{[this] {
        ui::central_panel([this] {
            ui::scroll_area("scroll", {.max_height = 400.0f, .stick_to_bottom = true}, [this] {
                ui::output_log("log", text_, {.min_rows = 4});
            });
        });
    }};
};

LogSession* g_session = nullptr;

}  // namespace

// The session is made before the first input, whose time limit would otherwise include the fonts:
// under the sanitizers on a busy machine they can take longer than the 10 s that ./dev fuzz allows.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LogSession session;
    g_session = &session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_session->start();
    FuzzedDataProvider input(data, size);
    g_session->play(input);
    return 0;
}
