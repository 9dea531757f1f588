#include "platform/current_folder.h"

#include <windows.h>

#include "platform/utf16.h"

std::string current_folder_text() {
    std::wstring folder;
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    while (size > folder.size()) {
        folder.resize(size);
        // The size counts the terminating NUL; a larger one means the folder changed meanwhile.
        size = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (size == 0) return {};
        if (size < folder.size()) {
            folder.resize(size);
            return to_utf8(folder);
        }
    }
    return {};
}
