// The window shell on a real display: which frames it draws without input. Each test opens a window,
// plays the user from a second thread and closes the window from there again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/frame.h"
#include "common/channel.h"
#include "console/console_commands.h"
#include "platform/process_id.h"
#include "shell/window_shell.h"
#include "support/desktop_input.h"
#include "support/eventually.h"
#include "support/fake_tools.h"
#include "support/process_presence.h"
#include "window/noted_app.h"
#include "ui/panels.h"
#include "ui/recorder.h"
#include "ui/widgets.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the frames drew, shared between the window's thread and the test's.
class FrameLog {
public:
    void record(std::vector<ui::DrawnItem> items) {
        std::lock_guard lock(mutex_);
        ++frames_;
        last_frame_ = Clock::now();
        items_ = std::move(items);
    }
    int frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    Clock::time_point last_frame() const {
        std::lock_guard lock(mutex_);
        return last_frame_;
    }
    std::vector<ui::DrawnItem> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    mutable std::mutex mutex_;
    int frames_ = 0;
    Clock::time_point last_frame_;
    std::vector<ui::DrawnItem> items_;
};

// Until the window has drawn and then drawn nothing for `quiet`; only a start for a test, never its proof.
void wait_until_settled(const FrameLog& log, milliseconds quiet) {
    ASSERT_TRUE(eventually([&] { return log.frames() > 0 && Clock::now() - log.last_frame() >= quiet; }));
}

const ui::DrawnItem* find_item(const std::vector<ui::DrawnItem>& items, std::string_view label) {
    for (const auto& item : items) {
        if (item.label == label) return &item;
    }
    return nullptr;
}

bool drew_label_ending_with(const FrameLog& log, std::string_view end) {
    for (const auto& item : log.items()) {
        if (item.kind == ui::ItemKind::Label && item.label.ends_with(end)) return true;
    }
    return false;
}

bool drew_kind(const FrameLog& log, ui::ItemKind kind) {
    for (const auto& item : log.items()) {
        if (item.kind == kind) return true;
    }
    return false;
}

shell::WindowOptions window_options(std::string title) {
    return shell::WindowOptions{
        .title = std::move(title),
        .inner_size = {1024, 768},
        .min_inner_size = {1024, 768},
        .decorated = true,
    };
}

// Runs the window on this thread and `play` on another; `play` ends by closing the window.
void run_window(const shell::WindowOptions& options, const shell::AppFactory& create_app,
                const std::function<void()>& play) {
    std::jthread player([&] {
        play();
        // The window may not be listed yet when `play` failed early.
        eventually([&] { return ask_window_to_close(options.title).has_value(); });
    });
    const auto shown = run_window_shell(options, create_app);
    ASSERT_TRUE(shown) << shown.error();
}

// Counts its frames and notes the frame in which a worker's message arrived.
class CountingApp final : public shell::App {
public:
    CountingApp(FrameLog& log, Receiver<int> messages, std::atomic<int>& arrived_in)
        : log_(log), messages_(std::move(messages)), arrived_in_(arrived_in) {}
    void update() override {
        log_.record({});
        if (!messages_.drain().items.empty()) arrived_in_ = log_.frames();
    }

private:
    FrameLog& log_;
    Receiver<int> messages_;
    std::atomic<int>& arrived_in_;
};

// A window of the counting app, fed by the test's sender; `play` starts once the window has settled.
class WindowFrames : public ::testing::Test {
protected:
    FrameLog log;
    std::atomic<int> arrived_in = 0;
    std::pair<Sender<int>, Receiver<int>> channel = make_channel<int>();
    Sender<int>& sender = channel.first;

    void run(const std::function<void()>& play) {
        auto messages = std::make_shared<Receiver<int>>(std::move(channel.second));
        run_window(window_options("Tolvane frames test"),
                   [&](std::stop_token) {
                       return std::make_unique<CountingApp>(log, std::move(*messages), arrived_in);
                   },
                   [&] {
                       wait_until_settled(log, milliseconds(300));
                       play();
                   });
    }
};

TEST_F(WindowFrames, AWorkersSendIsDrawnWithoutInputAndAnIdleWindowDrawsNothing) {
    run([&] {
        const int before = log.frames();
        const auto sent = Clock::now();
        sender.send(1);
        ASSERT_TRUE(eventually([&] { return arrived_in > 0; })) << "the message was never drawn";
        EXPECT_GT(arrived_in, before);
        std::printf("a worker's send was drawn after %.1f ms\n",
                    std::chrono::duration<double, std::milli>(log.last_frame() - sent).count());

        const int after = log.frames();
        // Nothing can be waited for here: an idle window is one that stays still.
        std::this_thread::sleep_for(milliseconds(1000));
        EXPECT_EQ(log.frames(), after) << "an idle window drew frames";
    });
}

TEST_F(WindowFrames, AFloodOfSendsIsDrawnInFramesAtMostSixtyASecond) {
    run([&] {
        const int before = log.frames();
        const auto start = Clock::now();
        for (int i = 0; i < 200000; ++i) sender.send(i);
        const auto took = Clock::now() - start;
        ASSERT_TRUE(eventually([&] { return log.frames() > before; }));
        wait_until_settled(log, milliseconds(300));
        // One frame per 16 ms while the sends went on, and the one that follows them.
        const auto allowed = static_cast<int>(took / milliseconds(16)) + 2;
        EXPECT_LE(log.frames() - before, allowed)
            << "sent for " << std::chrono::duration<double, std::milli>(took).count() << " ms";
    });
}

// The program's own frame and way out, with what it drew recorded for the test.
class RecordedTolvane final : public shell::App {
public:
    RecordedTolvane(FrameLog& log, AppState state) : log_(log), state_(std::move(state)) {
        ui::set_item_recording(true);
    }
    ~RecordedTolvane() override { ui::set_item_recording(false); }
    void update() override {
        ui::clear_recorded_items();
        ::update(state_);
        log_.record(ui::recorded_items());
    }
    void shut_down() override { ::shut_down(state_); }

private:
    FrameLog& log_;
    AppState state_;
};

class QuickClick : public ::testing::Test {
protected:
    FakeTools tools;
    FrameLog log;
    const shell::WindowOptions options = window_options("Tolvane quick click test");

    void SetUp() override {
        tools.on("rustup", {"toolchain", "list"}).out("stable-x86_64-unknown-linux-gnu (default)\n");
        tools.on("cargo", {"install", "--list"}).out("ripgrep v14.1.0:\n    rg\n");
        tools.on_any("rustup").out("rustup 1.28.1 (f9edccde0 2025-03-05)\n");
        tools.on_any("rustc").out("rustc 1.86.0 (05f9846f8 2025-03-31)\n");
        tools.on_any("cargo").out("cargo 1.86.0 (adf9b6ad1 2025-02-28)\n");
    }

    // Points at the button, lets the hover settle, then clicks with the mouse kept still afterwards.
    void click_button(std::string_view label) {
        wait_until_settled(log, milliseconds(300));
        std::optional<ui::DrawnItem> button;
        ASSERT_TRUE(eventually([&] {
            const auto items = log.items();
            if (const auto* found = find_item(items, label)) button = *found;
            return button.has_value();
        }));
        pointer_x = static_cast<int>((button->rect.min_x + button->rect.max_x) / 2);
        pointer_y = static_cast<int>((button->rect.min_y + button->rect.max_y) / 2);
        ASSERT_NO_FATAL_FAILURE(move_pointer(pointer_x, pointer_y));
        wait_until_settled(log, milliseconds(300));
        const auto clicked = click_quickly(options.title);
        ASSERT_TRUE(clicked) << clicked.error();
    }

    void move_pointer(int x, int y) {
        const int before_move = log.frames();
        ASSERT_TRUE(eventually([&] { return move_pointer_to(options.title, x, y).has_value(); }));
        ASSERT_TRUE(eventually([&] { return log.frames() > before_move; })) << "the pointer's move drew no frame";
    }

    // Where click_button left the pointer.
    int pointer_x = 0;
    int pointer_y = 0;

    void run(AppState state, const std::function<void()>& play) {
        auto shared_state = std::make_shared<AppState>(std::move(state));
        run_window(
            options,
            [&](std::stop_token) { return std::make_unique<RecordedTolvane>(log, std::move(*shared_state)); }, play);
    }
};

TEST_F(QuickClick, CheckRustShowsTheRowsWithoutFurtherInput) {
    run(AppState::create(), [&] {
        ASSERT_NO_FATAL_FAILURE(click_button("Check Rust"));
        EXPECT_TRUE(eventually([&] { return find_item(log.items(), "rustup:") != nullptr; }))
            << "the check's rows waited for the mouse";
    });
}

TEST_F(QuickClick, AnOperationShowsTheHeaderBarAndThenItsResultWithoutFurtherInput) {
    tools.on("cargo", {"uninstall", "ripgrep"}).sleep_ms(300).out("    Removing ripgrep\n");
    AppState state = AppState::create();
    state.view = View::CargoTools;
    state.selected_cargo_tools = {"ripgrep"};
    run(std::move(state), [&] {
        ASSERT_NO_FATAL_FAILURE(click_button("Uninstall Selected"));
        EXPECT_TRUE(eventually([&] { return drew_kind(log, ui::ItemKind::ProgressBar); }))
            << "the header's bar waited for the mouse";
        EXPECT_TRUE(eventually([&] {
            return !drew_kind(log, ui::ItemKind::ProgressBar) && drew_label_ending_with(log, "completed successfully.");
        })) << "the result waited for the mouse";
    });
}

// A text field and a button that takes the field's text into a label, what they drew recorded.
class FieldApp final : public shell::App {
public:
    FieldApp(FrameLog& log, std::string text) : log_(log), text_(std::move(text)) { ui::set_item_recording(true); }
    ~FieldApp() override { ui::set_item_recording(false); }
    void update() override {
        ui::clear_recorded_items();
        // The button comes first: in a frame that took both, its press would end the editing before the
        // field took the characters.
        ui::central_panel([&] {
            if (ui::button("Take")) taken_ = text_;
            ui::text_field("field", text_, {.width = 400.0f});
            ui::label("taken: " + taken_);
        });
        log_.record(ui::recorded_items());
    }

private:
    FrameLog& log_;
    std::string text_;
    std::string taken_;
};

// The centre of the item with that label in the last frame drawn.
std::optional<std::pair<int, int>> centre_of(const FrameLog& log, std::string_view label) {
    const auto items = log.items();
    const auto* item = find_item(items, label);
    if (!item) return std::nullopt;
    return std::pair{static_cast<int>((item->rect.min_x + item->rect.max_x) / 2),
                     static_cast<int>((item->rect.min_y + item->rect.max_y) / 2)};
}

std::optional<std::string> field_text(const FrameLog& log) {
    const auto items = log.items();
    const auto* field = find_item(items, "field");
    return field ? std::optional<std::string>(field->value) : std::nullopt;
}

// Clicks into the field and waits until the window has settled.
void click_into_field(const FrameLog& log, const std::string& title) {
    wait_until_settled(log, milliseconds(300));
    const auto field = centre_of(log, "field");
    ASSERT_TRUE(field);
    ASSERT_TRUE(eventually([&] { return move_pointer_to(title, field->first, field->second).has_value(); }));
    ASSERT_TRUE(click_quickly(title));
    wait_until_settled(log, milliseconds(300));
}

TEST(QuickKeys, CtrlAThenBackspaceQuickerThanAFrameEmptiesTheField) {
    FrameLog log;
    const shell::WindowOptions options = window_options("Tolvane quick keys test");
    run_window(options, [&](std::stop_token) { return std::make_unique<FieldApp>(log, "some text"); }, [&] {
        ASSERT_NO_FATAL_FAILURE(click_into_field(log, options.title));
        const auto typed = select_all_and_delete_quickly(options.title);
        ASSERT_TRUE(typed) << typed.error();
        EXPECT_TRUE(eventually([&] { return field_text(log) == ""; }))
            << "the field kept " << field_text(log).value_or("?");
    });
}

TEST(QuickKeys, AClickRightAfterABurstOfCapitalsActsOnTheWholeText) {
    FrameLog log;
    const shell::WindowOptions options = window_options("Tolvane burst and click test");
    const std::string burst = "echo ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto took_the_burst = [&] { return find_item(log.items(), "taken: " + burst) != nullptr; };
    run_window(options, [&](std::stop_token) { return std::make_unique<FieldApp>(log, ""); }, [&] {
        ASSERT_NO_FATAL_FAILURE(click_into_field(log, options.title));
        const auto take = centre_of(log, "Take");
        ASSERT_TRUE(take);
        // Pointing at the button leaves the keyboard with the field.
        ASSERT_TRUE(eventually([&] { return move_pointer_to(options.title, take->first, take->second).has_value(); }));
        wait_until_settled(log, milliseconds(300));
        const auto sent = type_then_click_quickly(options.title, burst);
        ASSERT_TRUE(sent) << sent.error();
        EXPECT_TRUE(eventually(took_the_burst)) << "the field holds " << field_text(log).value_or("?");
        EXPECT_EQ(field_text(log), burst);
    });
}

// The screen once the window has drawn its last frame: two captures alike with no frame between them.
std::optional<WindowImage> settled_screen(const FrameLog& log, const std::string& title) {
    std::optional<WindowImage> settled;
    eventually([&] {
        wait_until_settled(log, milliseconds(300));
        const int frames = log.frames();
        auto first = capture_window(title);
        auto second = capture_window(title);
        if (first && second && *first == *second && log.frames() == frames) settled = std::move(*first);
        return settled.has_value();
    });
    return settled;
}

// "N pixels differ within (x0,y0)-(x1,y1)".
std::string difference(const WindowImage& a, const WindowImage& b) {
    if (a.width != b.width || a.height != b.height) return "the window changed its size";
    int count = 0;
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
            if (a.pixels.compare(at, 3, b.pixels, at, 3) == 0) continue;
            ++count;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    return std::to_string(count) + " pixels differ within (" + std::to_string(left) + "," + std::to_string(top) +
           ")-(" + std::to_string(right) + "," + std::to_string(bottom) + ")";
}

// What the window shows after a result arrived is what it shows once the user moves: nothing waits
// for input to be laid out.
class SettledScreen : public QuickClick {};

TEST_F(SettledScreen, CheckRustShowsItsRowsAsTheyStayAfterAOnePixelMove) {
    run(AppState::create(), [&] {
        ASSERT_NO_FATAL_FAILURE(click_button("Check Rust"));
        ASSERT_TRUE(eventually([&] { return find_item(log.items(), "rustup:") != nullptr; }))
            << "the check's rows waited for the mouse";
        const auto shown = settled_screen(log, options.title);
        ASSERT_TRUE(shown) << "the screen did not settle";
        ASSERT_NO_FATAL_FAILURE(move_pointer(pointer_x + 1, pointer_y));
        const auto moved = settled_screen(log, options.title);
        ASSERT_TRUE(moved) << "the screen did not settle after the move";
        EXPECT_TRUE(*shown == *moved) << difference(*shown, *moved);
    });
}

bool window_hidden(const std::string& title) {
    const auto shown = window_shown(title);
    return shown && !*shown;
}

TEST(ClosingAtStartUp, HidesTheWindowAndStopsTheAppsCreationAndTheAppIsShutDownWithoutAFrame) {
    const shell::WindowOptions options = window_options("Tolvane closing at start-up test");
    AppNotes notes;
    bool hidden_before_made = false;
    notes.when_stopped = [&] { hidden_before_made = eventually([&] { return window_hidden(options.title); }); };
    std::jthread user([&] {
        ASSERT_TRUE(eventually([&] {
            const auto shown = window_shown(options.title);
            return notes.creating && shown && *shown;
        }));
        ASSERT_TRUE(eventually([&] { return ask_window_to_close(options.title).has_value(); }));
    });
    // Without the stop request the app would never come.
    const auto shown =
        run_window_shell(options, [&](std::stop_token stop) { return create_once_stopped(notes, std::move(stop)); });
    ASSERT_TRUE(shown) << shown.error();
    EXPECT_TRUE(hidden_before_made) << "the window stayed on the screen while the app was being made";
    EXPECT_TRUE(notes.shut_down);
    EXPECT_EQ(notes.frames, 0);
}

// The program in its window, closed by the user.
class ProgramWindow : public QuickClick {};

// The display's scale as the test's display session made it (TOLVANE_TEST_DPI: Xft.dpi, or LogPixels
// under wine), else 100 %.
float display_scale() {
    const char* dpi = std::getenv("TOLVANE_TEST_DPI");
    return dpi && *dpi ? std::stof(dpi) / 96.0f : 1.0f;
}

TEST_F(ProgramWindow, OpensAtItsSizeInPointsWithItsTextAtThePixelSizeOfTheDisplaysScale) {
    const float scale = display_scale();
    run(AppState::create(), [&] {
        wait_until_settled(log, milliseconds(300));
        const auto items = log.items();
        const auto heading = std::ranges::find_if(items, [](const ui::DrawnItem& item) {
            return item.kind == ui::ItemKind::Heading && item.label == "Dashboard";
        });
        const auto* sentence = find_item(items, "Rust installation status has not been checked.");
        const auto* button = find_item(items, "Check Rust");
        ASSERT_TRUE(heading != items.end() && sentence && button);
        EXPECT_EQ(heading->rect.height(), std::round(21 * scale));
        EXPECT_EQ(sentence->rect.height(), std::round(15 * scale));
        EXPECT_EQ(button->rect.height(), std::round(15 * scale) + 2 * std::floor(3 * scale)) << "text and padding";
        const auto shown = capture_window(options.title);
        ASSERT_TRUE(shown) << shown.error();
        EXPECT_EQ(shown->width, std::lround(1024 * scale));
        EXPECT_EQ(shown->height, std::lround(768 * scale));
    });
}

TEST_F(ProgramWindow, ClosingItEndsTheConsolesChildWithTheProgramItStarted) {
    tools.on_any("child").start("server").hang();
    tools.on_any("server").record_process_id().hang();
    AppState state = AppState::create();
    start_console_command(state, "child", {}, "child");
    ASSERT_TRUE(state.console_process) << state.output_log;
    // Closed only once the server runs its own code: wine leaves a program half-started for good when
    // its parent is ended meanwhile.
    run(std::move(state), [&] { ASSERT_TRUE(eventually([&] { return !tools.process_ids("server").empty(); })); });
    const auto servers = tools.process_ids("server");
    ASSERT_FALSE(servers.empty());
    EXPECT_TRUE(eventually([&] { return !process_running(servers[0]); })) << "the server outlived the window";
    end_process(servers[0]);
}

}  // namespace
