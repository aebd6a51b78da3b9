// Searching inside the files of every image in a collection, for the window's search box when
// it searches contents: the walk and threads of the name search, each image read whole and its
// files' views searched as `varnello-cli grep` searches them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/collection_search.h"
#include "viewer/content_search.h"

namespace varnello::viewer {

// One line of a view of a file that holds the pattern.
struct ContentSearchHit {
    std::string image;  // the image's path
    std::string name;   // the entry's name, as the list shows it
    ContentHit hit;     // its row in directory order, the view, the line and its text
};

struct ContentSearchResult {
    std::vector<ContentSearchHit> hits;  // by image path, then as SearchContents orders them
    size_t imagesSearched = 0;
    size_t imagesFound = 0;
    bool cancelled = false;  // the hits are those of the images searched before the stop
};

// Searches the images at `images` for `pattern` (a ContentPattern) with `jobs` threads (0: one
// per processor). An image that cannot be read is skipped; a doubtful one is read all the same.
ContentSearchResult SearchImageContents(const std::vector<std::string>& images,
                                        std::string_view pattern, unsigned jobs,
                                        SearchProgress& progress);

// Finds the images at and below `paths`, then searches their files' contents.
ContentSearchResult SearchCollectionContents(const std::vector<std::string>& paths,
                                             std::string_view pattern, unsigned jobs,
                                             SearchProgress& progress);

}  // namespace varnello::viewer
