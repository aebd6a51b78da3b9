#include "viewer/collection_search.h"

#include <algorithm>
#include <thread>

#include "platform/file_walk.h"
#include "viewer/archive_images.h"
#include "viewer/name_pattern.h"

namespace varnello::viewer {

std::vector<std::string> FindImages(const std::vector<std::string>& paths,
                                    std::vector<std::string>& problems) {
    return OnePathPerZipcodePack(platform::FindFiles(paths, IsCollectionName, problems));
}

std::string SearchTermOf(std::string_view text) {
    return text == kSearchCue ? std::string() : std::string(text);
}

std::string SearchPattern(std::string_view text) {
    if (text.find_first_of("*?") != std::string_view::npos)
        return std::string(text);
    return "*" + std::string(text) + "*";
}

void AppendHits(const std::string& path, const ImageListing& listing, std::string_view pattern,
                std::vector<SearchHit>& hits) {
    for (size_t row = 0; row < listing.entries.size(); ++row) {
        const ListedEntry& entry = listing.entries[row];
        if (MatchesNamePattern(pattern, entry.name)) {
            hits.push_back({path, static_cast<int>(row), entry.name, entry.texts.text[kColumnType],
                            entry.blocks});
        }
    }
}

SearchResult SearchImages(const std::vector<std::string>& images, std::string_view pattern,
                          unsigned jobs, SearchProgress& progress) {
    progress.imagesFound = images.size();
    // Each thread takes the next image and keeps its hits in the image's own slot, so the hits
    // come out in the order of the paths however the threads interleave.
    std::vector<std::vector<SearchHit>> found(images.size());
    std::atomic<size_t> next = 0;
    auto work = [&] {
        ImageFiles reader;
        ReadAnyway events;
        ImageListing listing;
        for (size_t i = next++; i < images.size() && !progress.cancel; i = next++) {
            // Whatever one image throws skips that image, never the search.
            try {
                for (const std::string& image : ImagesAt(images[i], reader).images) {
                    ListImage(image, reader, events, listing);
                    AppendHits(image, listing, pattern, found[i]);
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
    SearchResult result;
    result.imagesFound = images.size();
    result.imagesSearched = progress.imagesSearched;
    result.cancelled = result.imagesSearched < images.size();
    for (std::vector<SearchHit>& hits : found) {
        std::move(hits.begin(), hits.end(), std::back_inserter(result.hits));
    }
    return result;
}

SearchResult SearchCollection(const std::vector<std::string>& paths, std::string_view pattern,
                              unsigned jobs, SearchProgress& progress) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = FindImages(paths, problems);
    if (progress.cancel) {
        SearchResult result;
        result.imagesFound = images.size();
        result.cancelled = true;
        return result;
    }
    return SearchImages(images, pattern, jobs, progress);
}

}  // namespace varnello::viewer
