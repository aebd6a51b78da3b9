// GeoWrite documents and text scraps as styled text: pages of paragraphs of runs, with the
// pictures they hold named by their record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::render {

// A style byte's bits, as GEOS keeps them.
enum GeosStyle : uint8_t {
    kGeosUnderline = 0x80,
    kGeosBold = 0x40,
    kGeosReverse = 0x20,
    kGeosItalic = 0x10,
    kGeosOutline = 0x08,
    kGeosSuperscript = 0x04,
    kGeosSubscript = 0x02,
};

struct GeoWritePicture {
    int record = 0;  // the record that holds the photo scrap
    int width = 0;   // in pixels
    int height = 0;
};

// Text in one style, or a picture in the text's place.
struct GeoWriteRun {
    std::string text;  // ASCII; a tab stays '\t'
    uint8_t style = 0;
    std::optional<GeoWritePicture> picture;
};

struct GeoWriteParagraph {
    std::vector<GeoWriteRun> runs;
};

struct GeoWritePage {
    int record = 0;
    std::vector<GeoWriteParagraph> paragraphs;
};

struct GeoWriteDocument {
    std::vector<GeoWritePage> pages;
    std::optional<GeoWritePage> header;  // printed at the top of every page
    std::optional<GeoWritePage> footer;
    // False when a page ended inside an escape: the text before it is kept.
    bool complete = true;
};

// Whether a class names a GeoWrite document ("Write Image V2.1") or a text scrap
// ("Text  Scrap V1.0").
bool IsGeoWriteClass(std::string_view className);
bool IsTextScrapClass(std::string_view className);

// The document in a record file's records, by their number (an empty span for none): pages
// 0-60, the header 61, the footer 62. The class tells the version: 1.x rulers are shorter.
GeoWriteDocument DecodeGeoWrite(std::span<const std::span<const uint8_t>> records,
                                std::string_view className);

// A text scrap: a length word, then the text with the same escapes as a page.
GeoWriteDocument DecodeTextScrap(std::span<const uint8_t> data);

// The document as plain text, lines ended by "\r\n": the header and footer first when there
// are any, a line "--- page N ---" before every page after the first, a picture as a line
// "[picture: record 64, 320x100]".
std::string GeoWritePlainText(const GeoWriteDocument& document);

}  // namespace varnello::render
