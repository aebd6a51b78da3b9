// File > Save File As and Save View As: the selected file or the shown view written to a file
// the user chooses.
#include "disk/disk_image.h"
#include "platform/text.h"
#include "render/picture.h"
#include "viewer/file_pictures.h"
#include "viewer/listed_file.h"
#include "viewer/safe_name.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

constexpr const char* kAllFilesFilter = "All files (*.*)|*.*||";
constexpr const char* kTextFilter = "Text files (*.txt)|*.txt|All files (*.*)|*.*||";
constexpr const char* kPageFilter = "HTML pages (*.html)|*.html|All files (*.*)|*.*||";

// What a saved view is called after the file: "name.asm.txt", "name.html".
constexpr const char* kViewSuffix[kViewCount] = {".html",        ".asm.txt",     ".hex.txt",
                                                 ".petscii.txt", ".scrcode.txt", ".png"};
constexpr const char* kPictureFilter = "PNG pictures (*.png)|*.png|All files (*.*)|*.*||";

// The views keep "\r\n" line ends; a saved text has the host's.
std::string HostLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash ? slash : 1);
}

}  // namespace

void CMyVarnelloDlg::UpdateSaveItems() {
    const bool shown = m_image->loaded && m_nLastSelection >= 0 &&
                       ListedEntryOf(*this, m_nLastSelection) != nullptr;
    window_.EnableMenuItem(ID_FILE_SAVE_FILE_AS, shown && SelectedFileHasData());
    window_.EnableMenuItem(ID_FILE_SAVE_VIEW_AS, shown);
}

bool CMyVarnelloDlg::SelectedFileHasData() const {
    // The file as Save File As would write it, read without a word: a partition, a DEL entry
    // without a chain, an empty file or one whose first block cannot be read has nothing to
    // save.
    NoMessages quiet;
    const std::optional<FileOut> file = ReadFileOut(*this, m_nLastSelection, quiet);
    return file && !file->bytes.empty();
}

void CMyVarnelloDlg::SaveAs(const char* title, const char* filter, const std::string& name,
                            std::string_view bytes) {
    const std::string& folder = m_strSaveFolder.empty() ? m_strImageFolder : m_strSaveFolder;
    const std::optional<std::string> path =
        window_.SaveFileDialog(title, filter, folder.empty() ? name : folder + "/" + name);
    if (!path)
        return;
    std::string error;
    if (!files_.SaveFile(*path, bytes, error)) {
        window_.MessageBox(
            platform::Format("Unable to save %s.\n\n%s", path->c_str(), error.c_str()),
            platform::MessageBoxKind::OkError);
        return;
    }
    m_strSaveFolder = FolderOf(*path);
}

std::optional<CMyVarnelloDlg::FileOut> CMyVarnelloDlg::OnFileListDrag(int row) {
    if (!m_image->loaded)
        return std::nullopt;
    // A file that ends at a block that cannot be read has warned; what was read goes out.
    return ReadFileOut(*this, row, window_);
}

void CMyVarnelloDlg::OnSaveFileAs() {
    if (m_nLastSelection < 0)
        return;
    // A file that cannot be read says so before any dialog.
    if (const std::optional<FileOut> file = OnFileListDrag(m_nLastSelection))
        SaveAs("Save File As", kAllFilesFilter, file->name, file->bytes);
}

void CMyVarnelloDlg::OnSaveViewAs() {
    const ListedEntry* entry = ListedEntryOf(*this, m_nLastSelection);
    if (!m_image->loaded || entry == nullptr)
        return;
    const std::string name = SafeStem(entry->name) + kViewSuffix[m_nShownView];
    if (m_nShownView == ViewBasic) {
        SaveAs("Save View As", kPageFilter, name, m_strShownPage);
        return;
    }
    RenderView(m_nShownView);
    if (m_nShownView == ViewPicture) {
        // One file pixel a picture pixel: the picture as the file holds it.
        if (m_picture)
            SaveAs("Save View As", kPictureFilter, name, PicturePng(*m_picture));
        return;
    }
    SaveAs("Save View As", kTextFilter, name,
           HostLineEnds(window_.ControlText(kViewControl[m_nShownView])));
}

}  // namespace varnello::viewer
