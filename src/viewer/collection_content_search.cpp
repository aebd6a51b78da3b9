/*
 * Searches the text of files inside many images, with ReadEachImage supplying the threads and the
 * cancelling. SearchCollectionContents turns paths into a list of images and passes it to
 * SearchImageContents, which gives every path its own slot of hits. The slots are joined in path
 * order once all threads are done.
 */
#include "viewer/collection_content_search.h"

#include "viewer/image_files.h"

namespace varnello::viewer {

ContentSearchResult SearchImageContents(const std::vector<std::string>& images,
                                        std::string_view pattern, unsigned jobs,
                                        SearchProgress& progress) {
    const ContentPattern contentPattern(pattern);
    // Sized before the threads start and never resized, so each callback can add to its own slot
    // without a lock.
    std::vector<std::vector<ContentSearchHit>> found(images.size());
    const ImagesRead read = ReadEachImage(
        images, jobs, progress,
        [&](size_t index, const std::string& image, const platform::ImageReader& reader) {
            ReadAnyway events;
            ImageListing listing;
            EntryFiles files;
            ListImageFiles(image, reader, events, listing, files);
            for (ContentHit& hit : SearchContents(listing, files, contentPattern)) {
                const std::string& name = listing.entries[static_cast<size_t>(hit.row)].name;
                found[index].push_back({image, name, std::move(hit)});
            }
        });
    ContentSearchResult result;
    result.imagesFound = read.imagesFound;
    result.imagesSearched = read.imagesSearched;
    result.cancelled = read.cancelled;
    result.hits = InPathOrder(found);
    return result;
}

ContentSearchResult SearchCollectionContents(const std::vector<std::string>& paths,
                                             std::string_view pattern, unsigned jobs,
                                             SearchProgress& progress) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = FindImages(paths, problems);
    // A stop during the walk returns before any image is read, with the number found so far.
    if (progress.cancel) {
        ContentSearchResult result;
        result.imagesFound = images.size();
        result.cancelled = true;
        return result;
    }
    return SearchImageContents(images, pattern, jobs, progress);
}

}  // namespace varnello::viewer
