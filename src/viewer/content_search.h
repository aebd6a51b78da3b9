// Search inside files: the lines of the BASIC, PETSCII and screen-code views of every file of an
// image that hold a pattern.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/image_files.h"
#include "viewer/image_listing.h"

namespace varnello::viewer {

enum class ContentView { Basic, Petscii, ScrCode };

// "basic", "petscii", "scrcode": the names `view --as` takes.
std::string_view ContentViewName(ContentView view);

// The text a view shows for a listed entry's file (`file`: its bytes as `cat` writes them), as
// the window shows it with the machine's characters off: lines ended by "\r\n". A view that
// shows no text of the file gives an empty text: the BASIC view of a file that does not list as
// BASIC, any view of a GEOS file (shown as its info, a document or a picture) and any view of
// an entry without a file.
std::string ContentViewText(const ListedEntry& entry, std::span<const uint8_t> file,
                            ContentView view);

struct ContentHit {
    int row = 0;  // the entry's index in the directory
    ContentView view = ContentView::Basic;
    int line = 0;  // 1-based line of the view's text
    std::string text;
};

// A fixed string matched as `grep -F -i` does: ASCII letters match either case, every other
// byte (UTF-8 included) only itself. An empty pattern, or one that holds a line break, matches
// no line.
class ContentPattern {
  public:
    explicit ContentPattern(std::string_view pattern);
    bool empty() const { return folded_.empty(); }
    // The hits of the pattern in `text`, lines ended by "\r\n": one per line that holds it.
    void Search(std::string_view text, int row, ContentView view,
                std::vector<ContentHit>& hits) const;
    // The hits in the PETSCII (not swapped) or screen-code text of `shown`, found in the bytes
    // without making the text: each byte shows one character there, or breaks the line. False,
    // with nothing searched, for a pattern that is not UTF-8: search the text instead.
    bool SearchBytes(std::span<const uint8_t> shown, int row, ContentView view,
                     std::vector<ContentHit>& hits) const;

  private:
    std::string folded_;  // the pattern with ASCII letters in lower case
    // For each character of a pattern that is UTF-8, the byte values that show it (in either
    // case) in the PETSCII and the screen-code view.
    std::vector<std::bitset<256>> petsciiBytes_;
    std::vector<std::bitset<256>> screenCodeBytes_;
    bool utf8_ = false;
};

// Every line of every view of every file that holds `pattern`, in the order of the rows, then
// of the views (basic, petscii, scrcode), then of the lines. `files` as ListImageFiles reads them.
std::vector<ContentHit> SearchContents(const ImageListing& listing, const EntryFiles& files,
                                       const ContentPattern& pattern);

}  // namespace varnello::viewer
