#include "platform/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>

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
    // Marked failed first, so freeing after an error does not finish the entry it stopped in (which would
    // extend the file to its declared size).
    void operator()(archive* writer) const {
        archive_write_fail(writer);
        archive_write_free(writer);
    }
};

std::string error_of(archive* handle) {
    const char* text = archive_error_string(handle);
    return text != nullptr ? text : "unknown archive error";
}

// Copies the current entry's data, stopping once the running total would pass the limit.
Result<void> copy_data(archive* reader, archive* writer, std::uint64_t& unpacked, std::uint64_t limit) {
    const std::uint64_t before = unpacked;
    while (true) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return {};
        if (status < ARCHIVE_WARN) return std::unexpected(error_of(reader));
        // Offset plus size, so sparse entries count at the length they take on disk as read back.
        const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
        if (before + end > unpacked) unpacked = before + end;
        if (unpacked > limit) {
            return std::unexpected("unpacked size exceeds the limit of " + std::to_string(limit) + " bytes");
        }
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN) {
            return std::unexpected(error_of(writer));
        }
    }
}

}  // namespace

Result<void> unpack_tar_gz(InputFile& archive_file, const std::filesystem::path& folder,
                           std::uint64_t max_unpacked_bytes) {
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
    archive_entry* entry = nullptr;
    while (true) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) return std::unexpected(error_of(reader.get()));

        const auto name = entry_path_text(entry);
        if (!name) return std::unexpected(std::string("an entry path cannot be read"));
        if (!is_contained_entry_path(*name)) return std::unexpected("entry path leaves the target folder: " + *name);
        if (const auto target = entry_hardlink_text(entry)) {
            if (!is_contained_entry_path(*target)) {
                return std::unexpected("hardlink target leaves the target folder: " + *target);
            }
            continue;
        }
        const auto type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR) continue;

        if (!set_entry_destination(entry, *root, *name)) return std::unexpected("entry path is too long: " + *name);
        // No setuid, setgid or sticky bit; the writer applies the umask on top.
        archive_entry_set_perm(entry, (archive_entry_perm(entry) & 0777) | (type == AE_IFDIR ? 0700 : 0));
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) return std::unexpected(error_of(writer.get()));
        if (type == AE_IFREG) {
            if (auto copied = copy_data(reader.get(), writer.get(), unpacked, max_unpacked_bytes); !copied) {
                return copied;
            }
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) return std::unexpected(error_of(writer.get()));
    }
    if (archive_write_close(writer.get()) < ARCHIVE_WARN) return std::unexpected(error_of(writer.get()));
    return {};
}
