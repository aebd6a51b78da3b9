#include "viewer/same_file_search.h"

#include "viewer/image_files.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {

std::optional<FileFingerprint> FingerprintOf(const CMyVarnelloDlg& dialog, int row) {
    const ListedEntry* entry = ListedEntryOf(dialog, row);
    if (entry == nullptr)
        return std::nullopt;
    NoMessages quiet;
    const std::optional<ListedFileBytes> file = ReadListedFile(dialog, row, quiet);
    // A file cut short at a bad block is no file a collection can hold the same of.
    if (!file || file->readError || file->bytes.empty())
        return std::nullopt;
    return FileFingerprint{entry->name, file->bytes.size(), platform::Sha256(file->bytes)};
}

void AppendSameFiles(const std::string& path, const ImageListing& listing, const EntryFiles& files,
                     const FileFingerprint& file, std::vector<SearchHit>& hits) {
    for (size_t row = 0; row < files.size() && row < listing.entries.size(); ++row) {
        const std::optional<std::vector<uint8_t>>& bytes = files[row];
        if (!bytes || bytes->size() != file.size || platform::Sha256(*bytes) != file.sha256)
            continue;
        const ListedEntry& entry = listing.entries[row];
        hits.push_back(
            {path, static_cast<int>(row), entry.name, entry.texts.text[kColumnType], entry.blocks});
    }
}

SearchResult SearchSameFile(const std::vector<std::string>& paths, const FileFingerprint& file,
                            unsigned jobs, SearchProgress& progress) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = FindImages(paths, problems);
    std::vector<std::vector<SearchHit>> found(images.size());
    const ImagesRead read = ReadEachImage(
        images, jobs, progress,
        [&](size_t index, const std::string& image, const platform::ImageReader& reader) {
            ReadAnyway events;
            ImageListing listing;
            EntryFiles files;
            ListImageFiles(image, reader, events, listing, files);
            AppendSameFiles(image, listing, files, file, found[index]);
        });
    SearchResult result;
    result.imagesFound = read.imagesFound;
    result.imagesSearched = read.imagesSearched;
    result.cancelled = read.cancelled;
    result.hits = InPathOrder(found);
    return result;
}

}  // namespace varnello::viewer
