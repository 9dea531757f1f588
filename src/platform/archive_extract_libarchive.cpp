#include "platform/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/archive_extract_system.h"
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
struct WriterDeleter {
    // Freeing closes the writer, which finishes the entry it stopped in and so closes that file. Marked
    // failed first, it would skip the close and keep the file open. Finishing extends the file to its
    // declared size, which the limit has already counted.
    void operator()(archive* writer) const { archive_write_free(writer); }
};

std::string error_of(archive* handle) {
    const char* text = archive_error_string(handle);
    return text != nullptr ? text : "unknown archive error";
}

// Copies the current entry's data. The writer cuts off whatever passes the entry's declared size.
Result<void> copy_data(archive* reader, archive* writer) {
    while (true) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return {};
        if (status < ARCHIVE_WARN) return std::unexpected(error_of(reader));
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN) {
            return std::unexpected(error_of(writer));
        }
    }
}

}  // namespace

Result<void> unpack_tar_gz(InputFile& archive_file, const std::filesystem::path& folder, const UnpackLimits& limits) {
    // The secure-symlink check examines every component of the written path, the folder's own included.
    const auto root = real_path(folder);
    if (!root) return std::unexpected(root.error());

    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    if (!reader || !writer) return std::unexpected(std::string("out of memory"));
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);

    ReadContext context{.file = &archive_file};
    if (archive_read_open(reader.get(), &context, nullptr, read_block, nullptr) != ARCHIVE_OK) {
        return std::unexpected(error_of(reader.get()));
    }
    if (archive_filter_code(reader.get(), 0) != ARCHIVE_FILTER_GZIP) {
        return std::unexpected(std::string("not a gzip stream"));
    }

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
        if (const auto target = entry_hardlink_text(entry)) {
            if (!is_contained_entry_path(*target)) {
                return std::unexpected("hardlink target leaves the target folder: " + *target);
            }
            continue;
        }
        const auto type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR) continue;
        if (type == AE_IFREG) {
            // The declared size, not the data blocks: a sparse entry takes its whole size on disk once read
            // back, and an interrupted file is extended to it when the writer closes.
            const auto declared = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
            if (declared > limits.bytes - unpacked) {
                return std::unexpected("unpacked size exceeds the limit of " + std::to_string(limits.bytes) + " bytes");
            }
            unpacked += declared;
        }

        if (!set_entry_destination(entry, *root, *name)) return std::unexpected("entry path is too long: " + *name);
        // No setuid, setgid or sticky bit; the writer applies the umask on top.
        archive_entry_set_perm(entry, (archive_entry_perm(entry) & 0777) | (type == AE_IFDIR ? 0700 : 0));
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) return std::unexpected(error_of(writer.get()));
        if (type == AE_IFREG) {
            if (auto copied = copy_data(reader.get(), writer.get()); !copied) return copied;
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) return std::unexpected(error_of(writer.get()));
    }
    if (archive_write_close(writer.get()) < ARCHIVE_WARN) return std::unexpected(error_of(writer.get()));
    return {};
}
