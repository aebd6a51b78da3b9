#include "viewer/collection_content_search.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "viewer/archive_images.h"
#include "viewer/image_files.h"

namespace varnello::viewer {

ContentSearchResult SearchImageContents(const std::vector<std::string>& images,
                                        std::string_view pattern, unsigned jobs,
                                        SearchProgress& progress) {
    progress.imagesFound = images.size();
    const ContentPattern contentPattern(pattern);
    // Each thread takes the next image and keeps its hits in the image's own slot, so the hits
    // come out in the order of the paths however the threads interleave.
    std::vector<std::vector<ContentSearchHit>> found(images.size());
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
                    for (ContentHit& hit : SearchContents(listing, files, contentPattern)) {
                        const std::string& name =
                            listing.entries[static_cast<size_t>(hit.row)].name;
                        found[i].push_back({image, name, std::move(hit)});
                    }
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
    ContentSearchResult result;
    result.imagesFound = images.size();
    result.imagesSearched = progress.imagesSearched;
    result.cancelled = result.imagesSearched < images.size();
    for (std::vector<ContentSearchHit>& hits : found) {
        std::move(hits.begin(), hits.end(), std::back_inserter(result.hits));
    }
    return result;
}

ContentSearchResult SearchCollectionContents(const std::vector<std::string>& paths,
                                             std::string_view pattern, unsigned jobs,
                                             SearchProgress& progress) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = FindImages(paths, problems);
    if (progress.cancel) {
        ContentSearchResult result;
        result.imagesFound = images.size();
        result.cancelled = true;
        return result;
    }
    return SearchImageContents(images, pattern, jobs, progress);
}

}  // namespace varnello::viewer
