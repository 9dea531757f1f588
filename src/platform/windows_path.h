#pragma once

// Paths as the wide Windows API takes them (Windows builds only).

#include <filesystem>
#include <string>

// The absolute path with the "\\?\" prefix, so entries deeper than MAX_PATH (which unpacked archives can
// hold) stay reachable; "/" becomes "\" and "." or ".." are resolved by name first.
std::wstring api_path(const std::filesystem::path& path);

// A path the system gave back with that prefix, without it where the rest is a drive or network path.
std::filesystem::path without_api_prefix(std::wstring path);
