#include "platform/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive_extract_system.h"
#include "platform/archive_unpack_target.h"
#include "platform/file_system.h"

namespace {

struct ReadContext {
    InputFile* file = nullptr;
    std::array<char, 65536> buffer{};
};

la_ssize_t read_block(archive* reader, void* data, const void** block) {
    auto& context = *static_cast<ReadContext*>(data);
    const auto count = context.file->read(context.buffer);
    if (!count) {
        archive_set_error(reader, EIO, "%s", count.error().c_str());
        return -1;
    }
    *block = context.buffer.data();
    return static_cast<la_ssize_t>(*count);
}

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

std::string error_of(archive* handle) {
    const char* text = archive_error_string(handle);
    return text != nullptr ? text : "unknown archive error";
}

std::vector<std::string_view> components_of(std::string_view path) {
    std::vector<std::string_view> components;
    const std::string_view separators = entry_path_separators();
    while (!path.empty()) {
        const std::size_t end = std::min(path.find_first_of(separators), path.size());
        if (end > 0) components.push_back(path.substr(0, end));
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return components;
}

Result<void> write_zeros(OutputFile& file, std::uint64_t count) {
    static const std::string zeros(65536, '\0');
    while (count > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, zeros.size()));
        if (auto written = file.write(std::string_view(zeros).substr(0, piece)); !written) return written;
        count -= piece;
    }
    return {};
}

std::string write_failure(const std::string& name, const std::string& error) {
    return "could not write " + name + ": " + error;
}

// Copies the current entry's data, holes of a sparse entry as zeros, up to its declared size: what a
// truncated stream lacks is an error of the reader, and any failed write ends the copy.
Result<void> copy_data(archive* reader, OutputFile& file, std::uint64_t declared, const std::string& name) {
    const auto failed = [&name](const std::string& error) { return std::unexpected(write_failure(name, error)); };
    std::uint64_t written = 0;
    while (true) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) return std::unexpected(error_of(reader));
        const auto start = static_cast<std::uint64_t>(std::max<la_int64_t>(offset, 0));
        // Data past the declared size, or going back over what is written, is not the entry's.
        if (start < written || start >= declared) continue;
        if (auto filled = write_zeros(file, start - written); !filled) return failed(filled.error());
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, declared - start));
        if (auto copied = file.write(std::string_view(static_cast<const char*>(block), piece)); !copied) {
            return failed(copied.error());
        }
        written = start + piece;
    }
    if (auto filled = write_zeros(file, declared - written); !filled) return failed(filled.error());
    // Some file systems tell of a failed write only when the file is closed.
    if (auto closed = file.close(); !closed) return failed(closed.error());
    return {};
}

}  // namespace

Result<void> unpack_tar_gz(InputFile& archive_file, const FolderHandle& folder, const UnpackLimits& limits) {
    const auto root = real_path(folder.path());
    if (!root) return std::unexpected(root.error());

    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    if (!reader) return std::unexpected(std::string("out of memory"));
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());

    ReadContext context{.file = &archive_file};
    if (archive_read_open(reader.get(), &context, nullptr, read_block, nullptr) != ARCHIVE_OK) {
        return std::unexpected(error_of(reader.get()));
    }
    if (archive_filter_code(reader.get(), 0) != ARCHIVE_FILTER_GZIP) {
        return std::unexpected(std::string("not a gzip stream"));
    }

    UnpackTarget target(folder);
    std::uint64_t unpacked = 0;
    std::uint64_t entries = 0;
    archive_entry* entry = nullptr;
    while (true) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) return std::unexpected(error_of(reader.get()));
        if (++entries > limits.entries) {
            return std::unexpected("archive holds more than " + std::to_string(limits.entries) + " entries");
        }

        const auto name = entry_path_text(entry);
        if (!name) return std::unexpected(std::string("an entry path cannot be read"));
        if (!is_contained_entry_path(*name)) return std::unexpected("entry path leaves the target folder: " + *name);
        if (entry_path_depth(*name) > limits.depth) {
            return std::unexpected("entry path is nested deeper than " + std::to_string(limits.depth) +
                                   " levels: " + *name);
        }
        if (const auto link_target = entry_hardlink_text(entry)) {
            if (!is_contained_entry_path(*link_target)) {
                return std::unexpected("hardlink target leaves the target folder: " + *link_target);
            }
            continue;
        }
        const auto type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR) continue;
        // The declared size, not the data blocks: a sparse entry takes its whole size on disk.
        const auto declared = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
        if (type == AE_IFREG) {
            if (declared > limits.bytes - unpacked) {
                return std::unexpected("unpacked size exceeds the limit of " + std::to_string(limits.bytes) + " bytes");
            }
            unpacked += declared;
        }
        if (!fits_system_path(*root, *name)) return std::unexpected("entry path is too long: " + *name);

        // No setuid, setgid or sticky bit; the system applies the umask on top. Folders stay open to their
        // owner so the result can be removed.
        const auto permissions = static_cast<unsigned>(archive_entry_perm(entry) & 0777);
        const auto components = components_of(*name);
        if (type == AE_IFDIR) {
            if (auto made = target.make_folder(components, permissions | 0700); !made) {
                return std::unexpected(write_failure(*name, made.error()));
            }
            continue;
        }
        auto file = target.create_file(components, permissions);
        if (!file) return std::unexpected(write_failure(*name, file.error()));
        if (auto copied = copy_data(reader.get(), *file, declared, *name); !copied) return copied;
    }
    return {};
}
