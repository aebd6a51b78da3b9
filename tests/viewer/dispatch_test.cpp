/*
 * Checks what the viewer dialog does when an image is opened and a row is selected: which view it
 * picks, what each control then holds, and when a view is rendered at all. Each test builds a disk
 * in memory, saves it, opens it through the dialog and reads the results back from the harness
 * window. Files must therefore be added before the image is opened. Two ways of reading a control
 * matter: the harness's Text renders a view that is still pending, while the window's ControlText
 * returns only what is already there.
 */
#include <gtest/gtest.h>

#include "render/basic_tables.h"
#include "render/listing_page.h"
#include "support/image_builder.h"
#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

using namespace std::literals;
using test::Bytes;
using test::Entry;
using test::ImageBuilder;
using test::ViewerHarness;
using test::WithLoadAddress;

// A BASIC line 10 print "hi" at 0x0801 followed by the end of the program.
constexpr std::string_view kBasicProgram = "\x0b\x08\x0a\x00\x99\x22\x48\x49\x22\x00\x00\x00"sv;

// Holds a disk under construction and a harness with its dialog and window. The two meet only in
// Open, so a change to the disk after that is not seen by the dialog. Since disk_ refers to a
// member of files_, files_ has to be declared first.
class DispatchTest : public ::testing::Test {
  protected:
    // Files take directory slots in the order they are added, starting at 0, and the tests use
    // that order as the row number for Select.
    int AddFile(std::span<const uint8_t> bytes, Entry entry) {
        return files_.AddFile(bytes, entry);
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test body would
    // run on against an image that is not open.
    void Open() { ASSERT_EQ(h_.dialog.OpenImageFile(disk_.Save("test.d64")), OpenResult::Opened); }

    test::FileDisk files_;
    ImageBuilder& disk_ = files_.disk;
    ViewerHarness h_;
};

TEST_F(DispatchTest, ViewAndStatusFollowTheLoadAddress) {
    const struct {
        int address;
        ViewMode view;
        const char* status;
    } cases[] = {
        // Every file is listed as BASIC too, and that listing sets the status first.
        {0x0801, ViewBasic, "BASIC program"},       {0xC000, ViewAssembly, "Machine language"},
        {0x033C, ViewAssembly, "Machine language"}, {0x0400, ViewScrCode, "BASIC program"},
        {0x1000, ViewHex, "BASIC program"},         {0x2001, ViewBasic, "BASIC program"},
    };
    for (const auto& c : cases) {
        // The same program bytes are used at each address, so only the load address can account
        // for a different view.
        AddFile(WithLoadAddress(c.address, kBasicProgram), {.name = "FILE"});
    }
    Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].address);
        h_.Select(static_cast<int>(i));
        EXPECT_EQ(h_.dialog.viewMode(), cases[i].view);
        EXPECT_EQ(h_.dialog.shownView(), cases[i].view);
        EXPECT_TRUE(h_.window.IsVisible(kViewControl[cases[i].view]));
        // Relies on the view buttons having consecutive control ids in the order of ViewMode.
        EXPECT_TRUE(h_.window.IsChecked(IDC_VIEW_BASIC + cases[i].view));
        EXPECT_EQ(h_.Text(IDC_STATUS), cases[i].status);
        // The start address can be edited only while the disassembly is shown. The box itself is
        // filled for each view, in decimal: 0x0801 appears as 2049.
        EXPECT_EQ(h_.window.IsEnabled(IDC_START_ADDRESS), cases[i].view == ViewAssembly);
        EXPECT_EQ(h_.Text(IDC_START_ADDRESS), std::to_string(cases[i].address));
        // Exactly one of the view controls may be visible, so a view left over from the row
        // selected before would fail here.
        for (ViewMode other : {ViewBasic, ViewAssembly, ViewHex, ViewPetscii, ViewScrCode}) {
            EXPECT_EQ(h_.window.IsVisible(kViewControl[other]), other == cases[i].view);
        }
    }
}

// Only a closed, unlocked sequential file (Type "seq") is shown whole; "seq<" and "*seq" files
// lose their first two bytes to a load address they do not list, which counts as 0.
TEST_F(DispatchTest, SequentialFilesShowAllTheirBytesAsPetscii) {
    const struct {
        uint8_t type;
        const char* petscii;
    } cases[] = {
        {0x81, "ab\r\ncd"},  // seq
        {0x89, "ab\r\ncd"},  // seq, with a bit beside the kind set
        {0xC1, "\r\ncd"},    // seq<
        {0x01, "\r\ncd"},    // *seq
    };
    for (const auto& c : cases) {
        // Without the first two bytes, A and B are gone and the text starts at the carriage
        // return, which the view turns into "\r\n".
        AddFile(Bytes("AB\rCD"), {.type = c.type, .name = "TEXT"});
    }
    Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(int(cases[i].type));
        h_.Select(static_cast<int>(i));
        EXPECT_EQ(h_.dialog.viewMode(), ViewPetscii);
        EXPECT_EQ(h_.Text(IDC_STATUS), "Ok");
        EXPECT_EQ(h_.Text(IDC_PETSCII_TEXT), cases[i].petscii);
        // Text does not parse as a BASIC program, so the page shows the failure text while the
        // status still reads "Ok".
        EXPECT_EQ(h_.Page(), render::BasicFailurePage);
    }
}

TEST_F(DispatchTest, EntriesWithoutReadableDataShowAMessage) {
    const struct {
        Entry entry;
        const char* message;
        const char* status;
    } cases[] = {
        {{.first = {0, 0}, .name = "EMPTY"}, "Nothing to display", "Machine language"},
        {{.first = {5, 21}, .name = "BAD"},
         "Invalid track/sector!  Nothing to display",
         "Machine language"},
        {{.first = {40, 0}, .name = "SIDE 2"},
         "Invalid track/sector!  Nothing to display",
         "Machine language"},
        {{.first = {17, 0}, .name = "FONT", .geosType = 8},
         "GEOS File (Font file). Unable to display.",
         "Machine language"},
        // The label's entry leads to the header block and the directory block after it.
        {{.first = {18, 0}, .name = "LABEL"},
         "Nothing to display (probable directory label)",
         "Ok; 1 block listed, 2 in the file"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Slot 0 is left free for CODE, which puts case i in row i + 1.
        disk_.SetEntry(1, static_cast<int>(i) + 1, cases[i].entry);
    }
    disk_.WriteChain({{17, 0}}, WithLoadAddress(0xC000, "\xea"));
    // CODE and FONT start at the same block. One disassembles and the other gives a message, so
    // the GEOS type decides and not the data.
    disk_.SetEntry(1, 0, {.first = {17, 0}, .name = "CODE"});
    Open();
    // Selecting CODE first brings up the assembly view and the status "Machine language". The
    // check at the end of the loop needs that view as its starting point.
    h_.Select(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].message);
        h_.Select(static_cast<int>(i) + 1);
        for (int id : {IDC_ASSEMBLY_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
            EXPECT_EQ(h_.Text(id), cases[i].message);
        }
        // The s suffix makes the first literal a std::string; two plain character pointers could
        // not be joined with +.
        EXPECT_EQ(h_.Page(), "<html><body><h3 style = \"font-family: sans-serif\">"s +
                                 cases[i].message + "</h3></body></html>");
        EXPECT_EQ(h_.Text(IDC_START_ADDRESS), "0");
        EXPECT_EQ(h_.Text(IDC_STATUS), cases[i].status);
        EXPECT_EQ(h_.dialog.shownView(), ViewAssembly);  // the visible view stays
    }
}

TEST_F(DispatchTest, GeosRecordFileShowsSwappedText) {
    disk_.WriteChain({{17, 3}}, Bytes("Hello"));
    // The index block of a GEOS record file. Bytes 0 and 1 are its own link, marking it as the
    // last block, and the next pair names the start of the first record, 17/3.
    const uint8_t index[] = {0x00, 0xFF, 17, 3};
    std::copy(std::begin(index), std::end(index), disk_.BlockAt(17, 0));
    disk_.SetEntry(1, 0, {.type = 0x83, .first = {17, 0}, .name = "NOTES", .geosType = 7});
    Open();
    h_.Select(0);
    EXPECT_EQ(h_.dialog.viewMode(), ViewPetscii);
    EXPECT_EQ(h_.Text(IDC_PETSCII_TEXT), "Hello");  // GEOS text is ASCII: the case is swapped
    EXPECT_EQ(h_.Text(IDC_ASSEMBLY_TEXT), "GEOS File (Application data). Unable to display.");
    // The hex view shows the record's stored bytes, counted from address 0 and without a case
    // swap: 48 is "H".
    EXPECT_NE(h_.Text(IDC_HEX_TEXT).find("0000: 48 65 6c 6c 6f"), std::string::npos);
}

// The name is the list's plain one, without trailing blanks, also while Commodore characters
// are drawn.
TEST_F(DispatchTest, VisionBasicNamesGetTheirOwnListing) {
    AddFile(WithLoadAddress(0x0801, kBasicProgram), {.name = "INTRO.VIS"});
    AddFile(WithLoadAddress(0x0801, kBasicProgram), {.name = "MENU.VIS  "});
    Open();
    h_.Select(0);
    EXPECT_EQ(h_.Text(IDC_STATUS), "Vision BASIC program");
    EXPECT_NE(h_.Page().find("intro.vis"), std::string::npos);
    ASSERT_TRUE(h_.window.listing());
    EXPECT_EQ(h_.window.listing()->kind, platform::ListingKind::VisionBasic);
    // Switched before row 1 is selected, so that its name is looked up while Commodore characters
    // are in use.
    h_.dialog.OnCommodoreChars();
    h_.Select(1);
    EXPECT_EQ(h_.Text(IDC_STATUS), "Vision BASIC program");
    EXPECT_NE(h_.Page().find("menu.vis"), std::string::npos);
}

TEST_F(DispatchTest, ListingsReachTheWindowAsValuesBesideTheirPage) {
    AddFile(WithLoadAddress(0x0801, kBasicProgram), {.name = "PROGRAM"});
    AddFile(Bytes("HELLO"), {.type = 0x81, .name = "TEXT"});
    Open();
    h_.Select(0);
    // The page file is written from the listing the window is given.
    ASSERT_TRUE(h_.window.listing());
    // Rendering the window's listing again must give the very page that was written, so the two
    // cannot drift apart.
    EXPECT_EQ(h_.Page(), render::ListingPage(*h_.window.listing()));
    EXPECT_NE(h_.Page().find("10 <font color=\"blue\">print</font>\"hi\"<br>"), std::string::npos);
    // Any other page takes the listing's place.
    h_.Select(1);
    EXPECT_FALSE(h_.window.listing());
    EXPECT_EQ(h_.Page(), render::BasicFailurePage);
}

TEST_F(DispatchTest, OnGeosDisksTheSameNameIsPlainBasic) {
    std::copy_n("GEOS", 4, disk_.BlockAt(18, 0) + 0xAD);
    AddFile(WithLoadAddress(0x0801, kBasicProgram), {.name = "INTRO.VIS"});
    Open();
    h_.Select(0);
    // On such a disk the listed name reads INTRO.VIS instead of intro.vis, and the program gets
    // the ordinary BASIC status.
    EXPECT_EQ(h_.Text(IDC_STATUS), "BASIC program");
}

TEST_F(DispatchTest, OnlyANewSelectionRendersAgain) {
    AddFile(WithLoadAddress(0xC000, "\xea"), {.name = "ONE"});
    AddFile(WithLoadAddress(0xC000, "\x60"), {.name = "TWO"});
    Open();
    h_.Select(0);
    h_.dialog.OnViewButton(IDC_VIEW_HEX);
    EXPECT_EQ(h_.dialog.shownView(), ViewHex);
    EXPECT_FALSE(h_.window.IsEnabled(IDC_START_ADDRESS));
    // A marker text: it survives as long as nothing renders the disassembly again. Selecting the
    // current row keeps it, selecting another replaces it.
    h_.window.SetControlText(IDC_ASSEMBLY_TEXT, "untouched");
    h_.Select(0);
    EXPECT_EQ(h_.Text(IDC_ASSEMBLY_TEXT), "untouched");
    h_.Select(1);
    EXPECT_EQ(h_.Text(IDC_ASSEMBLY_TEXT), "c000: 60        rts\r\n");
    // A new selection picks its view from the file again and drops the hex view chosen by hand.
    EXPECT_EQ(h_.dialog.shownView(), ViewAssembly);
    h_.Select(0);
    // Going back to row 0 renders it afresh, so the marker does not return.
    EXPECT_EQ(h_.Text(IDC_ASSEMBLY_TEXT), "c000: ea        nop\r\n");
}

TEST_F(DispatchTest, EnteredAddressRendersOnlyTheDisassembly) {
    AddFile(WithLoadAddress(0xC000, "\xea\xea\x60"), {.name = "CODE"});
    Open();
    h_.Select(0);
    h_.Text(IDC_HEX_TEXT);  // read once, so rendered
    h_.window.SetControlText(IDC_HEX_TEXT, "untouched");
    h_.window.SetControlText(IDC_START_ADDRESS, "$C002");
    EXPECT_TRUE(h_.dialog.OnStartAddressEnter());
    // The file covers $C000 to $C002, so starting at $C002 leaves only its last byte, 60.
    EXPECT_EQ(h_.Text(IDC_ASSEMBLY_TEXT), "c002: 60        rts\r\n");
    // The box keeps the address as it was typed and is not rewritten in decimal.
    EXPECT_EQ(h_.Text(IDC_START_ADDRESS), "$C002");
    EXPECT_EQ(h_.Text(IDC_HEX_TEXT), "untouched");
    EXPECT_EQ(h_.dialog.lastAddress(), 0xC002);
}

TEST_F(DispatchTest, AViewIsRenderedWhenItIsFirstShown) {
    AddFile(WithLoadAddress(0x1000, "\xea\x60"), {.name = "HEX"});
    Open();
    // Marker texts show which views have been written. They are read with ControlText below,
    // because Text would trigger the rendering being tested for.
    for (const int id : {IDC_ASSEMBLY_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT})
        h_.window.SetControlText(id, "not rendered");
    h_.Select(0);
    EXPECT_EQ(h_.dialog.shownView(), ViewHex);
    EXPECT_NE(h_.window.ControlText(IDC_HEX_TEXT).find("1000: ea 60"), std::string::npos);
    for (const int id : {IDC_ASSEMBLY_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT})
        EXPECT_EQ(h_.window.ControlText(id), "not rendered") << id;
    // The start-address box and the range an entry is checked against are set all the same.
    EXPECT_EQ(h_.window.ControlText(IDC_START_ADDRESS), "4096");
    EXPECT_EQ(h_.dialog.firstAddress(), 0x1000);
    // The last address is inclusive: 0x1000 plus two bytes of data, less one.
    EXPECT_EQ(h_.dialog.lastAddress(), 0x1001);

    h_.dialog.OnViewButton(IDC_VIEW_ASSEMBLY);
    EXPECT_EQ(h_.window.ControlText(IDC_ASSEMBLY_TEXT),
              "1000: ea        nop\r\n1001: 60        rts\r\n");
    h_.dialog.OnViewButton(IDC_VIEW_PETSCII);
    EXPECT_EQ(h_.window.ControlText(IDC_PETSCII_TEXT), ".-");
    // Showing two other views has not touched this one; each is rendered on its own.
    EXPECT_EQ(h_.window.ControlText(IDC_SCRCODE_TEXT), "not rendered");
    // A message page replaces every view: nothing of the file is rendered after it.
    h_.dialog.OnFileClose();
    h_.dialog.OnViewButton(IDC_VIEW_SCRCODE);
    // Closing the file has replaced the marker with an empty text, and pressing the view's button
    // afterwards finds nothing to render.
    EXPECT_EQ(h_.window.ControlText(IDC_SCRCODE_TEXT), "");
}

// Uses its own harness instead of the fixture, whose h_ is built without options.
TEST(DispatchUnseenTest, AWindowNobodyLooksAtGetsOnlyTheViewsThatAreRead) {
    viewer::DialogOptions options;
    options.viewsUnseen = true;
    ViewerHarness h(true, options);
    test::FileDisk disk;
    disk.AddFile(WithLoadAddress(0xC000, "\x60"), {.name = "CODE"});
    ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("code.d64")), OpenResult::Opened);
    h.window.SetControlText(IDC_ASSEMBLY_TEXT, "not rendered");
    h.Select(0);
    EXPECT_EQ(h.dialog.shownView(), ViewAssembly);
    // The selection settles which view is current but writes no text, even for that view. The read
    // through Text on the next line is what renders it.
    EXPECT_EQ(h.window.ControlText(IDC_ASSEMBLY_TEXT), "not rendered");
    EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), "c000: 60        rts\r\n");
}

TEST_F(DispatchTest, FailedDirectoryLeavesRowsThatShowNothing) {
    AddFile(WithLoadAddress(0xC000, "\xea"), {.name = "KEPT"});
    // Track 0x47 is 71, above the highest one accepted, so the directory fails at slot 1 after
    // KEPT has already been listed.
    disk_.SetEntry(1, 1, {.first = {0x47, 0}, .name = "BROKEN"});
    EXPECT_EQ(h_.dialog.OpenImageFile(disk_.Save("bad.d64")), OpenResult::DirectoryFailed);
    EXPECT_EQ(h_.window.ListItemCount(), 1);
    EXPECT_FALSE(h_.dialog.image().loaded);
    // The row can still be selected, but no image is loaded behind it, so the dialog must answer
    // with a message instead of reading blocks.
    h_.Select(0);
    EXPECT_EQ(h_.Text(IDC_ASSEMBLY_TEXT), "Nothing to display");
}

TEST_F(DispatchTest, OpeningClearsTheListAndHeader) {
    AddFile(WithLoadAddress(0xC000, "\xea"), {.name = "ONE"});
    Open();
    h_.Select(0);
    // A refused image still clears what the earlier one had put in the window; the old list does
    // not stay behind.
    EXPECT_EQ(h_.dialog.OpenImageFile("/nonexistent/x.d64"), OpenResult::Refused);
    EXPECT_EQ(h_.window.ListItemCount(), 0);
    EXPECT_EQ(h_.Text(IDC_DISK_NAME), "");
    EXPECT_EQ(h_.Text(IDC_BLOCKS_FREE), "0");
    EXPECT_EQ(h_.Text(IDC_PETSCII_TEXT), "Select a file");
    // With -1 no row counts as selected, so the first selection in the next image is a new one
    // even if it is row 0 again.
    EXPECT_EQ(h_.dialog.lastSelection(), -1);
    // The image before is released: neither the title nor the status names it.
    EXPECT_EQ(h_.window.title(), "Varnello");
    EXPECT_EQ(h_.Text(IDC_STATUS), "Not opened: x.d64");
}

}  // namespace
}  // namespace varnello::viewer
