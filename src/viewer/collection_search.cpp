/*
 * Finds images below a set of paths and matches the names in their directories against a pattern,
 * on several threads. ReadEachImage is the shared engine: it hands out paths, counts progress and
 * contains failures, while its callback does the actual reading. SearchImages collects hits in one
 * slot per path, so their order does not depend on the threads.
 */
#include "viewer/collection_search.h"

#include <algorithm>
#include <atomic>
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
    // The cue typed in by hand counts as no term too.
    return text == kSearchCue ? std::string() : std::string(text);
}

std::string SearchPattern(std::string_view text) {
    // "abc" becomes "*abc*", while "a?c" stays as it is and so has to match by its own wildcards.
    // Empty text becomes "**".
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

ImagesRead ReadEachImage(const std::vector<std::string>& images, unsigned jobs,
                         SearchProgress& progress,
                         const std::function<void(size_t index, const std::string& image,
                                                  const platform::ImageReader& reader)>& each) {
    progress.imagesFound = images.size();
    std::atomic<size_t> next = 0;
    auto work = [&] {
        ImageFiles reader;
        // The atomic counter gives each index to one thread only. An index taken after cancel was
        // set is neither read nor counted.
        for (size_t i = next++; i < images.size() && !progress.cancel; i = next++) {
            try {
                for (const std::string& image : ImagesAt(images[i], reader).images) {
                    each(i, image, reader);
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
        // Starts at 1 because the calling thread works as well. The jthreads join at the end of
        // this block, so the counts below are final and the locals that work refers to outlive
        // every thread.
        for (unsigned i = 1; i < jobs; ++i) {
            threads.emplace_back(work);
        }
        work();
    }
    ImagesRead read;
    read.imagesFound = images.size();
    read.imagesSearched = progress.imagesSearched;
    // Judged by the count and not by the flag, so a cancel that comes after the last path was
    // taken still gives a complete result. This needs imagesSearched to be 0 at the start.
    read.cancelled = read.imagesSearched < images.size();
    return read;
}

SearchResult SearchImages(const std::vector<std::string>& images, std::string_view pattern,
                          unsigned jobs, SearchProgress& progress) {
    std::vector<std::vector<SearchHit>> found(images.size());
    const ImagesRead read = ReadEachImage(
        images, jobs, progress,
        [&](size_t index, const std::string& image, const platform::ImageReader& reader) {
            ReadAnyway events;
            ImageListing listing;
            ListImage(image, reader, events, listing);
            AppendHits(image, listing, pattern, found[index]);
        });
    SearchResult result;
    result.imagesFound = read.imagesFound;
    result.imagesSearched = read.imagesSearched;
    result.cancelled = read.cancelled;
    result.hits = InPathOrder(found);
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
