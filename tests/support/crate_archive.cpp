#include "support/crate_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Writer = std::unique_ptr<struct archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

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

// Opens a writer that appends to `bytes` at once, with no blocking: crates carry no padding.
Writer open_writer(std::string& bytes, bool gzip) {
    Writer writer(archive_write_new(), archive_write_free);
    if (gzip) {
        archive_write_set_format_raw(writer.get());
        archive_write_add_filter_gzip(writer.get());
        archive_write_set_bytes_in_last_block(writer.get(), 1);
    } else {
        archive_write_set_format_pax_restricted(writer.get());
        archive_write_set_bytes_per_block(writer.get(), 0);
    }
    if (archive_write_open(writer.get(), &bytes, nullptr, append_to_string, nullptr) != ARCHIVE_OK) {
        ADD_FAILURE() << archive_error_string(writer.get());
    }
    return writer;
}

std::string padded(std::string bytes) {
    bytes.resize((bytes.size() + 511) / 512 * 512, '\0');
    return bytes;
}

std::string octal(std::uint64_t value, std::size_t digits) {
    std::string text(digits, '0');
    for (std::size_t i = digits; i-- > 0 && value != 0; value /= 8) text[i] = static_cast<char>('0' + value % 8);
    return text;
}

std::string ustar_header(const std::string& name, char type, std::size_t size) {
    std::string block(512, '\0');
    name.copy(block.data(), 100);
    for (const auto& [offset, text] : {std::pair<std::size_t, std::string>{100, octal(0644, 7)}, {108, octal(0, 7)},
                                       {116, octal(0, 7)}, {124, octal(size, 11)}, {136, octal(0, 11)},
                                       {257, std::string("ustar\0" "00", 8)}}) {
        text.copy(block.data() + offset, text.size());
    }
    block[156] = type;
    // The checksum counts its own field as blanks.
    block.replace(148, 8, 8, ' ');
    unsigned sum = 0;
    for (const char c : block) sum += static_cast<unsigned char>(c);
    block.replace(148, 7, octal(sum, 6) + '\0');
    return block;
}

std::string pax_record(const std::string& key, const std::string& value) {
    const std::string body = " " + key + "=" + value + "\n";
    // The length counts its own digits.
    std::size_t length = body.size() + 1;
    while (std::to_string(length).size() + body.size() != length) ++length;
    return std::to_string(length) + body;
}

// libarchive's writer stores a sparse file's holes as data, so this entry is made by hand: pax attributes
// that declare the size and a map of one data block at the start, then that block.
std::string sparse_entry(const ArchiveFile& file) {
    const std::string attributes = pax_record("GNU.sparse.size", std::to_string(file.sparse_size)) +
                                   pax_record("GNU.sparse.numblocks", "1") +
                                   pax_record("GNU.sparse.map", "0," + std::to_string(file.contents.size()));
    return ustar_header("PaxHeader", 'x', attributes.size()) + padded(attributes) +
           ustar_header(file.path, '0', file.contents.size()) + padded(file.contents);
}

void write_entry(struct archive* writer, const ArchiveFile& file) {
    const Entry entry(archive_entry_new(), archive_entry_free);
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
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer, file.contents.data(), file.contents.size()) < 0 ||
        archive_write_finish_entry(writer) != ARCHIVE_OK) {
        ADD_FAILURE() << archive_error_string(writer);
    }
}

std::string gzip(const std::string& bytes) {
    std::string compressed;
    const Writer writer = open_writer(compressed, true);
    const Entry entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer.get(), bytes.data(), bytes.size()) < 0) {
        ADD_FAILURE() << archive_error_string(writer.get());
    }
    archive_write_close(writer.get());
    return compressed;
}

}  // namespace

std::string crate_archive(const std::vector<ArchiveFile>& files) {
    std::string tar;
    const Writer writer = open_writer(tar, false);
    for (const ArchiveFile& file : files) {
        // Each entry before it is in `tar` already, since the writer does no blocking.
        if (file.sparse_size != 0) {
            tar += sparse_entry(file);
        } else {
            write_entry(writer.get(), file);
        }
    }
    archive_write_close(writer.get());
    return gzip(tar);
}
