// Finding a file in a collection by its bytes: every entry of every image whose file is the
// same as the one chosen. The window runs it on a thread of its own, as it runs a name search.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/sha256.h"
#include "viewer/collection_search.h"
#include "viewer/image_files.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

// What a file is compared by.
struct FileFingerprint {
    std::string name;  // as the list shows it
    size_t size = 0;
    platform::Sha256Digest sha256{};
};

// The file of row `row` of the list, read as an image's files are read for the comparison;
// nothing when the row has no bytes to compare (no file, an empty one, one that cannot be read
// whole).
std::optional<FileFingerprint> FingerprintOf(const CMyVarnelloDlg& dialog, int row);

// The entries of `listing` (of the image at `path`) whose file in `files` is `file`'s, added
// to `hits`. Only files of its size are hashed.
void AppendSameFiles(const std::string& path, const ImageListing& listing, const EntryFiles& files,
                     const FileFingerprint& file, std::vector<SearchHit>& hits);

// Finds the images at and below `paths` and the entries of them that hold `file`, with `jobs`
// threads (0: one per processor). An image that cannot be read is skipped.
SearchResult SearchSameFile(const std::vector<std::string>& paths, const FileFingerprint& file,
                            unsigned jobs, SearchProgress& progress);

}  // namespace varnello::viewer
