// Start-up, opening images, the directory list and the menu commands.
#include "viewer/varnello_dlg.h"

#include <algorithm>
#include <filesystem>

#include "disk/directory.h"
#include "disk/file_chain.h"
#include "disk/image_format.h"
#include "disk/open_image.h"
#include "platform/path.h"
#include "platform/text.h"
#include "render/picture.h"
#include "viewer/archive_images.h"
#include "viewer/collection_search.h"
#include "viewer/image_open.h"
#include "viewer/instructions_page.h"
#include "viewer/list_sort.h"

namespace varnello::viewer {

namespace {

constexpr const char* kOpenFileTitle = "Select file";
// Every image and container read, from the registry: the description names each format by its
// first extension (PC64 files, which come in families of a hundred extensions each, as *.p00),
// or its first name prefix.
std::string OpenFileFilter() {
    // Builds the three parts of the filter from the two registries, so a format or archive type
    // added there appears in the dialog without a change here. `names` goes into the description
    // the user reads, `patterns` into the matching the dialog does.
    std::string names;
    std::string patterns;
    for (const disk::FormatInfo& format : disk::Formats()) {
        // A format named by a prefix (Zipcode's parts) by its first prefix.
        std::string name = format.extensions.empty()
                               ? std::string(format.namePrefixes.front()) + "*"
                               : "*." + std::string(format.extensions.front());
        // A '#' in an extension marks a place for a digit, so "p##" is shown as "*.p00".
        std::replace(name.begin(), name.end(), '#', '0');
        // The separator goes in only when something precedes it: "*.d64", then "*.d64;*.g64". The
        // dialog gets no empty pattern that way.
        names += (names.empty() ? "" : ";") + name;
        patterns += (patterns.empty() ? "" : ";") + std::string(format.dialogPattern);
    }
    std::string archives;
    for (const std::string_view extension : platform::ArchiveExtensions()) {
        archives += (archives.empty() ? "*." : ";*.") + std::string(extension);
    }
    // A filter is pairs of description and pattern parted by '|', with "||" at the end. The first
    // pair is the image formats, the second the archives.
    return "Commodore files (" + names + ")|" + patterns + "|Archives (" + archives + ")|" +
           archives + "|All files, (*.*)|*.*||";
}

// The absolute folder that holds `path`, or empty when it cannot be told.
std::string ImageFolder(const std::string& path) {
    // The overload with an error code reports a failure through `error` instead of throwing, and a
    // failure then becomes the empty folder.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalising works on the text alone: "/disks/a/../b/x.d64" gives "/disks/b", with no link on
    // disk followed.
    return error ? std::string() : absolute.parent_path().lexically_normal().string();
}

// The file a path names on disk: the archive that holds a member, or the path itself.
std::string ContainingFile(const std::string& path) {
    const auto split = SplitArchiveName(path);
    return split ? split->first : path;
}

// The outcomes of opening an image, as message boxes of the window.
class WindowEvents : public ImageEvents {
  public:
    explicit WindowEvents(platform::Window& window) : window_(window) {}

    // True only for a Yes. An event shown with just an OK button therefore answers false, as does
    // any other way of closing the box.
    bool Report(const ImageEvent& event) override {
        const WindowMessage message = WindowMessageFor(event);
        return window_.MessageBox(message.text, message.kind) == platform::MessageBoxAnswer::Yes;
    }

  private:
    platform::Window& window_;
};

}  // namespace

std::string ConverterNote(const std::string& tmpViewPath) {
    return tmpViewPath.empty()
               ? "Turbo Macro Pro sources are converted by the built-in decoder (no tmpview on "
                 "PATH)."
               : "Turbo Macro Pro sources are converted by " + tmpViewPath + " (tmpview on PATH).";
}

// The image, file data and directory are made empty here rather than left null, because the
// methods dereference these pointers without a test. The window, files and process runner are held
// by reference and must outlive the dialog.
CMyVarnelloDlg::CMyVarnelloDlg(platform::Window& window, platform::Files& files,
                               platform::ProcessRunner& processes, DialogOptions options)
    : window_(window),
      files_(files),
      processes_(processes),
      options_(std::move(options)),
      m_image(std::make_unique<disk::DiskImage>()),
      m_imageFiles(std::make_unique<ImageFiles>()),
      m_fileData(std::make_unique<disk::FileData>()),
      m_directory(std::make_unique<disk::Directory>()) {}

// Defined here and not in the header, which only declares the disk and picture types: a unique_ptr
// needs the complete type to delete what it holds.
CMyVarnelloDlg::~CMyVarnelloDlg() = default;

void CMyVarnelloDlg::OnInitDialog() {
    window_.SetWindowTitle("Varnello");
    for (int view = ViewBasic; view < kViewCount; ++view) {
        window_.ShowControl(kViewControl[view], view == ViewBasic);
    }
    window_.EnableControl(IDC_START_ADDRESS, false);
    window_.EnableControl(IDC_SEARCH, false);
    window_.EnableMenuItem(ID_IMAGE_CHECK_DISK, false);
    UpdateData();

    m_nShownView = ViewBasic;
    // The member starts at 0, which is a real row. Without -1 here, selecting row 0 first would
    // look like no change to OnFileListSelectionChange and its file would not be shown.
    m_nLastSelection = -1;
    m_bEpyxBasic = false;
    window_.SetControlText(IDC_SEARCH, std::string(kSearchCue));
    window_.SetControlText(IDC_START_ADDRESS, "0");
    // A one-byte placeholder, released by the first open like any image.
    m_image->bytes.assign(1, 0);
    m_image->size = 1;
    m_image->loaded = true;
    // Turbo Macro Pro sources are always converted: by a tmpview on PATH, else in process. The
    // PETSCII view names which one until a file replaces its text; nobody reads it when the
    // views are unseen, so PATH is then searched only at the first source.
    if (!options_.viewsUnseen) {
        // Once this holds a value, even an empty string for "none found",
        // ConvertTurboMacroProSource does not search PATH again.
        m_strTmpViewPath = processes_.FindOnPath("tmpview");
        window_.SetControlText(IDC_PETSCII_TEXT, ConverterNote(*m_strTmpViewPath));
    }
    ShowInstructions();
    LoadRecentImages();
    UpdateSaveItems();
    LoadCharacterSettings();
}

std::string CMyVarnelloDlg::status() const {
    // The two parts are joined only when both exist: status "A" and warning "B" give "A; B", and
    // either one alone appears without the separator.
    if (m_strFileWarning.empty())
        return m_strStatus;
    return m_strStatus.empty() ? m_strFileWarning : m_strStatus + "; " + m_strFileWarning;
}

// Data goes one way, from members to controls, so a caller sets its members first and calls this
// last. The status goes through status(), which adds the file warning.
void CMyVarnelloDlg::UpdateData() {
    window_.SetControlText(IDC_STATUS, status());
    window_.SetControlText(IDC_DISK_NAME, ShownDiskName());
    window_.SetControlText(IDC_BLOCKS_FREE, std::to_string(m_nBlocksFree));
    window_.SetControlText(IDC_DOS_TYPE, m_strDosType);
    window_.SetControlText(IDC_DISK_ID, m_strDiskId);
    window_.CheckRadioButton(IDC_VIEW_BASIC, IDC_VIEW_PICTURE, kViewButton[m_nViewMode]);
}

OpenResult CMyVarnelloDlg::OpenImageFile(const std::string& path) {
    // A host archive opens as the one image it holds, or as a collection of several.
    const PathImages found = ImagesAt(path, imageFiles());
    // Several images go to the window as a collection. The result is Refused because this dialog
    // opened nothing: its own image and list stay as they were.
    if (found.images.size() > 1) {
        m_strImageFolder = ImageFolder(path);
        RememberRecent(path);
        window_.OpenCollection(path);
        return OpenResult::Refused;
    }
    if (found.images.empty()) {
        // Taking the first problem relies on ImagesAt giving at least one whenever it gives no
        // image. The answer to the message is not needed.
        WindowEvents(window_).Report(found.problems.front());
        return OpenResult::Refused;
    }
    return OpenListedImage(found.images.front());
}

OpenResult CMyVarnelloDlg::OpenListedImage(const std::string& path) {
    // For an archive member such as "game.zip/game.d64" this is the folder that holds game.zip. It
    // is set before the open, so File > Open starts there even after a refusal.
    m_strImageFolder = ImageFolder(ContainingFile(path));
    // The search box searches the image that is open.
    m_strImagePath.clear();
    window_.EnableControl(IDC_SEARCH, false);
    window_.EnableMenuItem(ID_IMAGE_CHECK_DISK, false);
    if (!OpenImage(path)) {
        ShowRefusedOpen(path);
        return OpenResult::Refused;
    }
    // Remembered as soon as the image itself has loaded, so an image whose directory then fails is
    // still in the recent list.
    RememberRecent(path);
    const bool listed = ReadDirectory();
    // Two separate conditions: ReadDirectory tells whether the listing succeeded, and the flag
    // tells of a directory that could not be read. The path, search box and disk check come back
    // only when both are good.
    if (listed && !m_directory->directoryUnreadable) {
        m_strImagePath = path;
        window_.EnableControl(IDC_SEARCH, true);
        window_.EnableMenuItem(ID_IMAGE_CHECK_DISK, true);
        return OpenResult::Opened;
    }
    // The message takes the size and format from m_image, so it must come before the Release
    // below.
    WindowEvents(window_).Report(
        MakeEvent(listed ? ImageOutcome::DirectoryUnreadable : ImageOutcome::DirectoryBroken, path,
                  m_image->size, m_image->format));
    m_image->Release();
    return OpenResult::DirectoryFailed;
}

bool CMyVarnelloDlg::OpenImage(const std::string& path) {
    // Reset before UpdateSaveItems, which reads it: with no row selected both Save items go off.
    m_nLastSelection = -1;
    UpdateSaveItems();
    ShowMessagePage("Select a file", true);
    if (m_bEpyxBasic) {
        m_bEpyxBasic = false;
        window_.CheckMenuItem(ID_EPYX_BASIC, false);
    }
    // The old image goes before the new one is checked, so each failure below leaves no image
    // loaded. OpenListedImage then calls ShowRefusedOpen to clear the title and status.
    m_image->Release();
    const platform::ImageReader& images = imageFiles();
    WindowEvents events(window_);
    const std::optional<CheckedImage> checked = CheckImage(path, images, events);
    if (!checked)
        return false;
    // The whole image is read now: the window keeps showing it as it was, whatever becomes of
    // the file.
    if (!LoadCheckedImage(path, *checked, images, events, *m_image))
        return false;
    window_.SetWindowTitle("Varnello - " + platform::ToUpperAscii(ShownName(path)));
    return true;
}

void CMyVarnelloDlg::ShowRefusedOpen(const std::string& path) {
    // The image shown before is gone: nothing may still name it.
    window_.SetWindowTitle("Varnello");
    m_folders.clear();
    m_parentImages.clear();
    m_strStatus = "Not opened: " + ShownName(path);
    m_strFileWarning.clear();
    UpdateData();
}

bool CMyVarnelloDlg::ReadDirectory() {
    // Emptied before listing, since ListDirectory adds a ".." row whenever m_folders holds
    // something.
    m_folders.clear();
    m_parentImages.clear();
    return ListDirectory(disk::ReadDirectory(*m_image));
}

disk::Directory CMyVarnelloDlg::ReadOpenedFolder() const {
    // An opened partition has become m_image itself, so its directory is read like that of any
    // whole image. Only a sub-directory needs its place inside the image passed along.
    if (m_folders.empty() || m_folders.back().partition)
        return disk::ReadDirectory(*m_image);
    const OpenedFolder& folder = m_folders.back();
    disk::Subdirectory sub{.firstTrack = folder.firstTrack, .lastTrack = folder.lastTrack};
    // The header block counts only for a native sub-directory. For a 1581 one the stored track and
    // sector are both 0 and the field stays unset.
    if (folder.native)
        sub.nativeHeader = disk::TrackSector{folder.headerTrack, folder.headerSector};
    return disk::ReadDirectory(*m_image, sub);
}

bool CMyVarnelloDlg::ListDirectory(disk::Directory read) {
    *m_directory = std::move(read);
    const disk::Directory& dir = *m_directory;
    m_listing = ListingOf(dir, m_image->format);
    m_nBlocksFree = m_listing.blocksFree;
    // A disk without the mark does not keep the status of a GEOS disk opened before it.
    m_strStatus = DiskStatus(m_listing);
    m_strFileWarning.clear();
    m_strDiskName = m_listing.diskName;
    m_strDiskId = m_listing.diskId;
    m_strDosType = m_listing.dosType;
    m_directoryRows.clear();
    // This extra row shifts the others down by one: inside a folder, entry 0 stands at row 1.
    if (!m_folders.empty())
        m_directoryRows.push_back(ParentDirRow());
    for (const ListedEntry& entry : m_listing.entries) {
        m_directoryRows.push_back(entry.texts);
    }
    // Sorting starts afresh from directory order for each directory listed, and the unsorted table
    // is the one shown.
    m_sortRows = m_directoryRows;
    RefillList(m_directoryRows, static_cast<int>(m_directoryRows.size()));
    UpdateData();
    return dir.ok;
}

// Goes from row to entry through the row's own index, because sorting moves rows: row 0 may name
// entry 5. An index outside the entries gives null.
const disk::DirectoryEntry* CMyVarnelloDlg::EntryAtRow(int row) const {
    const DirRows& rows = listRows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return nullptr;
    const int entry = rows[static_cast<size_t>(row)].entry;
    if (entry < 0 || static_cast<size_t>(entry) >= m_directory->entries.size())
        return nullptr;
    return &m_directory->entries[static_cast<size_t>(entry)];
}

bool CMyVarnelloDlg::OpenSelectedFolder() {
    const int mark = window_.ListSelectionMark();
    if (!m_image->loaded || mark < 0 || mark >= window_.ListItemCount() ||
        static_cast<size_t>(mark) >= listRows().size())
        return false;
    int reselect = -1;  // the row of the sub-directory just left
    const int entryIndex = listRows()[static_cast<size_t>(mark)].entry;
    if (listRows()[static_cast<size_t>(mark)].parentDir) {
        if (m_folders.empty())
            return false;
        // The entry's index in the parent directory, kept before pop_back discards it, so that the
        // row can be selected again below.
        reselect = m_folders.back().entry;
        // Leaving a partition shows the image it lies in again.
        if (m_folders.back().partition && !m_parentImages.empty()) {
            m_image = std::move(m_parentImages.back());
            m_parentImages.pop_back();
        }
        m_folders.pop_back();
    } else {
        const disk::DirectoryEntry* entry = EntryAtRow(mark);
        if (entry && entry->partition) {
            std::optional<disk::DiskImage> disk = disk::OpenPartition(*m_image, *entry->partition);
            if (!disk)
                return false;
            // The partition has already been read from *m_image above, so the outer image can now
            // be moved away. Each partition in m_folders has one image here, and leaving it takes
            // the last one back.
            m_parentImages.push_back(std::move(m_image));
            m_image = std::make_unique<disk::DiskImage>(std::move(*disk));
            m_folders.push_back({.partition = true, .entry = entryIndex});
        } else {
            const std::optional<disk::Subdirectory> sub =
                entry ? disk::SubdirectoryOf(*m_image, *entry) : std::nullopt;
            if (!sub)
                return false;
            const disk::TrackSector header = sub->nativeHeader.value_or(disk::TrackSector{0, 0});
            m_folders.push_back({.firstTrack = sub->firstTrack,
                                 .lastTrack = sub->lastTrack,
                                 .native = sub->nativeHeader.has_value(),
                                 .headerTrack = header.track,
                                 .headerSector = header.sector,
                                 .entry = entryIndex});
        }
    }

    // Must be -1 before the reselection below: the same row number as before would otherwise count
    // as no change and the file page would not be updated.
    m_nLastSelection = -1;
    ShowMessagePage("Select a file", false);
    ListDirectory(ReadOpenedFolder());
    // Back in the directory that holds it, the sub-directory's row is selected again.
    if (reselect >= 0) {
        // Entry 3 is row 3 in the image's own directory but row 4 inside a folder, where ".."
        // takes row 0. This holds because ListDirectory has just shown the rows in directory
        // order.
        window_.ListSetSelectionMark(reselect + (m_folders.empty() ? 0 : 1));
        OnFileListSelectionChange();
    } else {
        window_.ListSetSelectionMark(-1);
    }
    return true;
}

void CMyVarnelloDlg::OnEnterKey() {
    // A false result also covers a folder that could not be opened, so Enter then acts as the
    // start-address entry too.
    if (!OpenSelectedFolder())
        OnStartAddressEnter();
}

void CMyVarnelloDlg::RefillList(const DirRows& table, int n) {
    // Compares addresses, not contents: the caller must pass the member table itself, as a copy of
    // m_sortRows would be taken for the directory order. listRows() depends on this flag to match
    // rows with what is on screen.
    m_bSortedRowsShown = &table == &m_sortRows;
    window_.ListDeleteAllItems();
    n = std::min(n, static_cast<int>(table.size()));
    for (int i = 0; i < n; ++i) {
        // Inserting the item fills the first column, so the loop below starts at column 1.
        window_.ListInsertItem(i, table[i].text[kColumnSize]);
        for (int column = 1; column < kColumnCount; ++column) {
            window_.ListSetItemText(
                i, column,
                column == kColumnFileName ? ShownFileName(table[i]) : table[i].text[column]);
        }
    }
    window_.ListShowSortColumn(m_bSortedRowsShown ? m_nSortColumn : -1);
}

void CMyVarnelloDlg::OnFileListSelectionChange() {
    const int mark = window_.ListSelectionMark();
    // A click and an item change both end up here, and the second one for the same row stops at
    // this test instead of reading the file again.
    if (mark == m_nLastSelection)
        return;
    m_nLastSelection = mark;
    ShowSelectedFile();
    UpdateSaveItems();
}

void CMyVarnelloDlg::OnFileListHeaderClick(int column) {
    // Counted before the list is emptied below, since the refill needs the old number of rows.
    const int n = window_.ListItemCount();
    // A sub-directory's ".." row stays first.
    if (!m_sortRows.empty() && m_sortRows.front().parentDir && n > 0) {
        // With 5 rows of which the first is "..", the other 4 are sorted in a copy and moved back
        // from index 1 on.
        DirRows rest(m_sortRows.begin() + 1, m_sortRows.end());
        SortRowsByColumn(rest, n - 1, column);
        std::move(rest.begin(), rest.end(), m_sortRows.begin() + 1);
    } else {
        SortRowsByColumn(m_sortRows, n, column);
    }
    m_nSortColumn = column;
    window_.ListDeleteAllItems();
    window_.ListSetSelectionMark(-1);
    m_nLastSelection = -1;
    RefillList(m_sortRows, n);
    UpdateSaveItems();
}

void CMyVarnelloDlg::OnRevert() {
    const int n = window_.ListItemCount();
    window_.ListSetSelectionMark(-1);
    m_nLastSelection = -1;
    // m_sortRows keeps its sorted order, so the next header click starts from that order and not
    // from the one shown now.
    RefillList(m_directoryRows, n);
    UpdateSaveItems();
}

void CMyVarnelloDlg::OnFileListRightClick() {
    // The name typed in is never used: images are only read.
    if (window_.ListItemCount() > 0)
        window_.ShowRenameDialog();
}

void CMyVarnelloDlg::OnEpyxBasic() {
    m_bEpyxBasic = !m_bEpyxBasic;
    window_.CheckMenuItem(ID_EPYX_BASIC, m_bEpyxBasic);
    // Called directly, as the selection has not changed and OnFileListSelectionChange would return
    // without showing anything.
    ShowSelectedFile();
}

void CMyVarnelloDlg::OnFileNew() {
    if (const auto path =
            window_.OpenFileDialog(kOpenFileTitle, OpenFileFilter(), m_strImageFolder))
        OpenImageFile(*path);
}

void CMyVarnelloDlg::OnFileOpen() {
    OnFileNew();
}

void CMyVarnelloDlg::OnDropFiles(const std::vector<std::string>& paths) {
    // Of several files dropped together only the first is opened.
    if (!paths.empty())
        OpenImageFile(paths.front());
}

void CMyVarnelloDlg::OnFileClose() {
    m_nLastSelection = -1;
    m_folders.clear();
    m_parentImages.clear();
    m_strImagePath.clear();
    window_.EnableControl(IDC_SEARCH, false);
    window_.EnableMenuItem(ID_IMAGE_CHECK_DISK, false);
    m_image->Release();  // nothing is left to show, in the block map either
    m_nShownView = ViewBasic;
    window_.ListDeleteAllItems();
    window_.ListSetSelectionMark(-1);
    // Drops the views still to be rendered, which belong to the file of the closed image.
    m_pending.views = 0;
    for (const int id : {IDC_ASSEMBLY_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
        window_.SetControlText(id, "");
    }
    m_picture.reset();
    window_.ShowPicture({});
    window_.SetControlText(IDC_START_ADDRESS, "0");
    m_strDiskName.clear();
    m_strDosType.clear();
    m_strDiskId.clear();
    m_strStatus = "No Disk";
    m_strFileWarning.clear();
    m_nBlocksFree = 0;
    m_nViewMode = ViewBasic;
    ShowInstructionsAgain();
    window_.ShowControl(IDC_BROWSER, true);
    for (const int id : {IDC_HEX_TEXT, IDC_ASSEMBLY_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
        window_.ShowControl(id, false);
    }
    window_.SetWindowTitle("Varnello");
    UpdateData();
    UpdateSaveItems();
}

void CMyVarnelloDlg::OnFileExit() {
    // The temporary files go before the dialog ends. OnClose does the same and differs only in the
    // result it ends with.
    DeleteTempFiles();
    window_.EndDialog(platform::kIdOk);
}

void CMyVarnelloDlg::OnClose() {
    DeleteTempFiles();
    window_.EndDialog(platform::kIdCancel);
}

void CMyVarnelloDlg::OnHelpInstructions() {
    // The image stays open; no row is selected while the page is shown, so that a click on
    // any row shows its file again.
    m_nLastSelection = -1;
    window_.ListSetSelectionMark(-1);
    m_pending.views = 0;
    // With no bits set, no text view counts as showing the file, so a change of characters has
    // none to draw again.
    m_fileTextViews = 0;
    for (const int id : {IDC_ASSEMBLY_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
        window_.SetControlText(id, "");
    }
    m_picture.reset();
    window_.ShowPicture({});
    window_.EnableControl(IDC_START_ADDRESS, false);
    window_.SetControlText(IDC_START_ADDRESS, "0");
    m_strFileWarning.clear();
    ShowInstructionsAgain();
    // The old value of m_nShownView names the control to hide, so this comes before the reset. The
    // browser is shown last, after the hide.
    window_.ShowControl(kViewControl[m_nShownView], false);
    m_nShownView = ViewBasic;
    m_nViewMode = ViewBasic;
    window_.ShowControl(IDC_BROWSER, true);
    UpdateData();
    UpdateSaveItems();
}

void CMyVarnelloDlg::OnHelpAbout() {
    window_.ShowAboutDialog();
}

bool CMyVarnelloDlg::OnSysCommand(int command) {
    // The system uses the low four bits of a system command for itself, so they are masked off:
    // 0x0013 is compared as 0x0010. The identifier must have those bits clear to match.
    if ((command & 0xFFF0) != IDM_ABOUTBOX)
        return false;
    window_.ShowAboutDialog();
    return true;
}

}  // namespace varnello::viewer
