// A program listing as a value: lines of text runs, each run in a colour. The listing pages are
// written from it, and the window paints it as it is, without reading a page back.
//
// The text is what a reader sees, in UTF-8 ("\u2191", not an HTML entity), with its blanks as the
// listing wrote them. A browser collapses blanks; ShownLines gives the lines as a browser shows
// the page made from the listing. No page of ours sets a weight, so runs carry none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::platform {

enum class TextColour : uint8_t { Plain, Red, Green, Blue };

// The colour's name on a page ("red"); empty for plain text.
std::string_view ColourName(TextColour colour);

struct TextRun {
    std::string text;
    TextColour colour = TextColour::Plain;

    bool operator==(const TextRun&) const = default;
};

using TextLine = std::vector<TextRun>;

// A labelled text above the lines of a section, such as "Author:".
struct ListingField {
    std::string label;
    TextLine text;
    // False when the file ended inside the text, so that the page leaves its row open.
    bool ended = true;

    bool operator==(const ListingField&) const = default;
};

struct ListingSection {
    std::vector<ListingField> fields;  // shown as a table above the lines
    std::vector<TextLine> lines;

    bool operator==(const ListingSection&) const = default;
};

// The kind decides the frame of the page: a BASIC listing is one section without fields; a
// Vision BASIC listing has a section with its fields for every bank.
enum class ListingKind : uint8_t { Basic, VisionBasic };

struct StyledListing {
    ListingKind kind = ListingKind::Basic;
    std::vector<ListingSection> sections;

    bool operator==(const StyledListing&) const = default;
};

// Appends plain text to the line: to its last run when that is plain too, so that neighbouring
// plain text makes one run.
void AppendPlain(TextLine& line, std::string_view text);

// The lines a browser shows for the listing's page: runs of blanks collapsed to one blank,
// blanks at the start of a line dropped, a blank before a line break kept, a no-break space
// shown as a blank; an empty line for each rule and each table edge, a line for each table
// cell but an empty last one. Runs keep their colours; a blank that stays keeps the colour of its
// own run.
std::vector<TextLine> ShownLines(const StyledListing& listing);

}  // namespace varnello::platform
