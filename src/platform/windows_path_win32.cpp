#include "platform/windows_path.h"

#include <windows.h>

#include <string_view>

namespace {

constexpr std::wstring_view kPrefix = L"\\\\?\\";
constexpr std::wstring_view kNetworkPrefix = L"\\\\?\\UNC\\";

}  // namespace

std::wstring api_path(const std::filesystem::path& path) {
    const std::wstring given = path.wstring();
    // Empty names are left for the call to refuse; device and prefixed paths are taken as they are.
    if (given.empty() || given.starts_with(kPrefix) || given.starts_with(L"\\\\.\\")) return given;
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0) return given;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return given;
    full.resize(length);
    if (full.starts_with(L"\\\\")) return std::wstring(kNetworkPrefix) + full.substr(2);
    return std::wstring(kPrefix) + full;
}

std::filesystem::path without_api_prefix(std::wstring path) {
    if (path.starts_with(kNetworkPrefix)) return L"\\\\" + path.substr(kNetworkPrefix.size());
    const bool drive = path.size() >= kPrefix.size() + 2 && path[kPrefix.size() + 1] == L':';
    if (path.starts_with(kPrefix) && drive) return path.substr(kPrefix.size());
    return path;
}
