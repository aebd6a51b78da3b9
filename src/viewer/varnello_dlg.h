// The main dialog's state and operations: opening an image, listing its directory, rendering
// the selected file's views, sorting the list, the start-address entry, the menu
// commands and shutdown. It reaches the screen only through platform::Window and the system
// through platform::Files and platform::ProcessRunner, so the command-line tool and the tests
// drive the whole program without a display.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image_reader.h"
#include "platform/process.h"
#include "platform/window.h"
#include "viewer/dir_rows.h"
#include "viewer/image_listing.h"
#include "viewer/resource_ids.h"

namespace varnello::disk {
struct DiskImage;
struct Directory;
struct DirectoryEntry;
struct FileData;
}  // namespace varnello::disk

namespace varnello::render {
struct IndexedPicture;
}  // namespace varnello::render

namespace varnello::viewer {

struct DialogOptions {
    // Pages go to the window from memory instead of through files of the data folder (the
    // command-line tool). The data folder is still used for the work files of a tmpview.
    bool pagesInMemory = false;
    // Used instead of LocalAppDataFolder()/Varnello when not empty.
    std::string dataFolder;
    // Nobody looks at the window (the command-line tool): a view is rendered when it is read
    // through RenderView, never because it is shown.
    bool viewsUnseen = false;
    // The window keeps the recent images and its View settings in the data folder; the
    // command-line tool does neither.
    bool recentImages = true;
    // A tmpview on PATH that runs longer has hung: its file counts as not converted.
    std::chrono::milliseconds tmpViewTimeLimit{10000};
    // The cells of the machine's characters that PETSCII screens are drawn with: 8 pixels wide
    // and 16 high, a byte a row, bit 7 the leftmost pixel (platform::GlyphFont::Rows). Without
    // it every character is a filled cell.
    std::function<std::array<uint8_t, 16>(char32_t)> glyphs;
    // Where image files are read from; the file system when null.
    const platform::ImageReader* images = nullptr;
};

class CMyVarnelloDlg {
  public:
    CMyVarnelloDlg(platform::Window& window, platform::Files& files,
                   platform::ProcessRunner& processes, DialogOptions options = {});
    ~CMyVarnelloDlg();
    CMyVarnelloDlg(const CMyVarnelloDlg&) = delete;
    CMyVarnelloDlg& operator=(const CMyVarnelloDlg&) = delete;

    // Start-up: initial values and the instructions page.
    void OnInitDialog();

    // Opens an image and lists its directory (File New, File Open, a dropped file).
    OpenResult OpenImageFile(const std::string& path);

    // The directory list.
    void OnFileListClick() { OnFileListSelectionChange(); }
    void OnFileListItemChanged() { OnFileListSelectionChange(); }
    void OnFileListHeaderClick(int column);
    void OnFileListRightClick();
    void OnRevert();

    // View buttons 1015 to 1019, the Enter key (the start-address box), the Epyx menu item.
    void OnViewButton(int id);
    // False when the entry was refused with a message.
    bool OnStartAddressEnter();
    // The Enter key and a double-click on a row: a 1581 sub-directory's row lists its entries,
    // its ".." row goes back. Enter on any other row is the start-address entry; a double-click
    // there does nothing more than its click. The double-click says whether a folder opened.
    void OnEnterKey();
    bool OnFileListDoubleClick() { return OpenSelectedFolder(); }
    void OnEpyxBasic();

    // Menu commands, dropped files, the system menu and the window's close request.
    void OnFileNew();
    void OnFileOpen();
    void OnFileClose();
    void OnFileExit();
    void OnHelpAbout();
    // Help > Instructions: the instructions page in the browser, as after File > Close, with
    // the image kept open.
    void OnHelpInstructions();
    // File > Save File As: the selected file as it leaves the image (ReadFileOut). File > Save
    // View As: the shown view as UTF-8 text, or the page of a BASIC listing.
    void OnSaveFileAs();
    void OnSaveViewAs();
    // A row dragged out of the list: its file as it leaves the image and its safe name, for the
    // window to hand over; nothing, after the views' message, when it cannot be read.
    struct FileOut {
        std::string name;
        std::string bytes;
        bool geosConvert = false;  // a GEOS file written as a Convert file
        bool readError = false;    // a block could not be read: the bytes end before it
    };
    std::optional<FileOut> OnFileListDrag(int row);
    void OnDropFiles(const std::vector<std::string>& paths);
    // File > Recent Images, item `index`: opens it, or removes it with a message when it has
    // gone.
    void OnRecentImage(int index);
    // Puts an image or folder first in the recent images.
    void RememberRecent(const std::string& path);
    // View > Commodore Characters: the disk name, the file names and the text views show every
    // character as the machine draws it, or the plain text. View > Character Set: which of the
    // machine's two sets they are drawn in. Both are kept in the data folder.
    void OnCommodoreChars();
    void OnCharacterSet(bool lowerUpper);
    bool commodoreChars() const { return m_bCommodoreChars; }
    bool lowerUpperSet() const { return m_bLowerUpperSet; }

    // The About item of the system menu; false for the commands the window handles itself.
    bool OnSysCommand(int command);
    void OnClose();

    // Makes the text of a view of the selected file if it has not been made yet. A selection
    // makes only what decides the view and the status (the BASIC listing, the Turbo Macro Pro
    // step); each other view is rendered when the dialog first shows it, or when the
    // command-line tool or a test reads it.
    void RenderView(ViewMode view);

    // What the dialog holds, for the command-line tool and the tests.
    const std::string& diskName() const { return m_strDiskName; }
    const std::string& diskId() const { return m_strDiskId; }
    const std::string& dosType() const { return m_strDosType; }
    // The status line as shown: the status, and a warning of the selected file after it.
    std::string status() const;
    int blocksFree() const { return m_nBlocksFree; }
    ViewMode viewMode() const { return m_nViewMode; }
    ViewMode shownView() const { return m_nShownView; }
    int lastSelection() const { return m_nLastSelection; }
    bool epyxBasic() const { return m_bEpyxBasic; }
    const std::string& dataFolder() const { return m_strDataFolder; }
    const std::string& instructionsPath() const { return m_strInstructionsPath; }
    const std::vector<std::string>& recentImages() const { return m_recentImages; }
    const disk::DiskImage& image() const { return *m_image; }
    const disk::FileData& fileData() const { return *m_fileData; }
    const disk::Directory& directory() const { return *m_directory; }
    // Whether the directory listed is a sub-directory of the image shown, not its own (a CMD
    // FD partition, once opened, is the image shown).
    bool listsSubdirectory() const { return !m_folders.empty() && !m_folders.back().partition; }
    const DirRows& directoryRows() const { return m_directoryRows; }
    const DirRows& sortRows() const { return m_sortRows; }
    // The directory listed (the image's, or the sub-directory opened in it), as values, and the
    // rows the list shows now (each names its entry there; a ".." row none).
    const ImageListing& listing() const { return m_listing; }
    // The path of the image open now; empty when none is.
    const std::string& imagePath() const { return m_strImagePath; }
    const DirRows& listRows() const { return m_bSortedRowsShown ? m_sortRows : m_directoryRows; }
    int firstAddress() const { return m_nFirstAddress; }
    int lastAddress() const { return m_nLastAddress; }

  private:
    bool OpenImage(const std::string& path);
    // The title and status after an open that was refused, the image before it released.
    void ShowRefusedOpen(const std::string& path);
    // Opens an image file, or a member of a host archive ("game.zip/game.d64").
    OpenResult OpenListedImage(const std::string& path);
    // The reader of images: the caller's, or the window's own.
    const platform::ImageReader& imageFiles() const {
        return options_.images ? *options_.images : *m_imageFiles;
    }
    void LoadRecentImages();
    void LoadCharacterSettings();
    void SaveCharacterSettings();
    // Shows the disk name, the list and the text views again after a change of characters.
    void ShowCharactersAgain();
    // The disk name and a row's file name as the window shows them.
    std::string ShownDiskName() const;
    std::string ShownFileName(const DirRow& row) const;
    void SaveRecentImages();
    bool ReadDirectory();
    // Lists `dir` as the directory shown: header fields, rows, and a ".." row first inside a
    // sub-directory. Returns dir.ok.
    bool ListDirectory(disk::Directory dir);
    // Opens the sub-directory of the selected row, or goes back from its ".." row; false for
    // any other row.
    bool OpenSelectedFolder();
    // The directory entry the list shows at `row`; null for a ".." row or none.
    const disk::DirectoryEntry* EntryAtRow(int row) const;
    void OnFileListSelectionChange();
    void RefillList(const DirRows& table, int n);

    // `enteredAddress` is the start address the user entered for the disassembly, 0 for none.
    void ShowSelectedFile(int enteredAddress = 0);
    // Reads the selected entry's file into m_fileData: from its chain of blocks, a container,
    // or a GEOS file's records. Nothing when a message page was shown instead.
    struct SelectedFile {
        int length = 0;
        bool swappedPetscii = false;  // a GEOS file: names in the swapped character set
    };
    std::optional<SelectedFile> ReadSelectedFile(const disk::DirectoryEntry& entry,
                                                 const ListedEntry& listed);
    // The GEOS part of ReadSelectedFile: the info page, a document's text, a text file's
    // records. True when the file was shown; false when it goes on as an ordinary file (a
    // sequential System file or Application data that is no document), in GEOS text.
    bool ShowGeosFile(const disk::DirectoryEntry& entry, const ListedEntry& listed);
    // Picks the view for a file from its load address and whether it was shown as a Turbo
    // Macro Pro source, and the status line that goes with it.
    void ChooseView(int loadAddress, bool tmpSourceShown);
    // The page of a row that is a partition or a sub-directory's "..": no file to view.
    void ShowFolderPage(const std::string& message);
    void ShowChosenView();
    // Renders the view the window is about to show, unless the window is never looked at.
    void RenderShownView(ViewMode view) {
        if (!options_.viewsUnseen)
            RenderView(view);
    }
    // The start-address box and the range an entered address is checked against.
    void SetDisassemblyAddresses(int start, int count, bool noLoadAddress, int enteredAddress);
    bool ShowBasicListing(int count);  // true when the bytes are not a BASIC program
    void ShowVisionBasicListing(const std::string& fileName, int count);
    // The Turbo Macro Pro step of the text views; true when the PETSCII view got the tool's
    // text (or nothing at all), false when the plain PETSCII text is to be shown.
    bool ConvertTurboMacroProSource(int count, bool noLoadAddress);
    // The tmpview on PATH run on the work file `prgPath`, its output written to `txtPath`; that
    // output, or nothing when it did not run to its end.
    std::optional<std::string> RunTmpView(const std::string& prgPath, const std::string& txtPath);

    // The instructions page, naming this system's converter.
    std::string Instructions() const;
    void ShowHtmlPage(const std::string& page, bool instructions);
    // Writes the listing's page as any other page, then hands the listing to the window.
    void ShowListing(platform::StyledListing listing);
    void ShowMessagePage(const std::string& message, bool clear);
    void ShowInstructions();
    // The instructions page again, from its file or from memory as at start-up.
    void ShowInstructionsAgain();
    void DeleteTempFiles();
    // Enables the Save items while a row is shown.
    void UpdateSaveItems();
    // Whether the selected row's file has bytes to save.
    bool SelectedFileHasData() const;
    // Asks where to save `bytes`, starting at `name` in the last folder saved to, and writes
    // them there; a failure is shown with its reason.
    void SaveAs(const char* title, const char* filter, const std::string& name,
                std::string_view bytes);
    // Pushes the exchanged members to their controls.
    void UpdateData();

    platform::Window& window_;
    platform::Files& files_;
    platform::ProcessRunner& processes_;
    const DialogOptions options_;

    std::string m_strInstructionsPath;
    // The folder of the image opened or dropped last in this run, where File > Open starts;
    // empty before the first.
    std::string m_strImageFolder;
    // The folder saved to last; empty before the first save.
    std::string m_strSaveFolder;
    // The page the browser shows for the selected file.
    std::string m_strShownPage;
    std::string m_strImagePath;
    std::string m_strDiskName;
    std::string m_strDosType;
    std::string m_strDiskId;
    std::string m_strStatus;
    // The selected file's block count that disagrees with its chain; empty when none.
    std::string m_strFileWarning;
    std::string m_strDataFolder;
    std::vector<std::string> m_recentImages;  // newest first, kept in the data folder
    // Held by pointer so that this header, which the front ends include, names no disk header.
    std::unique_ptr<disk::DiskImage> m_image;
    std::unique_ptr<platform::ImageReader> m_imageFiles;  // files and archive members
    std::unique_ptr<disk::FileData> m_fileData;
    std::unique_ptr<disk::Directory> m_directory;  // the directory listed
    // The sub-directories and partitions opened from the image's directory down to the one
    // listed, each with its entry's place in the directory that holds it; empty while the
    // image's is listed.
    struct OpenedFolder {
        int firstTrack = 0;  // a 1581 sub-directory's tracks
        int lastTrack = 0;
        bool native = false;  // a native partition's sub-directory: its header block
        int headerTrack = 0;
        int headerSector = 0;
        // A CMD FD partition: opened as the image shown, the image it lies in kept in
        // m_parentImages until it is left.
        bool partition = false;
        int entry = 0;
    };
    std::vector<OpenedFolder> m_folders;
    std::vector<std::unique_ptr<disk::DiskImage>> m_parentImages;
    // The directory of the folder opened last, or the image's own.
    disk::Directory ReadOpenedFolder() const;
    int m_nBlocksFree = 0;
    ViewMode m_nViewMode = ViewBasic;
    int m_nLoadAddress = 0;
    int m_nFirstAddress = 0;
    int m_nLastAddress = 0;
    ViewMode m_nShownView = ViewBasic;
    int m_nLastSelection = 0;
    bool m_bEpyxBasic = false;
    bool m_bCommodoreChars = false;
    bool m_bLowerUpperSet = false;

    // Rows in directory order, and the copy that sorting reorders.
    DirRows m_directoryRows;
    DirRows m_sortRows;
    bool m_bSortedRowsShown = false;
    int m_nSortColumn = -1;  // the header clicked last: the order of m_sortRows
    ImageListing m_listing;
    // A tmpview on PATH, looked for at the first Turbo Macro Pro source; empty when there is
    // none and the sources are decoded in process.
    std::optional<std::string> m_strTmpViewPath;

    // The selected file's views that are still to be rendered, and what they are made of: the
    // bytes of m_fileData given by `count` and `noLoadAddress`.
    struct PendingViews {
        unsigned views = 0;  // one bit per ViewMode
        int start = 0;       // the address of the first byte
        int count = 0;
        bool noLoadAddress = false;
        bool swappedPetscii = false;
        int enteredAddress = 0;        // where the disassembly begins, 0 for its first byte
        bool documentText = false;     // the PETSCII view shows m_strDocumentText instead
        bool documentPicture = false;  // the picture view shows m_picture, a GEOS document's
    };
    PendingViews m_pending;
    // The plain text of the selected GEOS document (GeoWrite, text scrap).
    std::string m_strDocumentText;
    // The text views (bits as in `views`) that show the selected file's bytes, to be drawn again
    // when the characters change.
    unsigned m_fileTextViews = 0;
    // The selected file's picture, recognised when it was selected or drawn for the picture
    // view, and its raw PETSCII name, whose name hints some picture formats use.
    std::unique_ptr<render::IndexedPicture> m_picture;
    std::string m_pictureName;
};

// The start-up text of the PETSCII view: what converts Turbo Macro Pro sources on this system,
// the tmpview found on PATH (its path) or, when that is empty, the decoder built in.
std::string ConverterNote(const std::string& tmpViewPath);

}  // namespace varnello::viewer
