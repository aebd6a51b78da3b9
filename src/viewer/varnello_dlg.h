// The main dialog's state and operations: opening an image, listing its directory, and
// rendering the selected file into the five views. It reaches the screen only through
// platform::Window, so the command-line tool and the tests drive it with a window in memory.
#pragma once

#include <string>
#include <vector>

#include "disk/dir_entry.h"
#include "disk/disk_image.h"
#include "disk/file_chain.h"
#include "platform/window.h"
#include "viewer/resource_ids.h"

namespace varnello::viewer {

enum class OpenResult {
    Opened,
    Refused,          // not an image, or the user said No; nothing is loaded
    DirectoryFailed,  // the rows read so far are listed, the image is released
};

class CMyVarnelloDlg {
  public:
    explicit CMyVarnelloDlg(platform::Window& window);

    // Sets the values the dialog has once its window exists and shows the initial state.
    void OnInitDialog();

    // Opens an image and lists its directory (File New, File Open, a dropped file).
    OpenResult OpenImageFile(const std::string& path);
    bool OpenImage(const std::string& path);
    bool ReadDirectory();

    // The list's selection changed (a click, or a change of the selected item).
    void OnFileListClick() { OnFileListSelectionChange(); }
    void OnFileListItemChanged() { OnFileListSelectionChange(); }
    void ShowSelectedFile();
    void OnViewButton(int id);

    void ShowMessagePage(const std::string& message, bool clear);
    void ShowHtmlPage(std::string page);
    // Pushes the exchanged members to their controls.
    void UpdateData();

    // Renderers of the selected file's views.
    void ShowHexDump(int start, int count, bool noLoadAddress);
    void ShowDisassembly(int start, int count, bool noLoadAddress);
    void ShowTextViews(int count, bool noLoadAddress);
    // Fills the PETSCII view with a converted Turbo Macro Pro source; false when it did not.
    bool ShowTurboMacroProSource(int count, bool noLoadAddress);
    bool ShowBasicListing(int count);  // true when the bytes are not a BASIC program
    void ShowVisionBasicListing(const std::string& fileName, int count);

    // Members exchanged with the controls.
    std::string m_strDiskName;
    std::string m_strDosType;
    std::string m_strDiskId;
    std::string m_strStatus;
    int m_nBlocksFree = 0;
    ViewMode m_nViewMode = ViewBasic;

    disk::DiskImage m_image;
    disk::FileData m_fileData;
    // Rows in directory order, and the copy that sorting reorders.
    std::vector<disk::DirEntry> m_directoryRows;
    std::vector<disk::DirEntry> m_sortRows;

    bool m_bSwappedPetscii = false;
    bool m_bTmpSourceShown = false;
    bool m_bEpyxBasic = false;
    int m_nLoadAddress = 0;
    int m_nEnteredAddress = 0;
    int m_nFirstAddress = 0;
    int m_nLastAddress = 0;
    ViewMode m_nShownView = ViewBasic;
    int m_nLastSelection = 0;

    // The views a selection renders, one bit per ViewMode. The window can show any view at
    // once and wants them all; the command-line tool prints one. The BASIC listing is made in
    // every case, since it sets the status line.
    unsigned m_nRenderedViews = kAllViews;

  private:
    bool Renders(ViewMode view) const { return (m_nRenderedViews >> view) & 1; }
    void OnFileListSelectionChange();
    disk::DirEntry SelectedRow(int mark) const;
    // Picks the view for a file from its load address, and the status line that goes with it.
    void ChooseView(int loadAddress);
    void ShowChosenView();
    void ShowGeosRecords(int length);

    platform::Window& window_;
};

}  // namespace varnello::viewer
