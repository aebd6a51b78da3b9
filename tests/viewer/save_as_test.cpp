// File > Save File As and Save View As: what is written, where the dialog starts, and when
// the items can be chosen.
#include <gtest/gtest.h>

#include "disk/geometry.h"
#include "support/d81_builder.h"
#include "support/geos_disk.h"
#include "support/viewer_fixture.h"
#include "viewer/listed_file.h"
#include "viewer/safe_name.h"

namespace varnello::viewer {
namespace {

using test::Bytes;
using test::FileDisk;
using test::ViewerHarness;
using test::WithLoadAddress;

// A program in machine language, a sequential file, a BASIC program and a broken entry.
std::string SaveDisk() {
    FileDisk disk;
    disk.AddFile(WithLoadAddress(0xC000, "\xa9\x01\x60"), {.name = "CODE/1"});
    disk.AddFile(Bytes("HELLO\rWORLD\r"), {.type = 0x81, .name = "TEXT"});
    disk.AddFile(WithLoadAddress(
                     0x0801, std::string("\x0b\x08\x0a\x00\x99\x22\x48\x49\x22\x00\x00\x00", 12)),
                 {.name = "BASIC"});
    disk.disk.SetEntry(1, 3, {.first = {5, 21}, .name = "BROKEN"});
    return disk.disk.Save("save.d64");
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

struct SaveHarness : ViewerHarness {
    SaveHarness() {
        image = SaveDisk();
        files.folders.insert("/out");
        dialog.OpenImageFile(image);
    }
    bool SaveItemsEnabled() {
        const bool file = window.IsMenuItemEnabled(ID_FILE_SAVE_FILE_AS);
        EXPECT_EQ(file, window.IsMenuItemEnabled(ID_FILE_SAVE_VIEW_AS));
        return file;
    }
    std::string image;
};

TEST(SaveAsTest, SaveFileAsWritesWhatCatWritesUnderTheSafeName) {
    SaveHarness h;
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        h.Select(row);
        const std::optional<ListedFileBytes> file = ReadListedFile(h.dialog, row, h.window);
        ASSERT_TRUE(file);
        const std::string path = row == 0 ? "/out/mine.prg" : "/out/text.seq";
        h.window.saveFileAnswers.push_back(path);
        h.dialog.OnSaveFileAs();
        EXPECT_EQ(h.files.files[path], std::string(file->bytes.begin(), file->bytes.end()));
    }
    // The first dialog starts in the image's folder, the next in the folder saved to last.
    ASSERT_EQ(h.window.saveFileDialogs().size(), 2u);
    EXPECT_EQ(h.window.saveFileDialogs()[0].title, "Save File As");
    EXPECT_EQ(h.window.saveFileDialogs()[0].defaultPath, FolderOf(h.image) + "/code_1.prg");
    EXPECT_EQ(h.window.saveFileDialogs()[1].defaultPath, "/out/text.seq");
    EXPECT_EQ(h.files.files["/out/mine.prg"], std::string("\x00\xc0\xa9\x01\x60", 5));
    EXPECT_TRUE(h.window.messages().empty());
}

// A file that runs into a block its error byte marks unreadable is saved as far as it was read,
// after the warning; a program kept on the directory track is saved and dragged out whole.
TEST(SaveAsTest, BadBlocksAndTheDirectoryTrackGiveWhatTheChainHolds) {
    test::ImageBuilder disk = test::ImageBuilder::D64();
    disk.WriteChain({{17, 0}, {17, 1}}, Bytes(std::string(400, 'e')));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "CROSSES", .blocks = 2});
    disk.WriteChain({{18, 7}, {18, 8}}, Bytes(std::string(300, 'd')));
    disk.SetEntry(1, 1, {.first = {18, 7}, .name = "ON DIR", .blocks = 2});
    std::vector<uint8_t> bytes = disk.bytes();
    bytes.resize(disk::kD64Size + disk::kD64Size / disk::kBlockSize, 0x01);
    bytes[disk::kD64Size + disk::SectorOffset(17, 1) / disk::kBlockSize] = 0x04;
    ViewerHarness h;
    h.files.folders.insert("/out");
    ASSERT_EQ(h.dialog.OpenImageFile(test::WriteFile("bad.d64", bytes)), OpenResult::Opened);

    h.Select(0);
    const size_t messages = h.window.messages().size();
    h.window.saveFileAnswers.push_back("/out/crosses.prg");
    h.dialog.OnSaveFileAs();
    EXPECT_EQ(h.files.files["/out/crosses.prg"], std::string(254, 'e'));
    ASSERT_EQ(h.window.messages().size(), messages + 1);
    EXPECT_EQ(h.window.messages().back().text,
              "Error reading file!\n\nTrack 17, sector 1 could not be read: error 22, data block "
              "not found.\n\nData may be inaccurate or incomplete.");

    const std::optional<CMyVarnelloDlg::FileOut> dragged = h.dialog.OnFileListDrag(1);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->name, "on dir.prg");
    EXPECT_EQ(dragged->bytes, std::string(300, 'd'));
}

TEST(SaveAsTest, SaveViewAsWritesTheShownViewAsText) {
    SaveHarness h;
    h.Select(0);  // machine language: the disassembly is shown
    h.window.saveFileAnswers = {"/out/code.asm.txt", "/out/code.hex.txt", "/out/basic.html"};
    h.dialog.OnSaveViewAs();
    h.dialog.OnViewButton(IDC_VIEW_HEX);
    h.dialog.OnSaveViewAs();
    std::string assembly = h.Text(IDC_ASSEMBLY_TEXT);
    std::string hex = h.Text(IDC_HEX_TEXT);
    ASSERT_NE(assembly.find("\r\n"), std::string::npos);
    for (std::string* text : {&assembly, &hex}) {
        for (size_t at; (at = text->find("\r\n")) != std::string::npos;)
            text->erase(at, 1);
    }
    EXPECT_EQ(h.files.files["/out/code.asm.txt"], assembly);
    EXPECT_EQ(h.files.files["/out/code.hex.txt"], hex);

    h.Select(2);  // a BASIC listing: its page
    h.dialog.OnSaveViewAs();
    EXPECT_EQ(h.files.files["/out/basic.html"], h.Page());
    EXPECT_NE(h.Page().find("print"), std::string::npos);

    const auto& dialogs = h.window.saveFileDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].defaultPath, FolderOf(h.image) + "/code_1.asm.txt");
    EXPECT_EQ(dialogs[1].defaultPath, "/out/code_1.hex.txt");
    EXPECT_EQ(dialogs[2].defaultPath, "/out/basic.html");
    EXPECT_EQ(dialogs[2].filter, "HTML pages (*.html)|*.html|All files (*.*)|*.*||");
}

TEST(SaveAsTest, FailuresAreShownAndCancelWritesNothing) {
    SaveHarness h;
    h.Select(3);  // no readable first block: the views' message, no dialog
    h.dialog.OnSaveFileAs();
    EXPECT_TRUE(h.window.saveFileDialogs().empty());
    ASSERT_EQ(h.window.messages().size(), 1u);
    EXPECT_EQ(h.window.messages()[0].text, "Invalid track/sector!  Nothing to display");

    h.Select(1);
    const int writes = h.files.writes;
    h.dialog.OnSaveFileAs();  // cancelled
    EXPECT_EQ(h.files.writes, writes);
    h.window.saveFileAnswers.push_back("/nowhere/text.seq");
    h.dialog.OnSaveFileAs();
    ASSERT_EQ(h.window.messages().size(), 2u);
    EXPECT_EQ(h.window.messages()[1].text,
              "Unable to save /nowhere/text.seq.\n\nPermission denied");
    EXPECT_EQ(h.window.messages()[1].kind, platform::MessageBoxKind::OkError);
    // A failed save does not become the folder the next dialog starts in.
    h.dialog.OnSaveFileAs();
    EXPECT_EQ(h.window.saveFileDialogs().back().defaultPath, FolderOf(h.image) + "/text.seq");
}

// A GEOS record file leaves the image whole, as a Convert file named after it, by Save File As
// and by a drag; a broken record chain warns as any broken file does and keeps what was read.
// The views and `cat` keep reading the entry's own chain: the record index.
TEST(SaveAsTest, GeosFilesLeaveAsConvertFiles) {
    test::GeosDisk geos = test::RecordFile();
    const struct {
        bool broken;
        size_t size;  // entry and info block, index, record 0 and record 2
    } cases[] = {{false, 762 + 508 + 10}, {true, 762 + 254 + 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        if (c.broken)
            geos.disk.SetLink({17, 2}, 40, 0);
        ViewerHarness h;
        h.files.folders.insert("/out");
        const std::string image = geos.disk.Save("geos.d64");
        ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
        h.Select(0);
        const std::optional<CMyVarnelloDlg::FileOut> dragged = h.dialog.OnFileListDrag(0);
        ASSERT_TRUE(dragged);
        EXPECT_EQ(dragged->name, "geos file.cvt");
        EXPECT_TRUE(dragged->geosConvert);
        EXPECT_EQ(dragged->bytes.size(), c.size);
        EXPECT_EQ(dragged->bytes.substr(30, 28), "PRG formatted GEOS file V1.0");

        h.window.saveFileAnswers.push_back("/out/saved.cvt");
        h.dialog.OnSaveFileAs();
        EXPECT_EQ(h.window.saveFileDialogs().at(0).defaultPath, FolderOf(image) + "/geos file.cvt");
        EXPECT_EQ(h.files.files["/out/saved.cvt"], dragged->bytes);
        if (c.broken) {
            ASSERT_EQ(h.window.messages().size(), 2u);  // once for each
            EXPECT_EQ(h.window.messages()[0].text,
                      "Error reading file!\n\nInvalid track/sector.\n\nData may be inaccurate or "
                      "incomplete.");
            EXPECT_EQ(h.window.messages()[0].kind, platform::MessageBoxKind::OkWarning);
        } else {
            EXPECT_TRUE(h.window.messages().empty());
        }

        const std::optional<ListedFileBytes> cat = ReadListedFile(h.dialog, 0, h.window);
        ASSERT_TRUE(cat);
        EXPECT_EQ(cat->bytes.size(), 254u);
        EXPECT_EQ(cat->bytes.at(0), 17);
    }
}

TEST(SaveAsTest, ItemsAreEnabledWhileARowIsShown) {
    ViewerHarness start;
    EXPECT_FALSE(start.window.IsMenuItemEnabled(ID_FILE_SAVE_FILE_AS));
    EXPECT_FALSE(start.window.IsMenuItemEnabled(ID_FILE_SAVE_VIEW_AS));
    start.dialog.OnSaveFileAs();
    start.dialog.OnSaveViewAs();
    EXPECT_TRUE(start.window.saveFileDialogs().empty());

    SaveHarness h;
    EXPECT_FALSE(h.SaveItemsEnabled());
    h.Select(0);
    EXPECT_TRUE(h.SaveItemsEnabled());
    h.dialog.OnFileListHeaderClick(1);  // the selection goes with the sort
    EXPECT_FALSE(h.SaveItemsEnabled());
    h.Select(0);
    h.dialog.OnRevert();
    EXPECT_FALSE(h.SaveItemsEnabled());
    h.Select(0);
    h.dialog.OnFileClose();
    EXPECT_FALSE(h.SaveItemsEnabled());
    h.dialog.OnSaveFileAs();
    EXPECT_TRUE(h.window.saveFileDialogs().empty());
}

// Save File As is greyed for a row whose file has no bytes to save (what `cat` gives for it):
// an empty file, a DEL entry without a chain, a first block that cannot be read, a partition.
// Save View As still saves the page shown.
TEST(SaveAsTest, SaveFileAsIsGreyedForARowWithoutData) {
    FileDisk files;
    files.AddFile(WithLoadAddress(0xC000, "\x60"), {.name = "CODE"});
    files.AddFile({}, {.name = "EMPTY"});
    files.disk.SetEntry(1, 2, {.type = 0x80, .first = {0, 0}, .name = "----", .blocks = 0});
    files.disk.SetEntry(1, 3, {.first = {5, 21}, .name = "BROKEN"});
    test::D81Builder partitioned("PARTS", "P1");
    partitioned.SetEntry({40, 3}, 0, {.type = 0x85, .first = {50, 0}, .name = "PART"});
    partitioned.WriteOneBlockFile(40, {1, 0}, WithLoadAddress(0xC000, "\x60"));
    partitioned.SetEntry({40, 3}, 1, {.first = {1, 0}, .name = "CODE"});
    const struct {
        std::string image;
        std::vector<int> emptyRows;
        int dataRow;
    } cases[] = {{files.disk.Save("nodata.d64"), {1, 2, 3}, 0},
                 {partitioned.Save("nodata.d81"), {0}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        ViewerHarness h;
        ASSERT_EQ(h.dialog.OpenImageFile(c.image), OpenResult::Opened);
        for (const int row : c.emptyRows) {
            SCOPED_TRACE(row);
            h.Select(c.dataRow);
            EXPECT_TRUE(h.window.IsMenuItemEnabled(ID_FILE_SAVE_FILE_AS));
            h.Select(row);
            EXPECT_FALSE(h.window.IsMenuItemEnabled(ID_FILE_SAVE_FILE_AS));
            EXPECT_TRUE(h.window.IsMenuItemEnabled(ID_FILE_SAVE_VIEW_AS));
        }
    }
}

TEST(SafeNameTest, NamesWorkOnAnyFileSystem) {
    struct Case {
        std::string name;
        std::optional<std::string> type;
        std::string expected;
    };
    const Case cases[] = {
        {"hello  ", "prg", "hello.prg"},
        {"", "seq", "unnamed.seq"},
        {"   ", "usr", "unnamed.usr"},
        {".", "prg", "_.prg"},
        {"..", "rel", "_..rel"},
        {".hidden", "del", "_hidden.del"},
        {"-rf", "prg", "_rf.prg"},
        {"a/b\\c:d*e?f\"g<h>i|j", "prg", "a_b_c_d_e_f_g_h_i_j.prg"},
        {std::string("x\0y\ty\x7f", 6), "prg", "x_y_y_.prg"},
        {"lpt1", "prg", "lpt1_.prg"},
        {"\u2190 arrow", "prg", "\u2190 arrow.prg"},  // the list's UTF-8 stays
        {"part", "cbm", "part.bin"},
        {"kind6", std::nullopt, "kind6.bin"},
    };
    for (const Case& c : cases) {
        ListedEntry entry;
        entry.name = c.name;
        entry.type = c.type;
        EXPECT_EQ(SafeFileName(entry), c.expected) << c.name;
    }
    EXPECT_EQ(NumberedName("a.b.prg", 2), "a.b (2).prg");
    EXPECT_EQ(NumberedName("_..prg", 1), "_. (1).prg");
    EXPECT_EQ(UniqueFileName("x.seq", [](const std::string& n) { return n != "x (3).seq"; }),
              "x (3).seq");
}

}  // namespace
}  // namespace varnello::viewer
