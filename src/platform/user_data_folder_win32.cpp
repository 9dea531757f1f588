#include "platform/user_data_folder.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/utf16.h"

std::optional<std::string> user_data_folder(const std::string& app_name) {
    wchar_t* roaming = nullptr;
    const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming);
    std::optional<std::string> folder;
    if (SUCCEEDED(found)) folder = to_utf8(roaming) + "\\" + app_name;
    // Freed on failure too.
    CoTaskMemFree(roaming);
    return folder;
}
