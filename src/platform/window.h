// The main window as the viewer sees it: controls addressed by their numeric ids. The desktop
// shell implements it with Qt widgets; MemoryWindow keeps everything in memory for the
// command-line tool and the tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/rgb_picture.h"
#include "platform/styled_listing.h"

namespace varnello::platform {

class Window : public MessageBoxHost {
  public:
    virtual void SetWindowTitle(const std::string& title) = 0;

    // Static texts, edit controls and the start-address box. Views can hold megabytes of
    // text, so the text is taken by value and may be moved in.
    virtual void SetControlText(int id, std::string text) = 0;
    virtual std::string ControlText(int id) const = 0;
    virtual void ShowControl(int id, bool visible) = 0;
    virtual void EnableControl(int id, bool enabled) = 0;
    // Checks radio button `checkedId` of the group firstId..lastId and clears the others.
    virtual void CheckRadioButton(int firstId, int lastId, int checkedId) = 0;

    // Menu items, by command id.
    virtual void CheckMenuItem(int commandId, bool checked) = 0;
    virtual void EnableMenuItem(int commandId, bool enabled) = 0;

    // The browser control. Navigate loads the page file at `path` again every time, even when
    // the path is the one shown; ShowPage shows a page held in memory.
    virtual void Navigate(const std::string& path) = 0;
    virtual void ShowPage(std::string html) = 0;
    // A listing, whose page was handed over by Navigate or ShowPage just before: the window may
    // paint the listing itself in place of that page.
    virtual void ShowListing(StyledListing listing) = 0;
    // The picture view's picture; an empty picture clears it.
    virtual void ShowPicture(RgbPicture picture) = 0;

    // The directory list.
    virtual void ListDeleteAllItems() = 0;
    virtual void ListInsertItem(int index, const std::string& text) = 0;
    virtual void ListSetItemText(int index, int column, const std::string& text) = 0;
    virtual std::string ListItemText(int index, int column) const = 0;
    virtual int ListItemCount() const = 0;
    virtual int ListSelectionMark() const = 0;  // -1 when no row is selected
    virtual void ListSetSelectionMark(int index) = 0;
    // Marks the column whose header the rows are sorted by, ascending; -1 when they stand in
    // directory order. Deleting every row clears the mark.
    virtual void ListShowSortColumn(int column) = 0;

    // Modal dialogs. The open-file dialog takes a filter of "Description|patterns|...||" pairs
    // (patterns separated by ';') and returns the chosen path, or nothing when cancelled. It
    // starts in `folder`, or in the user's home folder when that is empty or missing.
    virtual std::optional<std::string> OpenFileDialog(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& folder) = 0;
    // The save-file dialog: same filter; starts at `defaultPath` (a folder and a file name) and
    // asks before replacing a file. The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> SaveFileDialog(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& defaultPath) = 0;
    virtual void ShowAboutDialog() = 0;
    virtual void ShowRenameDialog() = 0;

    // File > Recent Images: the images and folders to offer, newest first; none disables it.
    virtual void SetRecentImages(const std::vector<std::string>& paths) = 0;
    // Shows a folder as a collection, as File > Open Folder does.
    virtual void OpenCollection(const std::string& folder) = 0;

    // Ends the main dialog, and with it the program, with `result` (kIdOk or kIdCancel).
    virtual void EndDialog(int result) = 0;
};

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

}  // namespace varnello::platform
