#pragma once

// Files read and written straight through the system, without buffers of their own. Errors are the
// system's descriptions. Closed when released.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "common/result.h"

// What the system hands out for an open file.
#ifdef _WIN32
using PlainFileHandle = void*;  // HANDLE
#else
using PlainFileHandle = int;  // file descriptor
#endif

class InputFile {
public:
    // Opens for reading (links followed) and notes the size.
    static Result<InputFile> open(const std::filesystem::path& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) = delete;
    InputFile(const InputFile&) = delete;
    ~InputFile();

    // Up to `buffer.size()` bytes; 0 at the end.
    Result<std::size_t> read(std::span<char> buffer);
    std::uint64_t size() const { return size_; }

private:
    // Opens files relative to an open folder.
    friend class FolderHandle;
    InputFile(PlainFileHandle descriptor, std::uint64_t size);

    PlainFileHandle descriptor_;
    std::uint64_t size_;
};

class OutputFile {
public:
    // Creates or truncates the file; a link at the path is refused, not followed. The file may be read
    // and renamed while it is open.
    static Result<OutputFile> create(const std::filesystem::path& path);
    // Creates a file that must not exist yet (a link at the path counts as existing), readable and
    // writable by its owner only (on Windows: with the folder's inherited permissions).
    static Result<OutputFile> create_new(const std::filesystem::path& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile();

    Result<void> write(std::string_view data);
    // Lets its owner run the file (nothing to do on Windows).
    Result<void> make_executable();
    // Closes the file, reporting what closing it found.
    Result<void> close();

private:
    friend class FolderHandle;
    explicit OutputFile(PlainFileHandle descriptor);

    PlainFileHandle descriptor_;
};
