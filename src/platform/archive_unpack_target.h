#pragma once

// Where an archive's entries are written: below a folder held open, one path component at a time. Each
// folder on the way is entered without following a link and stays open while later entries lie below it,
// so nothing another program renames or swaps for a link in the meantime can lead a write elsewhere.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"
#include "platform/folder_handle.h"
#include "platform/plain_file.h"

class UnpackTarget {
public:
    explicit UnpackTarget(const FolderHandle& root) : root_(root) {}

    // The folder at the components, made with its missing parents; `mode` applies to the last one when
    // this call makes it.
    Result<void> make_folder(const std::vector<std::string_view>& components, unsigned mode);

    // A new file at the components, its missing parent folders made first. A file an earlier entry of the
    // same path left is replaced; anything else standing there is an error.
    Result<OutputFile> create_file(const std::vector<std::string_view>& components, unsigned mode);

private:
    // The folder holding the last component, entered (and made) from the root on.
    Result<const FolderHandle*> parent_of(const std::vector<std::string_view>& components);

    const FolderHandle& root_;
    // The folders entered for the previous entry, outermost first; entries of one folder come together,
    // so most entries reuse all of them.
    std::vector<std::pair<std::string, FolderHandle>> entered_;
};
