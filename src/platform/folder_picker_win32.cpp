#include "platform/folder_picker.h"

#include <windows.h>
#include <shobjidl.h>

#include <cstdio>
#include <memory>

#include "platform/utf16.h"
#include "platform/windows_error.h"

namespace {

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class T>
using ComObject = std::unique_ptr<T, Releaser>;

void report(const char* step, HRESULT result) {
    std::fprintf(stderr, "Could not %s: %s\n", step, windows_error_text(static_cast<unsigned long>(result)).c_str());
}

// Where the dialog opens; left to the dialog when the folder cannot be named.
void open_in(IFileOpenDialog& dialog, const std::string& folder) {
    IShellItem* item = nullptr;
    if (FAILED(SHCreateItemFromParsingName(to_utf16(folder).c_str(), nullptr, IID_PPV_ARGS(&item)))) return;
    const ComObject<IShellItem> start(item);
    dialog.SetFolder(start.get());
}

std::optional<std::string> chosen_folder(IFileOpenDialog& dialog) {
    IShellItem* item = nullptr;
    if (const HRESULT got = dialog.GetResult(&item); FAILED(got)) {
        report("read the chosen folder", got);
        return std::nullopt;
    }
    const ComObject<IShellItem> chosen(item);
    wchar_t* name = nullptr;
    if (const HRESULT named = chosen->GetDisplayName(SIGDN_FILESYSPATH, &name); FAILED(named)) {
        report("read the chosen folder's path", named);
        return std::nullopt;
    }
    std::string folder = to_utf8(name);
    CoTaskMemFree(name);
    return folder;
}

std::optional<std::string> show_dialog(const std::optional<std::string>& start_folder) {
    IFileOpenDialog* created = nullptr;
    if (const HRESULT made = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created));
        FAILED(made)) {
        report("create the folder picker", made);
        return std::nullopt;
    }
    const ComObject<IFileOpenDialog> dialog(created);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    if (start_folder) open_in(*dialog, *start_folder);
    const HRESULT shown = dialog->Show(nullptr);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    if (FAILED(shown)) {
        report("show the folder picker", shown);
        return std::nullopt;
    }
    return chosen_folder(*dialog);
}

class NativeFolderPicker final : public FolderPicker {
public:
    std::optional<std::string> pick_folder(const std::optional<std::string>& start_folder) override {
        // The dialog needs a single-threaded apartment; it is set up for this call only.
        const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (FAILED(initialised)) {
            report("prepare the folder picker", initialised);
            return std::nullopt;
        }
        auto picked = show_dialog(start_folder);
        CoUninitialize();
        return picked;
    }
};

}  // namespace

FolderPicker& native_folder_picker() {
    static NativeFolderPicker picker;
    return picker;
}
