// The main dialog's state and operations: opening an image, listing its directory, rendering
// the selected file into the five views, sorting the list, the start-address entry, the menu
// commands and shutdown. It reaches the screen only through platform::Window and the system
// through platform::Files and platform::ProcessRunner, so the command-line tool and the tests
// drive the whole program without a display.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "disk/disk_image.h"
#include "disk/file_chain.h"
#include "platform/files.h"
#include "platform/image_reader.h"
#include "platform/process.h"
#include "platform/window.h"
#include "viewer/dir_rows.h"
#include "viewer/image_listing.h"
#include "viewer/resource_ids.h"

namespace varnello::viewer {

struct DialogOptions {
    // Pages go to the window from memory instead of through files of the data folder (the
    // command-line tool). The data folder is still used for the TMPview work files.
    bool pagesInMemory = false;
    // Used instead of LocalAppDataFolder()/Varnello when not empty.
    std::string dataFolder;
    // Folder of the program, where our own varnello-tmpview is looked for when no tmpview is
    // on PATH; empty for none.
    std::string programFolder;
    // A converter that runs longer has hung: its file counts as not converted.
    std::chrono::milliseconds tmpViewTimeLimit{10000};
    // Where image files are read from; the file system when null.
    const platform::ImageReader* images = nullptr;
};

class CMyVarnelloDlg {
  public:
    CMyVarnelloDlg(platform::Window& window, platform::Files& files,
                   platform::ProcessRunner& processes, DialogOptions options = {});

    // Start-up: initial values, the TMPview test and the instructions page.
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
    void OnEpyxBasic();

    // Menu commands, dropped files, the system menu and the window's close request.
    void OnFileNew();
    void OnFileOpen();
    void OnFileClose();
    void OnFileExit();
    void OnHelpAbout();
    void OnDropFiles(const std::vector<std::string>& paths);
    // The About item of the system menu; false for the commands the window handles itself.
    bool OnSysCommand(int command);
    void OnClose();

    // The views a selection renders, one bit per ViewMode. The window can show any view at
    // once and wants them all; the command-line tool prints one. The BASIC listing is made in
    // every case, since it sets the status line.
    void SetRenderedViews(unsigned views) { m_nRenderedViews = views; }

    // What the dialog holds, for the command-line tool and the tests.
    const std::string& diskName() const { return m_strDiskName; }
    const std::string& diskId() const { return m_strDiskId; }
    const std::string& dosType() const { return m_strDosType; }
    const std::string& status() const { return m_strStatus; }
    int blocksFree() const { return m_nBlocksFree; }
    ViewMode viewMode() const { return m_nViewMode; }
    ViewMode shownView() const { return m_nShownView; }
    int lastSelection() const { return m_nLastSelection; }
    bool epyxBasic() const { return m_bEpyxBasic; }
    bool tmpViewFound() const { return m_bTmpViewFound; }
    const std::string& dataFolder() const { return m_strDataFolder; }
    const std::string& instructionsPath() const { return m_strInstructionsPath; }
    const disk::DiskImage& image() const { return m_image; }
    const disk::FileData& fileData() const { return m_fileData; }
    const DirRows& directoryRows() const { return m_directoryRows; }
    const DirRows& sortRows() const { return m_sortRows; }
    // The directory of the image opened last, as values, and the rows the list shows now
    // (each names its entry there).
    const ImageListing& listing() const { return m_listing; }
    const DirRows& listRows() const { return m_bSortedRowsShown ? m_sortRows : m_directoryRows; }
    int firstAddress() const { return m_nFirstAddress; }
    int lastAddress() const { return m_nLastAddress; }

  private:
    bool OpenImage(const std::string& path);
    bool ReadDirectory();
    void OnFileListSelectionChange();
    void RefillList(const DirRows& table, int n);

    void ShowSelectedFile();
    // Picks the view for a file from its load address, and the status line that goes with it.
    void ChooseView(int loadAddress);
    void ShowChosenView();
    void ShowGeosRecords(int length);
    void ShowHexDump(int start, int count, bool noLoadAddress);
    void ShowDisassembly(int start, int count, bool noLoadAddress);
    void ShowTextViews(int count, bool noLoadAddress);
    bool ShowBasicListing(int count);  // true when the bytes are not a BASIC program
    void ShowVisionBasicListing(const std::string& fileName, int count);
    // The Turbo Macro Pro step of the text views; true when the PETSCII view got the tool's
    // text (or nothing at all), false when the plain PETSCII text is to be shown.
    bool ConvertTurboMacroProSource(int count, bool noLoadAddress);

    void ShowHtmlPage(const std::string& page, bool instructions);
    // Writes the listing's page as any other page, then hands the listing to the window.
    void ShowListing(platform::StyledListing listing);
    void ShowMessagePage(const std::string& message, bool clear);
    void ShowInstructions();
    void FindTmpView();
    void DeleteTempFiles();
    // Pushes the exchanged members to their controls.
    void UpdateData();

    bool Renders(ViewMode view) const { return (m_nRenderedViews >> view) & 1; }

    platform::Window& window_;
    platform::Files& files_;
    platform::ProcessRunner& processes_;
    const DialogOptions options_;

    std::string m_strInstructionsPath;
    std::string m_strDiskName;
    std::string m_strDosType;
    std::string m_strDiskId;
    std::string m_strStatus;
    std::string m_strDataFolder;
    disk::DiskImage m_image;
    disk::FileData m_fileData;
    bool m_bSwappedPetscii = false;
    bool m_bTmpSourceShown = false;
    bool m_bTmpViewFound = false;
    int m_nBlocksFree = 0;
    ViewMode m_nViewMode = ViewBasic;
    int m_nLoadAddress = 0;
    int m_nEnteredAddress = 0;
    int m_nFirstAddress = 0;
    int m_nLastAddress = 0;
    ViewMode m_nShownView = ViewBasic;
    int m_nLastSelection = 0;
    bool m_bEpyxBasic = false;

    // Rows in directory order, and the copy that sorting reorders.
    DirRows m_directoryRows;
    DirRows m_sortRows;
    bool m_bSortedRowsShown = false;
    ImageListing m_listing;
    // The tool that converts Turbo Macro Pro sources, when one was found at start-up.
    std::string m_strTmpViewPath;
    unsigned m_nRenderedViews = kAllViews;
};

}  // namespace varnello::viewer
