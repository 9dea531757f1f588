#include "support/crate_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

la_ssize_t append_to_string(struct archive*, void* target, const void* buffer, size_t length) {
    static_cast<std::string*>(target)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

unsigned filetype_of(ArchiveEntryType type) {
    switch (type) {
        case ArchiveEntryType::Folder: return AE_IFDIR;
        case ArchiveEntryType::Symlink: return AE_IFLNK;
        case ArchiveEntryType::CharacterDevice: return AE_IFCHR;
        case ArchiveEntryType::File:
        case ArchiveEntryType::Hardlink: break;
    }
    return AE_IFREG;
}

}  // namespace

std::string crate_archive(const std::vector<ArchiveFile>& files) {
    std::string bytes;
    const std::unique_ptr<struct archive, decltype(&archive_write_free)> writer(archive_write_new(),
                                                                                  archive_write_free);
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_add_filter_gzip(writer.get());
    // The default blocking pads the stream to 10 KiB; crates carry no such padding.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    if (archive_write_open(writer.get(), &bytes, nullptr, append_to_string, nullptr) != ARCHIVE_OK) {
        ADD_FAILURE() << archive_error_string(writer.get());
        return {};
    }
    for (const ArchiveFile& file : files) {
        const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                                  archive_entry_free);
        archive_entry_set_pathname(entry.get(), file.path.c_str());
        archive_entry_set_filetype(entry.get(), filetype_of(file.type));
        archive_entry_set_perm(entry.get(), file.mode);
        if (file.type == ArchiveEntryType::Symlink) archive_entry_set_symlink(entry.get(), file.link.c_str());
        if (file.type == ArchiveEntryType::Hardlink) archive_entry_set_hardlink(entry.get(), file.link.c_str());
        if (file.type == ArchiveEntryType::CharacterDevice) {
            archive_entry_set_rdevmajor(entry.get(), 1);
            archive_entry_set_rdevminor(entry.get(), 3);
        }
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(file.contents.size()));
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(writer.get(), file.contents.data(), file.contents.size()) < 0) {
            ADD_FAILURE() << archive_error_string(writer.get());
        }
    }
    archive_write_close(writer.get());
    return bytes;
}
