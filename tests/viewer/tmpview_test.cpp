// Turbo Macro Pro sources: handed to a tmpview on PATH, and what its answer shows, or decoded
// in process.
#include <gtest/gtest.h>

#include "render/tmp_source_builder.h"
#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

using platform::RunOutcome;
using test::Bytes;
using test::FileDisk;
using test::ViewerHarness;
using test::WithLoadAddress;
using namespace std::literals;

// Checks when the viewer hands a file to an outside converter, which answers it accepts, and what
// it shows when there is no usable answer. The converter is a function registered under this path,
// so a test chooses its output and outcome, while the harness records the runs and the work files.
// Programs and unwritable paths are set before Start(), and the disk is filled before it is saved
// and opened. Selecting a row then sets off the conversion, and the text, status and view are read
// back.
const std::string kConverter = "/usr/bin/tmpview";
const std::string kFolder = "/home/user/.local/share/Varnello";

// A dialog whose converter answers with `output` and `outcome`.
class TmpViewTest : public ::testing::Test {
  protected:
    void Start(std::string output, RunOutcome outcome = RunOutcome::Exited) {
        // Captured by value, because the function runs at a later row selection, when Start()'s
        // parameters are gone.
        h.processes.programs[kConverter] = [output, outcome](const std::vector<std::string>&,
                                                             std::string& out) {
            out = output;
            return outcome;
        };
        h.Start();
    }

    // Saves the disk as it stands, so files must be added before this call.
    void Open() {
        ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("src.d64")), OpenResult::Opened);
    }

    // Built with false, so the dialog waits for Start() and the converter can be registered first.
    ViewerHarness h{false};
    FileDisk disk;
};

TEST_F(TmpViewTest, OnlyFilesStartingWith70To7FAreSent) {
    Start("*= $c000\n");
    // The byte that decides is the first one after the load address in a program (0x82), but the
    // very first in a sequential file (0x81). The cases sit on both sides of the range: 0x6f and
    // 0x80 are just outside, and a program of only a load address has no such byte.
    const struct {
        std::vector<uint8_t> bytes;
        uint8_t type;
        bool sent;
    } cases[] = {
        {WithLoadAddress(0x0801, "\x7e\x01"), 0x82, true},
        {WithLoadAddress(0xC000, "\x78\x60"), 0x82, true},  // sei: sent all the same
        {WithLoadAddress(0x0801, "\x6f\x01"), 0x82, false},
        {WithLoadAddress(0x0801, "\x80\x01"), 0x82, false},
        {WithLoadAddress(0x0801, ""), 0x82, false},  // no data byte at all
        {Bytes("\x70"
               "AB"),
         0x81, true},
    };
    for (const auto& c : cases) {
        disk.AddFile(c.bytes, {.type = c.type, .name = "FILE"});
    }
    Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Counted before the selection, so a sent file must add exactly one run and any other file
        // none.
        const size_t runs = h.processes.runs.size();
        h.Select(static_cast<int>(i));
        // Fatal on a mismatch, since runs.back() below needs at least one run.
        ASSERT_EQ(h.processes.runs.size(), runs + (cases[i].sent ? 1 : 0));
        if (!cases[i].sent)
            continue;
        EXPECT_EQ(h.processes.runs.back(),
                  (std::vector<std::string>{kConverter, kFolder + "/source.prg"}));
        // The file as saved: a sequential file has no load address in front.
        const std::string saved(cases[i].bytes.begin(), cases[i].bytes.end());
        EXPECT_EQ(h.files.files.at(kFolder + "/source.prg"), saved);
        // The converter's bare line feed reaches the text control as a carriage return and line
        // feed.
        EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "*= $c000\r\n");
        EXPECT_EQ(h.Text(IDC_STATUS), "Turbo Mac Pro");
        EXPECT_EQ(h.dialog.shownView(), ViewPetscii);
    }
}

TEST_F(TmpViewTest, TheConvertersAnswerDecidesWhatShows) {
    const std::string plain = ".ab";  // the PETSCII text of the file
    // Only a clean exit counts: "half" from a crashed run is dropped. The parse error means
    // failure only when it is the whole answer, with either line ending; with "next" after it, it
    // is shown as text. A last line without an end gets one, so "one\ntwo" ends in "two\r\n".
    const struct {
        std::string output;
        RunOutcome outcome;
        std::string petscii;  // empty: the plain PETSCII text
    } cases[] = {
        {"Source file could not be parsed.\n", RunOutcome::Exited, ""},
        {"Source file could not be parsed.\r\n", RunOutcome::Exited, ""},
        {"Source file could not be parsed.\nnext\n", RunOutcome::Exited,
         "Source file could not be parsed.\r\nnext\r\n"},
        {"one\ntwo", RunOutcome::Exited, "one\r\ntwo\r\n"},
        {"caf\xe9\n", RunOutcome::Exited, "caf\u00e9\r\n"},  // not UTF-8: one byte a character
        {"caf\u00e9\n", RunOutcome::Exited, "caf\u00e9\r\n"},
        {"", RunOutcome::Exited, "(empty)"},
        {"half", RunOutcome::Crashed, ""},
        {"", RunOutcome::TimedOut, ""},
        {"", RunOutcome::NotStarted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Hides the fixture's harness: each case needs a new one, with its answer registered
        // before Start().
        ViewerHarness h{false};
        h.processes.programs[kConverter] = [&c](const std::vector<std::string>&, std::string& out) {
            out = c.output;
            return c.outcome;
        };
        h.Start();
        FileDisk disk;
        // The literal is split because a hex escape takes every hex digit after it, and A and B
        // are hex digits.
        disk.AddFile(WithLoadAddress(0x0801,
                                     "\x7e"
                                     "AB"),
                     {.name = "SOURCE"});
        ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("one.d64")), OpenResult::Opened);
        h.Select(0);
        if (c.petscii.empty()) {
            EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), plain);
            EXPECT_NE(h.Text(IDC_STATUS), "Turbo Mac Pro");
            // A refused answer leaves the BASIC view mode in place; an accepted one, even an empty
            // one, switches to PETSCII.
            EXPECT_EQ(h.dialog.viewMode(), ViewBasic);
        } else {
            // "(empty)" stands for an accepted answer with no text, as an empty string in the
            // table already means the plain text.
            EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), c.petscii == "(empty)" ? "" : c.petscii);
            EXPECT_EQ(h.Text(IDC_STATUS), "Turbo Mac Pro");
            EXPECT_EQ(h.dialog.viewMode(), ViewPetscii);
        }
    }
}

TEST(TmpViewWorkFiles, WorkFilesThatCannotBeWrittenFallBackToTheDecoderBuiltIn) {
    // A read-only data folder or a full disk: the tmpview on PATH cannot be given its files, so
    // the source is decoded in process, without a message; a file that is no source shows its
    // plain PETSCII text.
    for (const char* name : {"/source.prg", "/source.txt"}) {
        SCOPED_TRACE(name);
        ViewerHarness h{false};
        h.processes.programs[kConverter] = [](const std::vector<std::string>&, std::string& out) {
            // Differs from both texts expected below, so an answer used by mistake would show.
            out = "from the outside converter\n";
            return RunOutcome::Exited;
        };
        h.files.unwritable.insert(kFolder + name);
        h.Start();
        FileDisk disk;
        disk.AddFile(Bytes("\x71"
                           "AB"),
                     {.type = 0x81, .name = "NOT A SOURCE"});
        const std::vector<uint8_t> source =
            render::test::BuildTmpSource({{0xC0, {0x30, 0x01, 0x60}}}, {"done"});
        const uint16_t blocks = disk.disk.WriteChain({{16, 0}, {16, 1}}, source);
        // Entry 1 follows the one AddFile() made, so the source is row 1 and the other file row 0.
        disk.disk.SetEntry(1, 1, {.first = {16, 0}, .name = "SOURCE", .blocks = blocks});
        ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("ro.d64")), OpenResult::Opened);

        h.Select(1);
        // The label is padded to nine columns: "done" and five spaces.
        EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "done     rts\r\n");
        EXPECT_EQ(h.Text(IDC_STATUS), "Turbo Mac Pro");
        EXPECT_EQ(h.dialog.shownView(), ViewPetscii);
        h.Select(0);
        // Its first byte, 0x71, is in the range for sources, but the decoder does not accept the
        // rest, so the bytes show as text: 0x71 as a capital Q, A and B in lower case.
        EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "Qab");
        EXPECT_EQ(h.Text(IDC_STATUS), "Ok");
        EXPECT_EQ(h.dialog.shownView(), ViewPetscii);
        EXPECT_TRUE(h.window.messages().empty());
        // The converter must not be started at all, even when only source.txt cannot be written.
        EXPECT_TRUE(h.processes.runs.empty());
    }
}

TEST_F(TmpViewTest, WithoutATmpviewOnPathSourcesAreDecodedInProcess) {
    // Called without registering a program, so no converter is found.
    h.Start();
    const std::vector<uint8_t> source =
        render::test::BuildTmpSource({{0xC0, {0x30, 0x01, 0x60}}}, {"done"});
    // Passes the first-byte check with 0x7e but is no source, so the built-in decoder has to turn
    // it down.
    disk.AddFile(Bytes("\x7e"
                       "AB"),
                 {.type = 0x81, .name = "NOT A SOURCE"});
    // Too long for one block: a chain of its own on track 16.
    const uint16_t blocks = disk.disk.WriteChain({{16, 0}, {16, 1}}, source);
    disk.disk.SetEntry(1, 1, {.first = {16, 0}, .name = "SOURCE", .blocks = blocks});
    Open();
    h.Select(1);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "done     rts\r\n");
    EXPECT_EQ(h.Text(IDC_STATUS), "Turbo Mac Pro");
    EXPECT_EQ(h.dialog.shownView(), ViewPetscii);
    h.Select(0);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), ".ab");
    EXPECT_EQ(h.Text(IDC_STATUS), "Ok");
    // No outside program, no work files.
    EXPECT_TRUE(h.processes.runs.empty());
    // With a converter, selecting a source leaves source.prg in this folder; decoding in process
    // must not write there.
    EXPECT_FALSE(h.files.files.count(kFolder + "/source.prg"));
    EXPECT_FALSE(h.files.files.count(kFolder + "/source.txt"));
}

}  // namespace
}  // namespace varnello::viewer
