#include "viewer/content_search.h"

#include <optional>

#include "platform/styled_listing.h"
#include "platform/text.h"
#include "render/basic_listing.h"
#include "render/text_views.h"
#include "render/tmp_source.h"
#include "render/vision_basic.h"

namespace varnello::viewer {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

// The PETSCII view of a Turbo Macro Pro source shows the decoded source: its lines ended by
// "\r\n", read as one character per byte when they are not UTF-8.
std::optional<std::string> TurboMacroProText(std::span<const uint8_t> shown,
                                             std::span<const uint8_t> file) {
    // Sources start with a byte 0x70 to 0x7F after the load address.
    if (shown.empty() || (shown[0] & 0xF0) != 0x70)
        return std::nullopt;
    const std::optional<std::string> decoded = render::DecodeTurboMacroProSource(file);
    if (!decoded)
        return std::nullopt;
    const std::string utf8 =
        platform::IsValidUtf8(*decoded) ? *decoded : platform::Latin1ToUtf8(*decoded);
    std::string text;
    size_t begin = 0;
    while (begin < utf8.size()) {
        size_t end = utf8.find('\n', begin);
        const size_t next = end == std::string::npos ? utf8.size() : end + 1;
        if (end == std::string::npos)
            end = utf8.size();
        if (end > begin && utf8[end - 1] == '\r')
            --end;
        text.append(utf8, begin, end - begin).append(kLineBreak);
        begin = next;
    }
    // What a converter writes for a file that is not a source: the plain text is shown.
    if (text == "Source file could not be parsed.\r\n")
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
    for (size_t row = 0; row < listing.entries.size() && row < files.size(); ++row) {
        if (!files[row])
            continue;
        for (const ContentView view :
             {ContentView::Basic, ContentView::Petscii, ContentView::ScrCode}) {
            pattern.Search(ContentViewText(listing.entries[row], *files[row], view),
                           static_cast<int>(row), view, hits);
        }
    }
    return hits;
}

}  // namespace varnello::viewer
