// Turbo Macro Pro saved sources: the layout of each kind of line, refusal of what is not a
// source, damaged files, and the real sources of ../shared/tmp-sources against their texts.
#include "render/tmp_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "render/tmp_source_builder.h"
#include "support/viewer_fixture.h"
#include "viewer/first_block.h"
#include "viewer/listed_file.h"

namespace varnello::render {
namespace {

using test::BuildTmpSource;
using test::TmpLine;

constexpr uint8_t kInstruction = 0x80;
constexpr uint8_t kLabelled = 0xC0;  // an instruction with a label before it
constexpr uint8_t kOther = 0x00;     // a pseudo-op, a comment or a label alone

// Label indexes 1 to 6 of the fixture source.
const std::vector<std::string> kLabels = {"print", "next", "name", "laststate", "a", "b"};

std::optional<std::string> Decode(const std::vector<uint8_t>& file) {
    return DecodeTurboMacroProSource(file);
}

struct LineCase {
    const char* what;
    TmpLine line;
    const char* text;
};

const LineCase kLineCases[] = {
    {"implied", {kInstruction, {0x60}}, "         rts"},
    {"accumulator", {kInstruction, {0x4A}}, "         lsr a"},
    {"label reference", {kInstruction, {0x20, 0x38, 0x01}}, "         jsr print"},
    {"label before an instruction", {kLabelled, {0x30, 0x02, 0xA9, 0x2A, 0x00}}, "next     lda #0"},
    {"bmi is not a label", {kInstruction, {0x30, 0x38, 0x02}}, "         bmi next"},
    {"hex word, x", {kInstruction, {0x9D, 0x29, 0x00, 0xD0}}, "         sta $d000,x"},
    {"indirect y", {kInstruction, {0xB1, 0x2A, 0xAC}}, "         lda (172),y"},
    {"indirect x", {kInstruction, {0xA1, 0x28, 0xFB}}, "         lda ($fb,x)"},
    {"indirect", {kInstruction, {0x6C, 0x29, 0x02, 0xA0}}, "         jmp ($a002)"},
    {"zero page y", {kInstruction, {0xB6, 0x28, 0x10}}, "         ldx $10,y"},
    {"undocumented lax", {kInstruction, {0xA7, 0x29, 0x00, 0x80}}, "         lax $8000"},
    {"binary byte", {kInstruction, {0x09, 0x2C, 0x1B}}, "         ora #%00011011"},
    {"decimal word", {kInstruction, {0x20, 0x2B, 0xD2, 0x04}}, "         jsr 1234"},
    {"shifted character", {kInstruction, {0xA2, 0x2E, 0xCE}}, "         ldx #\"N\""},
    {"label plus number",
     {kInstruction, {0x8D, 0x30, 0x01, 0x40, 0x2A, 0x01}},
     "         sta print+1"},
    {"low byte", {kInstruction, {0xA9, 0x45, 0x38, 0x03}}, "         lda #<name"},
    {"forced 16-bit program counter", {kInstruction, {0xBD, 0x46, 0x2D}}, "         lda !*,x"},
    {"character divided",
     {kInstruction, {0xA9, 0x26, 0x30, 0x43, 0x2A, 0x02}},
     "         lda #\"0\"/2"},
    {"product", {kInstruction, {0xE0, 0x22, 0x0C, 0x42, 0x2A, 0x04}}, "         cpx #12*4"},
    {"parentheses",
     {kInstruction, {0xA9, 0x45, 0x4A, 0x30, 0x05, 0x41, 0x30, 0x06, 0x53, 0x47, 0x28, 0xFF}},
     "         lda #<(a-b)&$ff"},
    {"program counter", {kOther, {0x30, 0x03, 0x05, 0x25, 0x41, 0x38, 0x03}}, "name     = *-name"},
    {"origin", {kOther, {0x06, 0x29, 0x01, 0x08}}, "         *= $0801"},
    {"byte list",
     {kOther, {0x03, 0x28, 0x4C, 0x2A, 0x0D, 0x38, 0x01}},
     "         .byte $4c,13,print"},
    {"word", {kOther, {0x04, 0x38, 0x02, 0x29, 0x34, 0x12}}, "         .word next,$1234"},
    {"text with a control code",
     {kOther, {0x02, 0x05, 0x91, 0x4C, 0x53, 0xD2, 0x4E}},
     "         .text \"{up}lsRn\""},
    {"null-terminated text", {kOther, {0x1D, 0x02, 0x4F, 0x4B}}, "         .null \"ok\""},
    {"unnamed character", {kOther, {0x02, 0x02, 0x5C, 0x01}}, "         .text \"{$5c}{$01}\""},
    {"block", {kOther, {0x0C}}, "         .block"},
    {"conditional", {kOther, {0x18, 0x30, 0x02, 0x47, 0x28, 0xFF}}, "         .ifpl next&$ff"},
    {"label alone", {kOther, {0x30, 0x01}}, "print"},
    {"label as long as the indent", {kOther, {0x30, 0x04, 0x03, 0x2A, 0x00}}, "laststate .byte 0"},
    {"comment line", {kOther, {0x80, 0x2D, 0x53, 0xD4}}, ";-sT"},
    {"indented comment", {kOther, {0x8A, 0x20, 0x58}}, "          ; x"},
    {"comment after an expression",
     {kOther, {0x30, 0x03, 0x05, 0x2A, 0xAC, 0x90, 0x31}},
     "name     = 172  ;1"},
    {"comment column inside the text",
     {kInstruction, {0xA9, 0x28, 0x10, 0x82, 0x58}},
     "         lda #$10;x"},
};

TEST(TmpSourceTest, EachKindOfLineIsLaidOut) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(BuildTmpSource({c.line}, kLabels)), std::string(c.text) + "\n");
    }
}

TEST(TmpSourceTest, LinesComeInSourceOrderWithEmptyLines) {
    const std::vector<uint8_t> file = BuildTmpSource(
        {{kOther, {0x06, 0x29, 0x01, 0x08}}, {0, {}}, {kLabelled, {0x30, 0x01, 0x60}}}, kLabels);
    EXPECT_EQ(Decode(file), "         *= $0801\n\nprint    rts\n");
}

TEST(TmpSourceTest, LabelIndexesAboveAByteUseTheTokenLowBits) {
    std::vector<std::string> labels;
    for (int i = 1; i <= 300; ++i)
        labels.push_back("l" + std::to_string(i));
    const std::vector<uint8_t> file =
        BuildTmpSource({{kLabelled, {0x31, 0x2C, 0x4C, 0x39, 0x2B}}}, labels);
    EXPECT_EQ(Decode(file), "l300     jmp l299\n");
}

// A "TURBO" inside a line must not be taken for the end of the lines.
TEST(TmpSourceTest, MarkerTextInsideALineIsSkipped) {
    const std::vector<uint8_t> file =
        BuildTmpSource({{kOther, {0x02, 0x05, 'T', 'U', 'R', 'B', 'O'}}}, kLabels);
    EXPECT_EQ(Decode(file), "         .text \"turbo\"\n");
}

TEST(TmpSourceTest, UnknownOrInconsistentLinesFail) {
    const struct {
        const char* what;
        TmpLine line;
    } cases[] = {
        {"unknown pseudo-op", {kOther, {0x1F}}},
        {"unknown operator", {kInstruction, {0xA9, 0x20, 0x01, 0x4F, 0x2A, 0x01}}},
        {"unknown number kind", {kInstruction, {0xA9, 0x2F, 0x01}}},
        {"undefined opcode", {kInstruction, {0x02}}},
        {"label index past the names", {kInstruction, {0x20, 0x38, 0x07}}},
        {"label index past the names, high bits", {kInstruction, {0x20, 0x39, 0x01}}},
        {"expression without a last element", {kInstruction, {0xA9, 0x20, 0x01}}},
        {"number cut short", {kInstruction, {0x20, 0x29, 0x01}}},
        {"operand missing", {kInstruction, {0xA9}}},
        {"bytes after the operand", {kInstruction, {0xA9, 0x2A, 0x01, 0x2A, 0x02}}},
        {"text longer than the line", {kOther, {0x02, 0x09, 0x41}}},
        {"label flag without a label", {kLabelled, {0xA9, 0x2A, 0x01}}},
        {"flags without bytes", {kInstruction, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(BuildTmpSource({{kOther, {0x0C}}, c.line}, kLabels)), std::nullopt);
    }
}

TEST(TmpSourceTest, FilesThatAreNotSourcesFail) {
    std::vector<uint8_t> random(4000);
    std::mt19937 generator(9);
    for (uint8_t& b : random)
        b = static_cast<uint8_t>(generator());
    std::vector<uint8_t> basic = {0x01, 0x08, 0x0B, 0x08, 0x0A, 0x00, 0x99, 0x22, 0x48, 0x22, 0x00};
    basic.resize(600, 0);
    std::vector<uint8_t> code = {0x00, 0xC0, 0x78, 0xA9, 0x7F, 0x8D, 0x0D, 0xDC, 0x58, 0x60};
    code.resize(1200, 0xEA);

    std::vector<uint8_t> wrongLengths = BuildTmpSource({{kInstruction, {0x60}}}, kLabels);
    wrongLengths[0x100 + 1 + 1 + 5] = kInstruction | 2;  // the line table's only entry

    for (const auto& [what, file] : std::map<std::string, std::vector<uint8_t>>{
             {"empty", {}},
             {"random bytes", random},
             {"BASIC program", basic},
             {"machine code", code},
             {"line table that does not add up", wrongLengths}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Decode(file), std::nullopt);
    }
}

// ---- The real sources -------------------------------------------------------------------

const std::string kSourcesDir =
    std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path().string() + "/tmp-sources";

struct ManifestRow {
    std::string disk;
    int row = 0;
    std::string name;
    std::string textFile;  // empty where the set has no text
};

std::vector<ManifestRow> ReadManifest() {
    std::vector<ManifestRow> rows;
    std::ifstream in(kSourcesDir + "/MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestRow row;
        std::string number;
        std::getline(fields, row.disk, '\t');
        std::getline(fields, number, '\t');
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.textFile, '\t');
        row.row = std::stoi(number);
        rows.push_back(row);
    }
    return rows;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of every file on one image, in directory order, read the way the viewer reads them.
std::vector<std::vector<uint8_t>> ReadImageFiles(const std::string& image) {
    ::varnello::test::ViewerHarness h;
    std::vector<std::vector<uint8_t>> files;
    if (h.dialog.OpenImageFile(image) != viewer::OpenResult::Opened)
        return files;
    for (size_t row = 0; row < h.dialog.directoryRows().size(); ++row) {
        const auto file = viewer::ReadListedFile(h.dialog, static_cast<int>(row), h.window);
        files.push_back(file ? file->bytes : std::vector<uint8_t>());
    }
    return files;
}

class TmpSourceCorpusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSourcesDir + "/MANIFEST.tsv"))
            GTEST_SKIP() << "no sources in " << kSourcesDir;
        for (const ManifestRow& row : ReadManifest()) {
            auto& files = images_[row.disk];
            if (files.empty())
                files = ReadImageFiles(kSourcesDir + "/" + row.disk);
            ASSERT_LT(static_cast<size_t>(row.row), files.size()) << row.disk << " " << row.name;
            rows_.push_back(row);
        }
    }

    const std::vector<uint8_t>& Bytes(const ManifestRow& row) { return images_[row.disk][row.row]; }

    const std::vector<uint8_t>& LargestSource() {
        const ManifestRow* largest = &rows_.front();
        for (const ManifestRow& row : rows_) {
            if (Bytes(row).size() > Bytes(*largest).size())
                largest = &row;
        }
        return Bytes(*largest);
    }

    std::vector<ManifestRow> rows_;
    std::map<std::string, std::vector<std::vector<uint8_t>>> images_;
};

// Texts that were edited by hand after they were converted, so they no longer match the bytes
// saved on the disk. The decoder keeps to the bytes.
const std::map<std::string, std::string> kHandEditedTexts = {
    {"text/lasay.s", "the name \"sbcb(eb)\" in .text became \"sbcb-eb\""},
    // These eleven carry a "; original file was:" header, are re-indented to column 11 and
    // have code changed by hand: "!*" written "*" or "1234", the border wait loop replaced,
    // ".if TRAP" blocks added to the trap tests, comments joined to their expressions.
    {"text/shaay.s", "reworked"},
    {"text/trap1-15.s", "reworked"},
    {"text/trap16.s", "reworked"},
    {"text/trap17.s", "reworked"},
    {"text/icr01.s", "reworked"},
    {"text/cia1ta.s", "reworked"},
    {"text/cia1tb.s", "reworked"},
    {"text/cia2ta.s", "reworked"},
    {"text/cia2tb.s", "reworked"},
    {"text/cpuport.s", "reworked"},
    {"text/irq.s", "reworked"},
};
// Its text was recreated from a disassembly: the file on the disk is a program, not a source.
const std::string kNotASource = "text/branchwrap.s";

TEST_F(TmpSourceCorpusTest, EverySourceDecodesToItsText) {
    for (const ManifestRow& row : rows_) {
        SCOPED_TRACE(row.disk + " row " + std::to_string(row.row) + " " + row.name);
        const std::optional<std::string> text = Decode(Bytes(row));
        if (row.textFile == kNotASource) {
            EXPECT_EQ(text, std::nullopt);
            continue;
        }
        ASSERT_TRUE(text.has_value());
        if (row.textFile.empty())
            continue;
        const std::string expected = ReadText(kSourcesDir + "/" + row.textFile);
        if (kHandEditedTexts.count(row.textFile)) {
            EXPECT_NE(*text, expected) << "the edit is gone: drop it from the list";
            continue;
        }
        EXPECT_EQ(*text, expected);
    }
}

// Every truncation of the largest source, and single bytes changed all over it: whatever
// comes out, the decoder stays inside the bytes and ends (the sanitizer build checks the first).
TEST_F(TmpSourceCorpusTest, DamagedSourcesNeverCrash) {
    const std::vector<uint8_t>& source = LargestSource();
    ASSERT_TRUE(Decode(source).has_value());
    for (size_t length = 0; length < source.size(); ++length)
        Decode(std::vector<uint8_t>(source.begin(), source.begin() + length));

    std::mt19937 generator(2024);
    std::vector<uint8_t> damaged = source;
    for (int i = 0; i < 4000; ++i) {
        const size_t at = generator() % source.size();
        damaged[at] = static_cast<uint8_t>(generator());
        Decode(damaged);
        damaged[at] = source[at];
    }
}

}  // namespace
}  // namespace varnello::render
