// HTML pages in the browser, the data folder and its files.
#include "platform/text.h"
#include "render/listing_page.h"
#include "render/picture.h"
#include "viewer/instructions_page.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

namespace {

// The files that live only while the program runs, in the order they are deleted.
constexpr const char* kTempFileNames[] = {"/view.html", "/source.prg", "/source.txt"};

}  // namespace

void CMyVarnelloDlg::ShowHtmlPage(const std::string& page, bool instructions) {
    m_strShownPage = page;  // what Save View As writes of the browser
    // Without a data folder a page goes to the browser from memory; nothing is written to a
    // path made from an empty folder name.
    if (options_.pagesInMemory || m_strDataFolder.empty()) {
        window_.ShowPage(page);
        return;
    }
    const std::string path = m_strDataFolder + (instructions ? "/instructions.html" : "/view.html");
    // The file is complete and closed before the browser loads it. A page that cannot be
    // written (a read-only folder, a full disk) is shown from memory: the browser never keeps
    // a stale page beside a new status.
    if (files_.WriteFile(path, page)) {
        window_.Navigate(path);
    } else {
        window_.ShowPage(page);
    }
}

void CMyVarnelloDlg::ShowListing(platform::StyledListing listing) {
    ShowHtmlPage(render::ListingPage(listing), false);
    window_.ShowListing(std::move(listing));
}

void CMyVarnelloDlg::ShowMessagePage(const std::string& message, bool clear) {
    if (clear) {
        m_strDiskName.clear();
        m_strDosType.clear();
        m_strDiskId.clear();
        m_nBlocksFree = 0;
        window_.ListDeleteAllItems();
        window_.ListSetSelectionMark(-1);
        m_directoryRows.clear();
        m_sortRows.clear();
    }
    m_pending.views = 0;
    m_fileTextViews = 0;
    for (const int id : {IDC_ASSEMBLY_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
        window_.SetControlText(id, message);
    }
    m_picture.reset();
    window_.ShowPicture({});
    window_.SetControlText(IDC_START_ADDRESS, "0");
    ShowHtmlPage(platform::Format(
                     "<html><body><h3 style = \"font-family: sans-serif\">%s</h3></body></html>",
                     message.c_str()),
                 false);
    UpdateData();
}

std::string CMyVarnelloDlg::Instructions() const {
    // The converter is named once PATH has been searched (at start-up in the window).
    return InstructionsPageWith(m_strTmpViewPath ? ConverterNote(*m_strTmpViewPath) : "");
}

void CMyVarnelloDlg::ShowInstructions() {
    const std::string page = Instructions();
    if (options_.pagesInMemory) {
        m_strDataFolder = options_.dataFolder;
        window_.ShowPage(page);
        return;
    }
    std::string folder = options_.dataFolder;
    if (folder.empty()) {
        const std::string base = files_.LocalAppDataFolder();
        if (!base.empty())
            folder = base + "/Varnello";
    }
    if (folder.empty() || (!files_.Exists(folder) && !files_.CreateFolder(folder))) {
        // No data folder: the pages are shown from memory for the whole run.
        window_.ShowPage(page);
        return;
    }
    m_strDataFolder = folder;
    m_strInstructionsPath = folder + "/instructions.html";
    // A file that holds the page is kept. Any other is written again, also one of the right
    // size: the page names this system's converter, and a newer program's text must reach the
    // user.
    const bool kept = files_.FileSize(m_strInstructionsPath) == page.size() &&
                      files_.ReadFile(m_strInstructionsPath, page.size()) == page;
    if (!kept && !files_.WriteFile(m_strInstructionsPath, page)) {
        m_strInstructionsPath.clear();
        window_.ShowPage(page);
        return;
    }
    window_.Navigate(m_strInstructionsPath);
}

void CMyVarnelloDlg::ShowInstructionsAgain() {
    if (m_strInstructionsPath.empty()) {
        window_.ShowPage(Instructions());
    } else {
        window_.Navigate(m_strInstructionsPath);
    }
}

void CMyVarnelloDlg::DeleteTempFiles() {
    if (m_strDataFolder.empty())
        return;
    // A file that cannot be deleted is reported; the others are still deleted and the program
    // still ends.
    for (const char* name : kTempFileNames) {
        const std::string path = m_strDataFolder + name;
        std::string error;
        if (files_.Exists(path) && !files_.RemoveFile(path, error)) {
            window_.MessageBox(
                platform::Format("Unable to delete %s.\n\n%s", path.c_str(), error.c_str()),
                platform::MessageBoxKind::OkError);
        }
    }
}

}  // namespace varnello::viewer
