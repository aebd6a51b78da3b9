#include "viewer/same_file_search.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "viewer/archive_images.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {

namespace {

class NoMessages : public platform::MessageBoxHost {
  public:
    platform::MessageBoxAnswer MessageBox(const std::string&, platform::MessageBoxKind) override {
        return platform::MessageBoxAnswer::Ok;
    }
};

}  // namespace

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
    SearchResult result;
    std::vector<std::string> problems;
    const std::vector<std::string> images = FindImages(paths, problems);
    progress.imagesFound = images.size();
    // Each thread takes the next image and keeps its hits in the image's own slot, so the hits
    // come out in the order of the paths however the threads interleave.
    std::vector<std::vector<SearchHit>> found(images.size());
    std::atomic<size_t> next = 0;
    auto work = [&] {
        ImageFiles reader;
        ReadAnyway events;
        ImageListing listing;
        EntryFiles files;
        for (size_t i = next++; i < images.size() && !progress.cancel; i = next++) {
            // Whatever one image throws skips that image, never the search.
            try {
                for (const std::string& image : ImagesAt(images[i], reader).images) {
                    ListImageFiles(image, reader, events, listing, files);
                    AppendSameFiles(image, listing, files, file, found[i]);
                }
            } catch (...) {
            }
            ++progress.imagesSearched;
        }
    };
    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<size_t>(jobs, std::max<size_t>(images.size(), 1)));
    {
        std::vector<std::jthread> threads;
        for (unsigned i = 1; i < jobs; ++i) {
            threads.emplace_back(work);
        }
        work();
    }
    result.imagesFound = images.size();
    result.imagesSearched = progress.imagesSearched;
    result.cancelled = result.imagesSearched < images.size();
    for (std::vector<SearchHit>& hits : found) {
        std::move(hits.begin(), hits.end(), std::back_inserter(result.hits));
    }
    return result;
}

}  // namespace varnello::viewer
