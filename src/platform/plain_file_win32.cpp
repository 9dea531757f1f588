/*
 * Gives InputFile and OutputFile the same behaviour over Windows handles. Every file is opened
 * through create_file, which converts the path with api_path and shares the open file fully. A
 * moved-from object holds INVALID_HANDLE_VALUE, which close_handle skips. Each read and write call
 * moves at most kLargestTransfer bytes, since the API counts in 32 bits.
 */
#include "platform/plain_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/windows_error.h"
#include "platform/windows_path.h"

namespace {

// Others may read, write, rename and delete the file while it is open, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// ERROR_STOPPED_ON_SYMLINK, which the MinGW headers lack.
constexpr DWORD kStoppedOnLink = 681;
// Larger transfers go in pieces of this size: ReadFile and WriteFile count in 32 bits.
constexpr std::size_t kLargestTransfer = 1U << 30;

// Access, disposition and flags are passed through as given; a failure becomes the text from
// last_windows_error.
Result<HANDLE> create_file(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags) {
    const HANDLE file = CreateFileW(api_path(path).c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_windows_error();
    return file;
}

void close_handle(HANDLE file) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace

Result<InputFile> InputFile::open(const std::filesystem::path& path) {
    const auto file = create_file(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (!file) return std::unexpected(file.error());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(*file, &size)) {
        // The error is taken before CloseHandle, which may replace the last error.
        auto error = last_windows_error();
        CloseHandle(*file);
        return error;
    }
    return InputFile(*file, static_cast<std::uint64_t>(size.QuadPart));
}

InputFile::InputFile(PlainFileHandle descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, INVALID_HANDLE_VALUE)), size_(other.size_) {}

InputFile::~InputFile() { close_handle(descriptor_); }

Result<std::size_t> InputFile::read(std::span<char> buffer) {
    DWORD count = 0;
    // A larger buffer is filled only up to its first 1 GiB: a 3 GiB span asks for 1 << 30 bytes,
    // and the caller reads on from the count returned.
    const auto wanted = static_cast<DWORD>(std::min(buffer.size(), kLargestTransfer));
    if (!ReadFile(descriptor_, buffer.data(), wanted, &count, nullptr)) return last_windows_error();
    return static_cast<std::size_t>(count);
}

Result<OutputFile> OutputFile::create(const std::filesystem::path& path) {
    // Opened without truncating and without following a link, so a link found there is left as it is.
    const auto file = create_file(path, GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file) return std::unexpected(file.error());
    // Wrapped this early so that each failing return below closes the handle through the
    // destructor.
    OutputFile output(*file);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(*file, &information)) return last_windows_error();
    // A link found at the path is refused with the stopped-on-link error rather than truncated or
    // written.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return std::unexpected(windows_error_text(kStoppedOnLink));
    }
    // The handle is still at offset 0, so this truncates the file to empty, and only once the link
    // check has passed.
    if (!SetEndOfFile(*file)) return last_windows_error();
    return output;
}

Result<OutputFile> OutputFile::create_new(const std::filesystem::path& path) {
    // CREATE_NEW fails when anything already exists at the path.
    const auto file = create_file(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file) return std::unexpected(file.error());
    return OutputFile(*file);
}

OutputFile::OutputFile(PlainFileHandle descriptor) : descriptor_(descriptor) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, INVALID_HANDLE_VALUE)) {}

OutputFile::~OutputFile() { close_handle(descriptor_); }

Result<void> OutputFile::write(std::string_view data) {
    while (!data.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min(data.size(), kLargestTransfer));
        if (!WriteFile(descriptor_, data.data(), piece, &written, nullptr)) return last_windows_error();
        // WriteFile may take less than the piece; the remainder goes in the next pass.
        data.remove_prefix(written);
    }
    return {};
}

// Windows runs any file it may read; there is no mode to set.
Result<void> OutputFile::make_executable() { return {}; }

Result<void> OutputFile::close() {
    // The handle is marked invalid before closing, so the destructor does not close it again, even
    // when this close fails.
    if (!CloseHandle(std::exchange(descriptor_, INVALID_HANDLE_VALUE))) return last_windows_error();
    return {};
}
