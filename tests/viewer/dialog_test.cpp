// The main dialog as a user meets it: start-up, the data folder and its pages, the menu
// commands, dropped files, Close, Exit and the window's close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "render/basic_tables.h"
#include "support/viewer_fixture.h"
#include "viewer/instructions_page.h"

namespace varnello::viewer {
namespace {

using test::Bytes;
using test::FileDisk;
using test::ViewerHarness;
using test::WithLoadAddress;
using namespace std::literals;

constexpr const char* kFolder = "/home/user/.local/share/Varnello";
const std::string kInstructions = std::string(kFolder) + "/instructions.html";
const std::string kView = std::string(kFolder) + "/view.html";
const std::string kSourcePrg = std::string(kFolder) + "/source.prg";
const std::string kSourceTxt = std::string(kFolder) + "/source.txt";
// The instructions on a system without a tmpview on PATH.
const std::string kPage = InstructionsPageWith(ConverterNote(""));

// A disk with a machine-language program and a sequential file.
std::string TwoFileDisk(const char* name = "two.d64") {
    FileDisk disk;
    disk.AddFile(WithLoadAddress(0xC000, "\xea\x60"), {.name = "CODE"});
    disk.AddFile(Bytes("HELLO"), {.type = 0x81, .name = "TEXT"});
    return disk.disk.Save(name);
}

TEST(DialogTest, StartState) {
    ViewerHarness h;
    for (const int id : {IDC_DISK_NAME, IDC_DISK_ID, IDC_DOS_TYPE, IDC_STATUS}) {
        EXPECT_EQ(h.Text(id), "") << id;
    }
    EXPECT_EQ(h.Text(IDC_BLOCKS_FREE), "0");
    EXPECT_TRUE(h.window.IsChecked(IDC_VIEW_BASIC));
    EXPECT_EQ(h.Text(IDC_START_ADDRESS), "0");
    EXPECT_FALSE(h.window.IsEnabled(IDC_START_ADDRESS));
    EXPECT_EQ(h.Text(IDC_SEARCH), "<search term>");
    EXPECT_FALSE(h.window.IsEnabled(IDC_SEARCH));
    EXPECT_EQ(h.window.title(), "Varnello");
    for (const int id : kViewControl) {
        EXPECT_EQ(h.window.IsVisible(id), id == IDC_BROWSER) << id;
    }
    // Sources are converted by a tmpview on PATH or else in process: the view names which.
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT),
              "Turbo Macro Pro sources are converted by the built-in decoder (no tmpview on "
              "PATH).");
    // The instructions page is written to the data folder and shown from there.
    EXPECT_TRUE(h.files.folders.count(kFolder));
    EXPECT_EQ(h.files.files.at(kInstructions), kPage);
    EXPECT_EQ(h.window.pagePath(), kInstructions);
    EXPECT_TRUE(std::all_of(kPage.begin(), kPage.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(DialogTest, StartUpNamesTheTmpviewFoundOnPath) {
    ViewerHarness h{false};
    h.processes.path = {"/usr/bin", "/home/user/bin"};
    h.processes.programs["/home/user/bin/tmpview"] =
        [](const std::vector<std::string>&, std::string&) { return platform::RunOutcome::Exited; };
    h.files.folders.insert(kFolder);
    h.files.files[kInstructions] = kPage;
    h.Start();
    const std::string note =
        "Turbo Macro Pro sources are converted by /home/user/bin/tmpview (tmpview on PATH).";
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), note);
    // The instructions kept from a run without it are written again, naming it.
    EXPECT_NE(h.files.files.at(kInstructions).find("<p>" + note + "</p>"), std::string::npos);
    EXPECT_EQ(h.files.files.at(kInstructions), InstructionsPageWith(note));
}

// The page tells what this program does: files leave an image, images are never changed, and a
// section after the design's lists what was added, every format read among it. The converter
// note stays with the Turbo Macro Pro section, before the added one.
TEST(DialogTest, InstructionsPageSaysWhatTheProgramDoes) {
    const std::string page = InstructionsPageWith(ConverterNote(""));
    EXPECT_EQ(page.find("you can not edit or save files"), std::string::npos);
    EXPECT_NE(page.find("<p>Files can be viewed and saved out of an image; disk images are never "
                        "changed.</p>"),
              std::string::npos);
    const size_t note = page.find("<p>" + ConverterNote("") + "</p>");
    const size_t added = page.find("<h3>Added in this version</h3>");
    ASSERT_NE(added, std::string::npos);
    EXPECT_LT(page.find("<h3>Note: Turbo Macro Pro files</h3>"), note);
    EXPECT_LT(note, added);
    const std::string section = page.substr(added);
    for (const char* named : {"D64",          "D71",       "D81",
                              "D80",          "D82",       "G64",
                              "G71",          "X64",       "NIB",
                              "T64",          "Lynx",      "P00",
                              "PRG",          "D1M",       "D2M",
                              "D4M",          "DNP",       "Convert",
                              "ARC",          "SDA",       "Arkive",
                              "LBR",          "Zipcode",   "zip",
                              "7z",           "tar",       "Open Folder",
                              "search box",   "CTRL+F",    "Save File As",
                              "Save View As", "Block Map", "Commodore Characters",
                              "Picture view", "F1"}) {
        EXPECT_NE(section.find(named), std::string::npos) << named;
    }
    EXPECT_EQ(InstructionsPageWith(""), InstructionsPage);
}

// Help > Instructions shows the page as File > Close does, with the image kept open: no row is
// selected, and a click on one shows its file again.
TEST(DialogTest, HelpInstructionsKeepsTheImageOpen) {
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(TwoFileDisk()), OpenResult::Opened);
    h.Select(1);
    ASSERT_TRUE(h.window.IsVisible(IDC_PETSCII_TEXT));
    h.dialog.OnHelpInstructions();
    EXPECT_EQ(h.window.pagePath(), kInstructions);
    EXPECT_EQ(h.Page(), kPage);
    for (const int id : kViewControl) {
        EXPECT_EQ(h.window.IsVisible(id), id == IDC_BROWSER) << id;
    }
    EXPECT_TRUE(h.window.IsChecked(IDC_VIEW_BASIC));
    EXPECT_EQ(h.window.ListSelectionMark(), -1);
    EXPECT_FALSE(h.window.IsMenuItemEnabled(ID_FILE_SAVE_FILE_AS));
    EXPECT_EQ(h.window.ListItemCount(), 2);
    EXPECT_EQ(h.window.title(), "Varnello - TWO.D64");
    h.Select(1);
    EXPECT_TRUE(h.window.IsVisible(IDC_PETSCII_TEXT));
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "hello");
}

// The list says by which column its rows are sorted, and says none once they are back in
// directory order: after Revert, another image, Close.
TEST(DialogTest, TheSortedColumnIsShownWhileTheRowsAreSorted) {
    ViewerHarness h;
    const std::string image = TwoFileDisk();
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    EXPECT_EQ(h.window.sortColumn(), -1);
    h.dialog.OnFileListHeaderClick(kColumnType);
    EXPECT_EQ(h.window.sortColumn(), kColumnType);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    EXPECT_EQ(h.window.sortColumn(), kColumnFileName);
    h.dialog.OnRevert();
    EXPECT_EQ(h.window.sortColumn(), -1);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    EXPECT_EQ(h.window.sortColumn(), -1);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    h.dialog.OnFileClose();
    EXPECT_EQ(h.window.sortColumn(), -1);
}

TEST(DialogTest, InstructionsFileIsRewrittenUnlessItHoldsThePage) {
    const std::string page = kPage;
    std::string edited = page;
    edited[page.find("Varnello")] = 'W';
    const struct {
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {std::nullopt, page},
        {page.substr(0, 100), page},
        {page + "x", page},
        {page, page},
        // Same size, other text (an older program's page, another converter): written again.
        {edited, page},
    };
    for (const auto& c : cases) {
        ViewerHarness h(false);
        h.files.folders.insert(kFolder);
        if (c.before)
            h.files.files[kInstructions] = *c.before;
        h.Start();
        EXPECT_EQ(h.files.files.at(kInstructions), c.after);
        EXPECT_EQ(h.window.pagePath(), kInstructions);
    }
}

TEST(DialogTest, WithoutADataFolderPagesComeFromMemory) {
    const auto noFolder = [](test::FakeFiles& files) { files.localAppData = ""; };
    const auto folderFails = [](test::FakeFiles& files) { files.foldersFail = true; };
    for (const auto& breakFolder : {+noFolder, +folderFails}) {
        ViewerHarness h(false);
        breakFolder(h.files);
        h.Start();
        EXPECT_EQ(h.window.page(), kPage);
        EXPECT_TRUE(h.window.navigations().empty());
        ASSERT_EQ(h.dialog.OpenImageFile(TwoFileDisk()), OpenResult::Opened);
        h.Select(1);
        EXPECT_EQ(h.window.page(), render::BasicFailurePage);
        h.dialog.OnFileClose();
        EXPECT_EQ(h.window.page(), kPage);
        h.dialog.OnFileExit();
        EXPECT_TRUE(h.files.files.empty());
        EXPECT_TRUE(h.window.messages().empty());
        EXPECT_EQ(h.window.endResult(), platform::kIdOk);
    }
}

TEST(DialogTest, APageThatCannotBeWrittenIsShownFromMemory) {
    // A data folder that turned read-only, or a full disk: the new page is shown from memory,
    // never the old file beside the new status.
    FileDisk disk;
    disk.AddFile(WithLoadAddress(0x0801, "\x0b\x08\x0a\x00\x99\x22\x48\x49\x22\x00\x00\x00"sv),
                 {.name = "PROGRAM"});
    disk.AddFile(Bytes("HELLO"), {.type = 0x81, .name = "TEXT"});
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("pages.d64")), OpenResult::Opened);
    h.Select(1);
    EXPECT_EQ(h.window.pagePath(), kView);
    h.files.unwritable.insert(kView);
    h.Select(0);
    EXPECT_EQ(h.Text(IDC_STATUS), "BASIC program");
    EXPECT_TRUE(h.window.pagePath().empty());
    EXPECT_NE(h.window.page().find("<font color=\"blue\">print</font>"), std::string::npos);
    EXPECT_TRUE(h.window.listing());
    EXPECT_EQ(h.files.files.at(kView), render::BasicFailurePage);  // the old file stays
    h.Select(1);
    EXPECT_EQ(h.window.page(), render::BasicFailurePage);
}

TEST(DialogTest, AReadOnlyDataFolderShowsEveryPageFromMemory) {
    // The folder exists but nothing in it can be written: the instructions are loaded from a
    // file kept from an earlier run when there is one, every later page comes from memory, and
    // the page shown always belongs to the status beside it.
    FileDisk disk;
    disk.AddFile(WithLoadAddress(0x0801, "\x0b\x08\x0a\x00\x99\x22\x48\x49\x22\x00\x00\x00"sv),
                 {.name = "PROGRAM"});
    const std::string image = disk.disk.Save("readonly.d64");
    for (const bool instructionsKept : {true, false}) {
        SCOPED_TRACE(instructionsKept);
        ViewerHarness h{false};
        h.files.folders.insert(kFolder);
        if (instructionsKept)
            h.files.files[kInstructions] = std::string(kPage);
        for (const std::string& path : {kInstructions, kView, kSourcePrg, kSourceTxt}) {
            h.files.unwritable.insert(path);
        }
        h.Start();
        EXPECT_EQ(h.window.pagePath(), instructionsKept ? kInstructions : "");
        EXPECT_EQ(h.Page(), kPage);

        ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
        EXPECT_TRUE(h.window.pagePath().empty());
        EXPECT_NE(h.Page().find("Select a file"), std::string::npos);

        h.Select(0);
        EXPECT_EQ(h.Text(IDC_STATUS), "BASIC program");
        EXPECT_EQ(h.dialog.shownView(), ViewBasic);
        EXPECT_TRUE(h.window.pagePath().empty());
        EXPECT_NE(h.Page().find("<font color=\"blue\">print</font>"), std::string::npos);
        EXPECT_TRUE(h.window.listing());

        h.dialog.OnFileClose();
        EXPECT_EQ(h.Page(), kPage);
        EXPECT_FALSE(h.window.listing());
        EXPECT_TRUE(h.window.messages().empty());
        EXPECT_EQ(h.files.files.count(kView), 0u);
    }
}

TEST(DialogTest, ViewFileHoldsOnlyTheLastPage) {
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(TwoFileDisk()), OpenResult::Opened);
    h.Select(0);
    h.Select(1);
    EXPECT_EQ(h.files.files.at(kView), render::BasicFailurePage);
    EXPECT_EQ(h.window.pagePath(), kView);
    // The same path is loaded again for every page.
    EXPECT_EQ(std::count(h.window.navigations().begin(), h.window.navigations().end(), kView),
              3);  // "Select a file", then one page per selection
}

TEST(DialogTest, CloseReturnsToTheStartingState) {
    ViewerHarness h;
    const std::string image = TwoFileDisk();
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    h.Select(0);
    const int writes = h.files.writes;
    h.dialog.OnFileClose();
    EXPECT_EQ(h.window.title(), "Varnello");
    EXPECT_EQ(h.Text(IDC_STATUS), "No Disk");
    EXPECT_EQ(h.Text(IDC_DISK_NAME), "");
    EXPECT_EQ(h.Text(IDC_BLOCKS_FREE), "0");
    EXPECT_EQ(h.Text(IDC_START_ADDRESS), "0");
    EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), "");
    EXPECT_EQ(h.window.ListItemCount(), 0);
    EXPECT_TRUE(h.window.IsChecked(IDC_VIEW_BASIC));
    for (const int id : kViewControl) {
        EXPECT_EQ(h.window.IsVisible(id), id == IDC_BROWSER) << id;
    }
    EXPECT_EQ(h.window.pagePath(), kInstructions);
    EXPECT_EQ(h.files.writes, writes);  // the instructions file is not written again

    // Nothing is listed, so nothing can be sorted, reverted, renamed or entered.
    h.dialog.OnFileListHeaderClick(1);
    h.dialog.OnRevert();
    h.dialog.OnFileListRightClick();
    h.window.SetControlText(IDC_START_ADDRESS, "49152");
    h.dialog.OnStartAddressEnter();
    EXPECT_EQ(h.window.ListItemCount(), 0);
    EXPECT_EQ(h.window.renameDialogs(), 0);
    EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), "");

    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    EXPECT_EQ(h.window.ListItemCount(), 2);
    EXPECT_EQ(h.window.title(), "Varnello - TWO.D64");
}

TEST(DialogTest, ExitAndCloseDeleteTheTemporaryFiles) {
    for (const int result : {platform::kIdOk, platform::kIdCancel}) {
        ViewerHarness h;
        for (const std::string& path : {kView, kSourcePrg, kSourceTxt})
            h.files.files[path] = "x";
        if (result == platform::kIdOk) {
            h.dialog.OnFileExit();
        } else {
            h.dialog.OnClose();
        }
        EXPECT_EQ(h.window.endResult(), result);
        EXPECT_EQ(h.files.files.size(), 1u);
        EXPECT_TRUE(h.files.files.count(kInstructions));
        EXPECT_TRUE(h.window.messages().empty());
    }
}

TEST(DialogTest, AFileThatCannotBeDeletedIsReportedAndTheProgramStillEnds) {
    ViewerHarness h;
    for (const std::string& path : {kView, kSourcePrg, kSourceTxt})
        h.files.files[path] = "x";
    h.files.undeletable.insert(kView);
    h.dialog.OnClose();
    ASSERT_EQ(h.window.messages().size(), 1u);
    EXPECT_EQ(h.window.messages()[0].text, "Unable to delete " + kView + ".\n\nPermission denied");
    EXPECT_EQ(h.window.messages()[0].kind, platform::MessageBoxKind::OkError);
    EXPECT_FALSE(h.files.files.count(kSourcePrg));
    EXPECT_FALSE(h.files.files.count(kSourceTxt));
    EXPECT_EQ(h.window.endResult(), platform::kIdCancel);
}

TEST(DialogTest, OpenFileDialogAndDroppedFiles) {
    ViewerHarness h;
    const std::string image = TwoFileDisk();
    h.window.openFileAnswers = {std::nullopt, image};
    h.dialog.OnFileNew();  // cancelled
    EXPECT_EQ(h.window.ListItemCount(), 0);
    EXPECT_EQ(h.window.title(), "Varnello");
    h.dialog.OnFileOpen();
    EXPECT_EQ(h.window.ListItemCount(), 2);
    ASSERT_EQ(h.window.openFileDialogs().size(), 2u);
    for (const auto& [title, filter] : h.window.openFileDialogs()) {
        EXPECT_EQ(title, "Select file");
        EXPECT_EQ(filter,
                  "Commodore files (*.d64;*.d71;*.d81;*.d80;*.d82;*.g64;*.g71;*.t64;*.lnx;*.p00;"
                  "*.prg;*.nib;*.x64;1!*;*.cvt;*.arc;*.ark;*.lbr;*.dnp;*.d1m;*.d2m;*.d4m)|*.d64;*."
                  "d71;*.d81;*.d80;*.d82;*.g64;*.g71;*.t64;"
                  "*.lnx;*.[pPsSuUrRdD][0-9][0-9];*.prg;*.nib;*.x64;1!*;2!*;3!*;4!*;*.cvt;*.arc;*."
                  "sda;*.sfx;*.ark;*.lbr;*.dnp;*.d1m;*.d2m;*.d4m|"
                  "Archives (*.zip;*.7z;*.tar;*.tar.gz;*.tgz;*.tar.bz2;*.tbz2;*.tbz;*.tar.xz;"
                  "*.txz;*.lha;*.lzh;*.gz;*.bz2;*.xz)|*.zip;*.7z;*.tar;*.tar.gz;*.tgz;*.tar.bz2;"
                  "*.tbz2;*.tbz;*.tar.xz;*.txz;*.lha;*.lzh;*.gz;*.bz2;*.xz|All files, (*.*)|*.*||");
    }

    FileDisk other;
    other.AddFile(Bytes("ONE"), {.type = 0x81, .name = "ONLY"});
    h.dialog.OnDropFiles({other.disk.Save("first.d64"), image, "/nonexistent/x.txt"});
    EXPECT_EQ(h.window.title(), "Varnello - FIRST.D64");
    EXPECT_EQ(h.window.ListItemCount(), 1);
    EXPECT_TRUE(h.window.messages().empty());

    h.dialog.OnDropFiles({"/nonexistent/notes.txt"});
    ASSERT_EQ(h.window.messages().size(), 1u);
    EXPECT_EQ(h.window.messages()[0].text,
              "notes.txt\n\nNot a disk image or file that Varnello reads (D64, D71, D81, D80, D82, "
              "G64, G71, T64, Lynx, P00, PRG, NIB, X64, Zipcode, CVT, ARC, Arkive, LBR, DNP, D1M, "
              "D2M, D4M)");
    EXPECT_EQ(h.window.ListItemCount(), 0);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "Select a file");
}

// File > Open starts where the last image opened or dropped came from; home before the first.
TEST(DialogTest, OpenFileDialogStartsInTheLastImagesFolder) {
    ViewerHarness h;
    const std::string image = TwoFileDisk();
    const std::string folder = std::filesystem::path(image).parent_path().string();
    h.window.openFileAnswers = {std::nullopt, image, std::nullopt, std::nullopt};
    h.dialog.OnFileOpen();  // nothing opened yet: the window's own choice, home
    h.dialog.OnFileOpen();  // opens `image`
    h.dialog.OnFileNew();
    h.dialog.OnDropFiles({"/nonexistent/notes.txt"});  // refused, but its folder is the last
    h.dialog.OnFileClose();
    h.dialog.OnFileOpen();
    EXPECT_EQ(h.window.openFileFolders(),
              (std::vector<std::string>{"", "", folder, "/nonexistent"}));

    // A path relative to the working folder names the folder in full.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    h.dialog.OnDropFiles({std::filesystem::path(image).filename().string()});
    std::filesystem::current_path(working);
    EXPECT_EQ(h.window.ListItemCount(), 2);
    h.dialog.OnFileOpen();
    EXPECT_EQ(h.window.openFileFolders().back(), folder);
}

TEST(DialogTest, EpyxModeFollowsTheMenuAndEndsWithTheImage) {
    ViewerHarness h;
    FileDisk disk;
    // 10 and the token 0x92, which the Epyx tables name differently.
    disk.AddFile(WithLoadAddress(0x0801, "\x08\x08\x0a\x00\x92\x31\x00\x00\x00"sv),
                 {.name = "TOOL"});
    const std::string image = disk.disk.Save("tool.d64");
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    h.Select(0);
    const std::string plain = h.Page();
    h.dialog.OnEpyxBasic();
    EXPECT_TRUE(h.dialog.epyxBasic());
    EXPECT_TRUE(h.window.IsChecked(ID_EPYX_BASIC));
    EXPECT_NE(h.Page(), plain);  // listed again at once with the other tables
    h.dialog.OnEpyxBasic();
    EXPECT_FALSE(h.window.IsChecked(ID_EPYX_BASIC));
    EXPECT_EQ(h.Page(), plain);
    h.dialog.OnEpyxBasic();
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    EXPECT_FALSE(h.dialog.epyxBasic());
    EXPECT_FALSE(h.window.IsChecked(ID_EPYX_BASIC));
}

TEST(DialogTest, AboutAndRenameDialogsChangeNothing) {
    ViewerHarness h;
    h.dialog.OnHelpAbout();
    EXPECT_TRUE(h.dialog.OnSysCommand(IDM_ABOUTBOX));
    EXPECT_FALSE(h.dialog.OnSysCommand(0xF060));  // close: the window's own
    EXPECT_EQ(h.window.aboutDialogs(), 2);
    h.dialog.OnFileListRightClick();  // empty list
    EXPECT_EQ(h.window.renameDialogs(), 0);
    ASSERT_EQ(h.dialog.OpenImageFile(TwoFileDisk()), OpenResult::Opened);
    h.Select(1);
    h.dialog.OnFileListRightClick();
    EXPECT_EQ(h.window.renameDialogs(), 1);
    EXPECT_EQ(h.window.ListItemText(1, kColumnFileName), "text");
    EXPECT_EQ(h.window.ListSelectionMark(), 1);
}

TEST(DialogTest, StatusOfAGeosDiskDoesNotCarryOver) {
    ViewerHarness h;
    FileDisk geos;
    std::copy_n("GEOS", 4, geos.disk.BlockAt(18, 0) + 0xAD);
    ASSERT_EQ(h.dialog.OpenImageFile(geos.disk.Save("geos.d64")), OpenResult::Opened);
    EXPECT_EQ(h.Text(IDC_STATUS), "GEOS formatted disk");
    ASSERT_EQ(h.dialog.OpenImageFile(TwoFileDisk()), OpenResult::Opened);
    EXPECT_EQ(h.Text(IDC_STATUS), "");
}

TEST(DialogTest, RadioButtonsMarkTheViewThatIsShown) {
    ViewerHarness h;
    FileDisk disk;
    disk.AddFile(WithLoadAddress(0xC000, "\xea"), {.name = "CODE"});
    disk.disk.SetEntry(1, 1, {.first = {0, 0}, .name = "EMPTY"});
    ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("views.d64")), OpenResult::Opened);
    h.Select(0);
    h.dialog.OnViewButton(IDC_VIEW_HEX);
    h.Select(1);  // a message page refreshes the controls but keeps the visible view
    EXPECT_TRUE(h.window.IsVisible(IDC_HEX_TEXT));
    EXPECT_TRUE(h.window.IsChecked(IDC_VIEW_HEX));
    EXPECT_FALSE(h.window.IsChecked(IDC_VIEW_ASSEMBLY));
}

}  // namespace
}  // namespace varnello::viewer
