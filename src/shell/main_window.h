// The main window: every control of the main dialog as a Qt widget. It shows what the dialog
// tells it through platform::Window and hands every user event to the dialog; it decides
// nothing itself.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <functional>
#include <map>
#include <memory>

#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "platform/window.h"
#include "viewer/block_map.h"
#include "viewer/varnello_dlg.h"

class QAction;
class QBoxLayout;
class QButtonGroup;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QTemporaryDir;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableWidget;

namespace varnello::shell {

class BlockMapWindow;
class CheckReportWindow;
class CExplorer1;
class FindBar;
class CollectionPane;
class SearchKindSwitch;
class LineView;
class PictureView;
class WrappingRow;

class MainWindow : public QMainWindow, public platform::Window {
    Q_OBJECT

  public:
    explicit MainWindow(viewer::DialogOptions options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the dialog's start-up; call once the window is constructed.
    void Start();

    viewer::CMyVarnelloDlg& dialog() { return *dialog_; }

    // Opens the first of `paths` as a dropped file would (also `varnello IMAGE`).
    void OpenDroppedFiles(const std::vector<std::string>& paths);
    // Shows the collection pane with the tree of `folder` (File > Open Folder, a dropped folder).
    void OpenFolder(const QString& folder);
    // The search box's Enter: searches the collection, or the open image when there is none.
    void Search();
    CollectionPane* collectionPane() const { return pane_; }
    SearchKindSwitch* searchKind() const { return searchKind_; }

    // Runs instead of exec() for every modal dialog and message box when set: it gets the
    // dialog, answers it (a button click, done(), accept()) and returns. Tests answer with it.
    std::function<void(QDialog&)> modalHook;
    // Runs instead of QDrag::exec for a row dragged out of the list when set: it gets the
    // drag's data. Tests look at it with it.
    std::function<void(const QMimeData&)> dragHook;
    // Runs instead of QMenu::exec for the list's context menu when set: it gets the menu and
    // triggers an item or none. Tests choose with it.
    std::function<void(QMenu&)> menuHook;

    // The part of the screen the window may open in; the screen's available area when unset.
    // Read by Start().
    std::optional<QRect> availableArea;
    // The window keeps its size, place, dividers and list columns in the data folder between
    // runs: read by Start(), written when the window closes. The application sets it.
    bool keepsSettings = false;

    // Address of the contact link in the About box; empty hides it.
    QString contactEmail;

    // The widget of a control id, or nullptr.
    QWidget* control(int id) const;
    QTableWidget* list() const { return list_; }
    CExplorer1* explorer() const { return explorer_; }
    LineView* textView(int id) const;
    FindBar* findBar() const { return findBar_; }
    // View > Block Map's window; null until first shown.
    BlockMapWindow* blockMap() const { return blockMap_; }
    // Image > Check Disk's window; null until first shown.
    CheckReportWindow* checkReport() const { return checkReport_; }
    QAction* menuAction(int commandId) const;
    // The result EndDialog ended the window with, or nothing while it runs.
    std::optional<int> endResult() const { return endResult_; }

    // platform::Window
    platform::MessageBoxAnswer MessageBox(const std::string& text,
                                          platform::MessageBoxKind kind) override;
    void SetWindowTitle(const std::string& title) override;
    void SetControlText(int id, std::string text) override;
    std::string ControlText(int id) const override;
    void ShowControl(int id, bool visible) override;
    void EnableControl(int id, bool enabled) override;
    void CheckRadioButton(int firstId, int lastId, int checkedId) override;
    void CheckMenuItem(int commandId, bool checked) override;
    void EnableMenuItem(int commandId, bool enabled) override;
    void Navigate(const std::string& path) override;
    void ShowPage(std::string html) override;
    void ShowListing(platform::StyledListing listing) override;
    void ShowPicture(platform::RgbPicture picture) override;
    void ListDeleteAllItems() override;
    void ListInsertItem(int index, const std::string& text) override;
    void ListSetItemText(int index, int column, const std::string& text) override;
    std::string ListItemText(int index, int column) const override;
    int ListItemCount() const override;
    int ListSelectionMark() const override;
    void ListSetSelectionMark(int index) override;
    void ListShowSortColumn(int column) override;
    std::optional<std::string> OpenFileDialog(const std::string& title, const std::string& filter,
                                              const std::string& folder) override;
    std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& filter,
                                              const std::string& defaultPath) override;
    void ShowAboutDialog() override;
    void ShowRenameDialog() override;
    void SetRecentImages(const std::vector<std::string>& paths) override;
    void OpenCollection(const std::string& folder) override;
    void EndDialog(int result) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildControls();
    void BuildLayout();
    void LayOutColumns(QBoxLayout* header, WrappingRow* buttons, QBoxLayout* statusRow,
                       QBoxLayout* searchRow);
    void BuildMenus();
    // Names the controls whose captions do not say what they are, for screen readers.
    void NameForAssistiveTools();
    void ApplyFonts();
    // View > Commodore Characters: the names and text views in a font that draws every
    // character of the machine, or the usual fonts.
    void UseCommodoreFont(bool on);
    void ConnectEvents();
    void RevealPane();
    void GiveBackPaneWidth();
    QRect AvailableArea() const;
    QMargins FrameMargins() const;
    // window_settings.cpp
    QString SettingsFile() const;
    void RestoreSettings();
    void SaveSettings() const;
    int RunModal(QDialog& dialog);
    // The view in sight: a line view, the browser view's page, or nullptr.
    QWidget* ShownView() const;
    // Writes the row's file into a folder of its own under the drag folder and drags it out.
    void DragRowOut(int row);
    void ShowBlockMap();
    // window_check_disk.cpp: Image > Check Disk, and where a line of its report leads.
    void BuildImageMenu();
    void ShowCheckReport();
    void ChooseFinding(int index);
    // Hands the report's blocks to the block map, `chosen` among them; none while it is closed.
    void PassReportedBlocks(std::optional<viewer::TrackSectorAt> chosen);
    // find_same_file.cpp: the list's context menu, and finding its file in the collection.
    void ShowFileListMenu();
    void FindSameFile();
    // Redraws the block map, once the event at hand is handled, when it is shown.
    void RefreshBlockMapSoon();
    // The list refills itself for the dialog; its signals must not reach the dialog meanwhile.
    bool ListSignalsBlocked() const { return listUpdates_ > 0; }

    platform::PosixFiles files_;
    platform::PosixProcessRunner processes_;
    std::unique_ptr<viewer::CMyVarnelloDlg> dialog_;

    std::map<int, QWidget*> controls_;
    std::map<int, QAction*> actions_;
    QMenu* recentMenu_ = nullptr;  // File > Recent Images
    QLabel* diskName_ = nullptr;
    QLabel* diskId_ = nullptr;
    QLabel* dosType_ = nullptr;
    QLabel* blocksFree_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* startAddress_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* revert_ = nullptr;
    QButtonGroup* viewButtons_ = nullptr;
    QTableWidget* list_ = nullptr;
    CExplorer1* explorer_ = nullptr;
    std::map<int, LineView*> textViews_;
    PictureView* picture_ = nullptr;
    QWidget* viewArea_ = nullptr;
    FindBar* findBar_ = nullptr;
    BlockMapWindow* blockMap_ = nullptr;
    CheckReportWindow* checkReport_ = nullptr;
    bool blockMapDue_ = false;

    // The files dragged out, written before each drag; removed when the window closes.
    std::unique_ptr<QTemporaryDir> dragFolder_;
    int drags_ = 0;
    QWidget* dialogArea_ = nullptr;  // the design's controls, right of the collection pane
    CollectionPane* pane_ = nullptr;
    QSplitter* paneSplitter_ = nullptr;  // the collection pane | the dialog
    QSplitter* listSplitter_ = nullptr;  // the list's column | the views' column
    // Whether the search box searches names or contents.
    SearchKindSwitch* searchKind_ = nullptr;
    WrappingRow* viewButtonRow_ = nullptr;
    int paneWidth_ = 0;  // the pane's width when it opens again; 0: its hint
    int grownBy_ = 0;    // what opening the pane added to the window's width

    int listUpdates_ = 0;
    bool commodoreFont_ = false;
    bool insideCloseEvent_ = false;
    std::optional<int> endResult_;
};

}  // namespace varnello::shell
