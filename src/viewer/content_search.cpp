#include "viewer/content_search.h"

#include <optional>

#include "platform/styled_listing.h"
#include "platform/text.h"
#include "render/basic_listing.h"
#include "render/charset.h"
#include "render/text_views.h"
#include "render/tmp_source.h"
#include "render/vision_basic.h"
#include "viewer/converter_text.h"

namespace varnello::viewer {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char32_t FoldAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

// The characters of valid UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// Only a closed, unlocked sequential file is shown without a load address; every other file's
// first two bytes are taken for one.
bool IsPlainSequential(const ListedEntry& entry) {
    return entry.type == "seq" && entry.closed && !entry.locked;
}

// The bytes the text views show: the file after its load address, or all of a plain sequential
// file.
std::span<const uint8_t> ShownBytes(const ListedEntry& entry, std::span<const uint8_t> file) {
    const size_t first = IsPlainSequential(entry) ? 0 : 2;
    return file.size() > first ? file.subspan(first) : std::span<const uint8_t>();
}

std::string ShownText(const platform::StyledListing& listing) {
    std::string text;
    for (const platform::TextLine& line : platform::ShownLines(listing)) {
        for (const platform::TextRun& run : line) {
            text += run.text;
        }
        text += kLineBreak;
    }
    return text;
}

std::string BasicText(const ListedEntry& entry, std::span<const uint8_t> file) {
    if (entry.loadAddress.value_or(0) == 0)
        return {};
    const std::span<const uint8_t> program =
        file.size() > 2 ? file.subspan(2) : std::span<const uint8_t>();
    const std::string name(platform::TrimRight(entry.name));
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vis") == 0)
        return ShownText(render::ListVisionBasicProgram(program, name).listing);
    const render::BasicListing listing = render::ListBasicProgram(program, false);
    return listing.failed ? std::string() : ShownText(listing.listing);
}

// Sources start with a byte 0x70 to 0x7F after the load address.
bool MayBeTurboMacroProSource(std::span<const uint8_t> shown) {
    return !shown.empty() && (shown[0] & 0xF0) == 0x70;
}

// The PETSCII view of a Turbo Macro Pro source shows the decoded source: its lines ended by
// "\r\n", read as one character per byte when they are not UTF-8.
std::optional<std::string> TurboMacroProText(std::span<const uint8_t> shown,
                                             std::span<const uint8_t> file) {
    if (!MayBeTurboMacroProSource(shown))
        return std::nullopt;
    const std::optional<std::string> decoded = render::DecodeTurboMacroProSource(file);
    if (!decoded)
        return std::nullopt;
    std::string text = ConverterText(*decoded);
    // What a converter writes for a file that is not a source: the plain text is shown.
    if (text == kConverterFailureOutput)
        return std::nullopt;
    return text;
}

}  // namespace

std::string_view ContentViewName(ContentView view) {
    switch (view) {
        case ContentView::Basic:
            return "basic";
        case ContentView::Petscii:
            return "petscii";
        case ContentView::ScrCode:
            return "scrcode";
    }
    return "basic";
}

std::string ContentViewText(const ListedEntry& entry, std::span<const uint8_t> file,
                            ContentView view) {
    if (entry.geos)
        return {};
    const std::span<const uint8_t> shown = ShownBytes(entry, file);
    switch (view) {
        case ContentView::Basic:
            return BasicText(entry, file);
        case ContentView::Petscii:
            if (std::optional<std::string> source = TurboMacroProText(shown, file))
                return std::move(*source);
            return render::PetsciiText(shown, false);
        case ContentView::ScrCode:
            return render::ScreenCodeText(shown);
    }
    return {};
}

ContentPattern::ContentPattern(std::string_view pattern) {
    if (pattern.find_first_of("\r\n") != std::string_view::npos)
        return;
    folded_.reserve(pattern.size());
    for (const char c : pattern) {
        folded_ += FoldAscii(c);
    }
    // A match of UTF-8 in UTF-8 starts and ends at character boundaries, so each character of
    // the pattern is one the view shows for some byte; the bytes that show it are those of
    // PetsciiText and ScreenCodeText, whose line breaks no pattern holds.
    utf8_ = platform::IsValidUtf8(folded_);
    if (!utf8_)
        return;
    for (const char32_t point : CodePoints(folded_)) {
        std::bitset<256> petscii;
        std::bitset<256> screenCode;
        for (int byte = 0; byte < 256; ++byte) {
            const auto value = static_cast<uint8_t>(byte);
            const bool petsciiShows = value == 0x09 ? point == U'\t'
                                      : value == 0x0D || value == 0x8D
                                          ? false
                                          : FoldAscii(render::PetsciiChar(value, false)) == point;
            petscii[value] = petsciiShows;
            screenCode[value] = value != 0x1F && FoldAscii(render::ScreenCodeChar(value)) == point;
        }
        petsciiBytes_.push_back(petscii);
        screenCodeBytes_.push_back(screenCode);
    }
}

bool ContentPattern::SearchBytes(std::span<const uint8_t> shown, int row, ContentView view,
                                 std::vector<ContentHit>& hits) const {
    if (!utf8_)
        return false;
    const bool screenCodes = view == ContentView::ScrCode;
    const std::vector<std::bitset<256>>& showing = screenCodes ? screenCodeBytes_ : petsciiBytes_;
    const auto isBreak = [screenCodes](uint8_t byte) {
        return screenCodes ? byte == 0x1F : byte == 0x0D || byte == 0x8D;
    };
    const size_t length = showing.size();
    int line = 1;
    size_t lineStart = 0;
    size_t counted = 0;  // the line breaks before this byte are counted
    for (size_t at = 0; length > 0 && at + length <= shown.size(); ++at) {
        size_t k = 0;
        while (k < length && showing[k][shown[at + k]]) {
            ++k;
        }
        if (k < length)
            continue;
        // No byte of a match breaks a line.
        for (; counted < at; ++counted) {
            if (isBreak(shown[counted])) {
                ++line;
                lineStart = counted + 1;
            }
        }
        size_t lineEnd = at + length;
        while (lineEnd < shown.size() && !isBreak(shown[lineEnd])) {
            ++lineEnd;
        }
        const std::span<const uint8_t> bytes = shown.subspan(lineStart, lineEnd - lineStart);
        hits.push_back(
            {row, view, line,
             screenCodes ? render::ScreenCodeText(bytes) : render::PetsciiText(bytes, false)});
        if (lineEnd == shown.size())
            break;
        ++line;
        lineStart = lineEnd + 1;
        counted = lineStart;
        at = lineEnd;  // the loop steps on to the next line's first byte
    }
    return true;
}

void ContentPattern::Search(std::string_view text, int row, ContentView view,
                            std::vector<ContentHit>& hits) const {
    if (folded_.empty() || text.size() < folded_.size())
        return;
    std::string folded(text);
    for (char& c : folded) {
        c = FoldAscii(c);
    }
    // The pattern holds no line break, so a match never runs into the next line.
    int line = 1;
    size_t lineStart = 0;
    for (size_t at = folded.find(folded_); at != std::string::npos;
         at = folded.find(folded_, lineStart)) {
        for (size_t end = folded.find(kLineBreak, lineStart); end < at;
             end = folded.find(kLineBreak, lineStart)) {
            ++line;
            lineStart = end + kLineBreak.size();
        }
        const size_t lineEnd = std::min(text.find(kLineBreak, at), text.size());
        hits.push_back({row, view, line, std::string(text.substr(lineStart, lineEnd - lineStart))});
        if (lineEnd == text.size())
            break;
        ++line;
        lineStart = lineEnd + kLineBreak.size();
    }
}

std::vector<ContentHit> SearchContents(const ImageListing& listing, const EntryFiles& files,
                                       const ContentPattern& pattern) {
    std::vector<ContentHit> hits;
    if (pattern.empty())
        return hits;
    for (size_t index = 0; index < listing.entries.size() && index < files.size(); ++index) {
        const ListedEntry& entry = listing.entries[index];
        if (!files[index] || entry.geos)
            continue;
        const std::span<const uint8_t> file = *files[index];
        const int row = static_cast<int>(index);
        pattern.Search(BasicText(entry, file), row, ContentView::Basic, hits);
        // A Turbo Macro Pro source's PETSCII view shows its decoded text; the other text views
        // show a character per byte, searched in the bytes.
        const std::span<const uint8_t> shown = ShownBytes(entry, file);
        if (MayBeTurboMacroProSource(shown) ||
            !pattern.SearchBytes(shown, row, ContentView::Petscii, hits)) {
            pattern.Search(ContentViewText(entry, file, ContentView::Petscii), row,
                           ContentView::Petscii, hits);
        }
        if (!pattern.SearchBytes(shown, row, ContentView::ScrCode, hits))
            pattern.Search(render::ScreenCodeText(shown), row, ContentView::ScrCode, hits);
    }
    return hits;
}

}  // namespace varnello::viewer
