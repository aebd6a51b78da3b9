// Search inside files: the lines of the BASIC, PETSCII and screen-code views that hold a
// pattern, checked on small files and against the window's own views of real disks.
#include "viewer/content_search.h"

#include <gtest/gtest.h>

#include "platform/memory_window.h"
#include "platform/styled_listing.h"
#include "support/corpus.h"
#include "support/viewer_fixture.h"
#include "viewer/archive_images.h"

namespace varnello::viewer {
namespace {

using namespace std::string_view_literals;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> head, std::string_view tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// 10 PRINT "HIGH SCORE" at $0801.
const std::vector<uint8_t> kHighScoreProgram =
    Concat(Bytes({0x01, 0x08, 0x14, 0x08, 0x0A, 0x00, 0x99, 0x20, 0x22}), "HIGH SCORE\"\0\0\0"sv);

ListedEntry Program(std::optional<int> loadAddress, std::string type = "prg") {
    ListedEntry entry;
    entry.name = "FILE";
    entry.type = std::move(type);
    entry.closed = true;
    entry.loadAddress = loadAddress;
    return entry;
}

std::string Hits(const ListedEntry& entry, const std::vector<uint8_t>& file,
                 std::string_view pattern) {
    ImageListing listing;
    listing.entries = {entry};
    const EntryFiles files = {file};
    std::string out;
    for (const ContentHit& hit : SearchContents(listing, files, ContentPattern(pattern))) {
        out += std::string(ContentViewName(hit.view)) + ' ' + std::to_string(hit.line) + ' ' +
               hit.text + '\n';
    }
    return out;
}

TEST(ContentSearchTest, FindsTheLinesEachViewShows) {
    const struct {
        const char* what;
        ListedEntry entry;
        std::vector<uint8_t> file;
        const char* pattern;
        const char* hits;
    } cases[] = {
        // The listing shows the keyword in the lower-case set, as the PETSCII view shows the
        // letters; the screen-code view shows the same bytes as capitals.
        {"basic", Program(0x0801), kHighScoreProgram, "HIGH score",
         "basic 1 10 print \"high score\"\npetscii 1 ..... \"high score\"...\n"
         "scrcode 1 thj@y \"HIGH SCORE\"@@@\n"},
        {"keyword", Program(0x0801), kHighScoreProgram, "PRINT \"",
         "basic 1 10 print \"high score\"\n"},
        // A plain sequential file has no load address: its first bytes are text too; 0D ends a
        // PETSCII line, in screen codes it is an M.
        {"petscii", Program(std::nullopt, "seq"), Concat({}, "HELLO\rHIGH SCORE: 100\r"sv),
         "High Score", "petscii 2 high score: 100\nscrcode 1 HELLOmHIGH SCORE: 100m\n"},
        // A character of more than one UTF-8 byte, and a tab, as the PETSCII view shows them.
        {"pound", Program(std::nullopt, "seq"),
         Concat({},
                "COST\t\x5C"
                "5\r"sv),
         "\t\u00A3", "petscii 1 cost\t\u00A35\n"},
        {"no hit", Program(0x0801), kHighScoreProgram, "LOW SCORE", ""},
        // Not BASIC: the BASIC view refuses it, so only the text views are searched.
        {"not basic", Program(0xC000), Concat(Bytes({0x00, 0xC0}), "PRINT"sv), "print",
         "petscii 1 print\nscrcode 1 PRINT\n"},
        {"too short", Program(0x0801), Bytes({0x01}), "a", ""},
        {"line break", Program(std::nullopt, "seq"), Concat({}, "A\rB"sv), "A\r", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hits(c.entry, c.file, c.pattern), c.hits);
    }
}

// A GEOS file shows its info, a document or a picture, never the text of its bytes.
TEST(ContentSearchTest, GeosFilesAndEntriesWithoutAFileGiveNothing) {
    ListedEntry geos = Program(0x0801);
    geos.geos = "Application";
    EXPECT_EQ(Hits(geos, kHighScoreProgram, "high"), "");
    ImageListing listing;
    listing.entries = {Program(0x0801)};
    EXPECT_TRUE(SearchContents(listing, EntryFiles(1), ContentPattern("high")).empty());
}

// Damaged programs: links that loop or point anywhere, cut lines, every byte value.
TEST(ContentSearchTest, DamagedFilesEndTheSearch) {
    std::vector<uint8_t> file = {0x01, 0x08};
    for (int i = 0; i < 4000; ++i) {
        file.push_back(static_cast<uint8_t>(i * 37 + i / 256));
    }
    for (const int load : {0x0801, 0x1C01, 0x4001, 0x121C}) {
        file[0] = static_cast<uint8_t>(load & 0xFF);
        file[1] = static_cast<uint8_t>(load >> 8);
        for (size_t size : {size_t{2}, size_t{3}, size_t{7}, size_t{300}, file.size()}) {
            const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(size));
            Hits(Program(load), cut, "e");
        }
    }
}

// The same search, done naively on the texts the window's own views show for every row.
std::vector<std::string> NaiveHits(const std::string& text, int row, std::string_view view,
                                   std::string pattern) {
    std::vector<std::string> hits;
    for (char& c : pattern)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string shown = text.substr(start, end - start);
        std::string lower = shown;
        for (char& c : lower)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower.find(pattern) != std::string::npos)
            hits.push_back(std::to_string(row) + ' ' + std::string(view) + ' ' +
                           std::to_string(line) + ' ' + shown);
        start = end + 2;
    }
    return hits;
}

std::string ListingText(const std::optional<platform::StyledListing>& listing) {
    std::string text;
    if (!listing)
        return text;
    for (const platform::TextLine& line : platform::ShownLines(*listing)) {
        for (const platform::TextRun& run : line)
            text += run.text;
        text += "\r\n";
    }
    return text;
}

TEST(ContentSearchTest, AgreesWithTheWindowsViewsOnRealDisks) {
    const std::vector<std::string> corpus = test::CorpusImages();
    if (corpus.size() < 5)
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    int compared = 0;
    for (size_t pick = 0; pick < 5; ++pick) {
        const std::string& image = corpus[pick * (corpus.size() / 5)];
        SCOPED_TRACE(image);
        ImageFiles reader;
        struct : ImageEvents {
            bool Report(const ImageEvent&) override { return true; }
        } yes;
        ImageListing listing;
        EntryFiles files;
        ListImageFiles(image, reader, yes, listing, files);
        test::ViewerHarness h;
        ASSERT_NE(h.dialog.OpenImageFile(image), OpenResult::Refused);
        for (const char* pattern : {"e", "print", "1", "high score", " a"}) {
            SCOPED_TRACE(pattern);
            std::vector<std::string> expected;
            for (int row = 0; row < h.window.ListItemCount(); ++row) {
                const size_t entry = static_cast<size_t>(h.dialog.listRows()[row].entry);
                // The views of a GEOS file, or of an entry whose file cannot be read whole,
                // show no text of the file's bytes.
                if (entry >= files.size() || !files[entry] || listing.entries[entry].geos)
                    continue;
                h.Select(row);
                const int r = static_cast<int>(entry);
                for (const std::string& hit :
                     NaiveHits(ListingText(h.window.listing()), r, "basic", pattern))
                    expected.push_back(hit);
                for (const std::string& hit :
                     NaiveHits(h.Text(IDC_PETSCII_TEXT), r, "petscii", pattern))
                    expected.push_back(hit);
                for (const std::string& hit :
                     NaiveHits(h.Text(IDC_SCRCODE_TEXT), r, "scrcode", pattern))
                    expected.push_back(hit);
                ++compared;
            }
            std::vector<std::string> found;
            for (const ContentHit& hit : SearchContents(listing, files, ContentPattern(pattern)))
                found.push_back(std::to_string(hit.row) + ' ' +
                                std::string(ContentViewName(hit.view)) + ' ' +
                                std::to_string(hit.line) + ' ' + hit.text);
            EXPECT_EQ(found, expected);
        }
    }
    EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace varnello::viewer
