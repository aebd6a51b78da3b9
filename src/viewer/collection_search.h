// Searching the file names of every image in a collection: the walk of its folders, the
// directory of each image, and the entries whose names match a pattern. The window runs it on
// a thread of its own and watches its progress; `varnello-cli ls --name` lists the same rows.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/image_listing.h"

namespace varnello::viewer {

// The image paths of a collection: the files given, and the files named as images or host
// archives anywhere below the folders given, sorted. A Zipcode pack counts once, as the first of
// its parts among them (1!NAME unless that is missing). What cannot be read goes to `problems`
// ("PATH: reason").
std::vector<std::string> FindImages(const std::vector<std::string>& paths,
                                    std::vector<std::string>& problems);

// Answers every question with yes and drops every other outcome: for reading what can be read
// without asking anyone (a search, the disk names of a folder).
class ReadAnyway : public ImageEvents {
  public:
    bool Report(const ImageEvent& event) override { return IsQuestion(event.outcome); }
};

// The search box's first text: a cue to type a term, not a term. The window shows it greyed,
// as a placeholder, in an empty box.
constexpr std::string_view kSearchCue = "<search term>";

// What a search of the box's `text` looks for: nothing for the cue.
std::string SearchTermOf(std::string_view text);

// The pattern a search box's text stands for: text with a `*` or a `?` is a pattern of its own;
// plain text matches anywhere in a name.
std::string SearchPattern(std::string_view text);

// One matching directory entry.
struct SearchHit {
    std::string image;  // the image's path
    int row = 0;        // the entry's place in directory order, as the list first shows it
    std::string name;   // as the list shows it
    std::string type;   // the list's Type text ("prg", "seq<", ...)
    int blocks = 0;
};

// Shared between a search and whoever watches it from another thread.
struct SearchProgress {
    std::atomic<bool> cancel{false};        // set to stop the search after the images it reads
    std::atomic<size_t> imagesFound{0};     // images to search, once the walk is done
    std::atomic<size_t> imagesSearched{0};  // images read so far
};

struct SearchResult {
    std::vector<SearchHit> hits;  // by image path, then directory order
    size_t imagesSearched = 0;
    size_t imagesFound = 0;
    bool cancelled = false;  // the hits are those of the images searched before the stop
};

// How far a search over images came.
struct ImagesRead {
    size_t imagesSearched = 0;
    size_t imagesFound = 0;
    bool cancelled = false;  // stopped before every image was read
};

// Calls `each(index, image, reader)` for every image in images[index] (several for a host
// archive) on `jobs` threads (0: one per processor), each thread taking the next path, until
// progress.cancel is set. Whatever one image throws skips that image, never the search. A caller
// keeps what it finds in the slot of `index`, so that it comes out in the order of the paths
// however the threads interleave (`InPathOrder`).
ImagesRead ReadEachImage(const std::vector<std::string>& images, unsigned jobs,
                         SearchProgress& progress,
                         const std::function<void(size_t index, const std::string& image,
                                                  const platform::ImageReader& reader)>& each);

// The hits of every slot, one slot after the other.
template <typename Hit>
std::vector<Hit> InPathOrder(std::vector<std::vector<Hit>>& found) {
    std::vector<Hit> hits;
    for (std::vector<Hit>& slot : found) {
        std::move(slot.begin(), slot.end(), std::back_inserter(hits));
    }
    return hits;
}

// The entries of `listing` (of the image at `path`) whose names match `pattern`, added to `hits`.
void AppendHits(const std::string& path, const ImageListing& listing, std::string_view pattern,
                std::vector<SearchHit>& hits);

// Searches the images at `images` with `jobs` threads (0: one per processor). An image that
// cannot be read is skipped; a doubtful one (its size, its header link) is read all the same.
SearchResult SearchImages(const std::vector<std::string>& images, std::string_view pattern,
                          unsigned jobs, SearchProgress& progress);

// Finds the images at and below `paths`, then searches them.
SearchResult SearchCollection(const std::vector<std::string>& paths, std::string_view pattern,
                              unsigned jobs, SearchProgress& progress);

}  // namespace varnello::viewer
