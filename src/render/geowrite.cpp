#include "render/geowrite.h"

namespace varnello::render {

namespace {

constexpr size_t kPageRecords = 61;
constexpr size_t kHeaderRecord = 61;
constexpr size_t kFooterRecord = 62;

// The codes of a page's text.
constexpr uint8_t kEnd = 0x00;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kPageBreak = 0x0C;
constexpr uint8_t kParagraphEnd = 0x0D;
constexpr uint8_t kGraphics = 0x10;    // width in cards, height word, record
constexpr uint8_t kRuler = 0x11;       // margins, tab stops, alignment and spacing
constexpr uint8_t kNewCardSet = 0x17;  // font id word, style byte

constexpr size_t kGraphicsSize = 4;
constexpr size_t kCardSetSize = 3;
// Version 2 rulers add the paragraph margin, alignment, spacing, colour and two reserved bytes
// to the margins and eight tab stops of version 1.
constexpr size_t kRulerSize = 26;
constexpr size_t kVersion1RulerSize = 20;

class PageReader {
  public:
    PageReader(size_t rulerSize, GeoWriteDocument& document)
        : rulerSize_(rulerSize), document_(document) {}

    GeoWritePage Read(int record, std::span<const uint8_t> text) {
        GeoWritePage page;
        page.record = record;
        page_ = &page;
        style_ = 0;
        size_t at = 0;
        while (at < text.size()) {
            const uint8_t code = text[at++];
            if (code == kEnd || code == kPageBreak)
                break;
            const size_t escape = code == kGraphics     ? kGraphicsSize
                                  : code == kRuler      ? rulerSize_
                                  : code == kNewCardSet ? kCardSetSize
                                                        : 0;
            if (escape > text.size() - at) {
                document_.complete = false;
                break;
            }
            const std::span<const uint8_t> bytes = text.subspan(at, escape);
            at += escape;
            if (code == kGraphics) {
                Paragraph().runs.push_back(
                    {"", 0, GeoWritePicture{bytes[3], bytes[0] * 8, bytes[1] | bytes[2] << 8}});
            } else if (code == kNewCardSet) {
                style_ = bytes[2];
            } else if (code == kParagraphEnd) {
                Paragraph();
                open_ = false;
            } else if (code != kRuler) {
                AddCharacter(code == kTab || (code >= 0x20 && code < 0x7F) ? static_cast<char>(code)
                                                                           : '?');
            }
        }
        // A page's last paragraph needs no end of its own.
        page_ = nullptr;
        open_ = false;
        return page;
    }

  private:
    GeoWriteParagraph& Paragraph() {
        if (!open_) {
            page_->paragraphs.emplace_back();
            open_ = true;
        }
        return page_->paragraphs.back();
    }

    void AddCharacter(char c) {
        std::vector<GeoWriteRun>& runs = Paragraph().runs;
        if (runs.empty() || runs.back().picture || runs.back().style != style_)
            runs.push_back({"", style_, std::nullopt});
        runs.back().text += c;
    }

    size_t rulerSize_;
    GeoWriteDocument& document_;
    GeoWritePage* page_ = nullptr;
    bool open_ = false;
    uint8_t style_ = 0;
};

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

void AppendPage(std::string& out, const GeoWritePage& page) {
    for (const GeoWriteParagraph& paragraph : page.paragraphs) {
        bool lineOpen = false;
        for (const GeoWriteRun& run : paragraph.runs) {
            if (!run.picture) {
                out += run.text;
                lineOpen = true;
                continue;
            }
            // A picture stands on a line of its own.
            const GeoWritePicture& picture = *run.picture;
            if (lineOpen)
                out += "\r\n";
            out += "[picture: record " + std::to_string(picture.record) + ", " +
                   std::to_string(picture.width) + "x" + std::to_string(picture.height) + "]\r\n";
            lineOpen = false;
        }
        if (lineOpen || paragraph.runs.empty())
            out += "\r\n";
    }
}

}  // namespace

bool IsGeoWriteClass(std::string_view className) {
    return StartsWith(className, "Write Image V");
}

bool IsTextScrapClass(std::string_view className) {
    return StartsWith(className, "Text  Scrap V");
}

GeoWriteDocument DecodeGeoWrite(std::span<const std::span<const uint8_t>> records,
                                std::string_view className) {
    GeoWriteDocument document;
    PageReader reader(StartsWith(className, "Write Image V1.") ? kVersion1RulerSize : kRulerSize,
                      document);
    for (size_t record = 0; record < kPageRecords && record < records.size(); ++record) {
        if (!records[record].empty())
            document.pages.push_back(reader.Read(static_cast<int>(record), records[record]));
    }
    if (kHeaderRecord < records.size() && !records[kHeaderRecord].empty())
        document.header = reader.Read(kHeaderRecord, records[kHeaderRecord]);
    if (kFooterRecord < records.size() && !records[kFooterRecord].empty())
        document.footer = reader.Read(kFooterRecord, records[kFooterRecord]);
    return document;
}

GeoWriteDocument DecodeTextScrap(std::span<const uint8_t> data) {
    GeoWriteDocument document;
    if (data.size() < 2) {
        document.complete = false;
        return document;
    }
    size_t length = data[0] | data[1] << 8;
    if (length > data.size() - 2) {
        length = data.size() - 2;
        document.complete = false;
    }
    PageReader reader(kRulerSize, document);
    document.pages.push_back(reader.Read(0, data.subspan(2, length)));
    return document;
}

std::string GeoWritePlainText(const GeoWriteDocument& document) {
    std::string out;
    if (document.header) {
        out += "--- header ---\r\n";
        AppendPage(out, *document.header);
    }
    if (document.footer) {
        out += "--- footer ---\r\n";
        AppendPage(out, *document.footer);
    }
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0 || document.header || document.footer)
            out += "--- page " + std::to_string(i + 1) + " ---\r\n";
        AppendPage(out, document.pages[i]);
    }
    return out;
}

}  // namespace varnello::render
