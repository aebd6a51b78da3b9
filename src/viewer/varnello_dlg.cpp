#include "viewer/varnello_dlg.h"

#include <algorithm>
#include <span>

#include "disk/directory.h"
#include "disk/geometry.h"
#include "disk/open_image.h"
#include "platform/path.h"
#include "platform/text.h"
#include "render/basic_listing.h"
#include "render/basic_tables.h"
#include "render/disassembler.h"
#include "render/hex_dump.h"
#include "render/text_views.h"
#include "render/vision_basic.h"
#include "viewer/first_block.h"

namespace varnello::viewer {

using platform::Format;

namespace {

// Load addresses that choose the view a file opens in.
constexpr int kBasicAddresses[] = {0x0401, 0x0801, 0x1001, 0x1201, 0x121C, 0x1C01, 0x2001, 0x4001};
constexpr int kMachineCodeAddresses[] = {0x02A7, 0x033C, 0x0B00, 0x1300, 0x8000, 0x9000, 0xC000};
constexpr int kScreenMemoryAddresses[] = {0x0400, 0x2500, 0x2600, 0x2800};

}  // namespace

CMyVarnelloDlg::CMyVarnelloDlg(platform::Window& window) : window_(window) {}

void CMyVarnelloDlg::OnInitDialog() {
    m_nLastSelection = -1;
    m_nShownView = ViewBasic;
    m_bTmpSourceShown = false;
    m_bEpyxBasic = false;
    window_.SetWindowTitle("Varnello");
    for (int view = ViewBasic; view <= ViewScrCode; ++view) {
        window_.ShowControl(kViewControl[view], view == m_nShownView);
    }
    window_.EnableControl(IDC_START_ADDRESS, false);
    window_.EnableControl(IDC_SEARCH, false);
    UpdateData();
}

void CMyVarnelloDlg::UpdateData() {
    window_.SetControlText(IDC_STATUS, m_strStatus);
    window_.SetControlText(IDC_DISK_NAME, m_strDiskName);
    window_.SetControlText(IDC_BLOCKS_FREE, std::to_string(m_nBlocksFree));
    window_.SetControlText(IDC_DOS_TYPE, m_strDosType);
    window_.SetControlText(IDC_DISK_ID, m_strDiskId);
    window_.CheckRadioButton(IDC_VIEW_BASIC, IDC_VIEW_SCRCODE, IDC_VIEW_BASIC + m_nViewMode);
}

OpenResult CMyVarnelloDlg::OpenImageFile(const std::string& path) {
    if (!OpenImage(path))
        return OpenResult::Refused;
    if (ReadDirectory())
        return OpenResult::Opened;
    const std::string name(platform::PathFindFileName(path));
    window_.MessageBox(Format("%s\n\nUnable to read directory.", name.c_str()),
                       platform::MessageBoxKind::OkError);
    // The rows already listed stay; selecting them shows nothing once the image is gone.
    m_image.Release();
    return OpenResult::DirectoryFailed;
}

bool CMyVarnelloDlg::OpenImage(const std::string& path) {
    m_nLastSelection = -1;
    ShowMessagePage("Select a file", true);
    if (m_bEpyxBasic) {
        m_bEpyxBasic = false;
        window_.CheckMenuItem(ID_EPYX_BASIC, false);
    }
    std::string title;
    if (!disk::OpenImage(path, m_image, window_, title))
        return false;
    window_.SetWindowTitle(title);
    return true;
}

bool CMyVarnelloDlg::ReadDirectory() {
    const disk::Directory dir = disk::ReadDirectory(m_image);
    m_nBlocksFree = dir.blocksFree;
    if (dir.geosDisk)
        m_strStatus = "GEOS formatted disk";
    m_strDiskName = dir.diskName;
    m_strDiskId = dir.diskId;
    m_strDosType = dir.dosType;
    m_directoryRows = dir.rows;
    m_sortRows = dir.rows;
    for (size_t i = 0; i < dir.rows.size(); ++i) {
        const int index = static_cast<int>(i);
        window_.ListInsertItem(index, dir.rows[i].text[disk::kColumnSize]);
        for (int column = 1; column < disk::kColumnCount; ++column) {
            window_.ListSetItemText(index, column, dir.rows[i].text[column]);
        }
    }
    UpdateData();
    return dir.ok;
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
    for (const int id : {IDC_ASSEMBLY_TEXT, IDC_HEX_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT}) {
        window_.SetControlText(id, message);
    }
    window_.SetControlText(IDC_START_ADDRESS, "0");
    ShowHtmlPage(Format("<html><body><h3 style = \"font-family: sans-serif\">%s</h3></body></html>",
                        message.c_str()));
    UpdateData();
}

void CMyVarnelloDlg::ShowHtmlPage(std::string page) {
    window_.ShowPage(std::move(page));
}

void CMyVarnelloDlg::OnFileListSelectionChange() {
    const int mark = window_.ListSelectionMark();
    if (mark == m_nLastSelection)
        return;
    m_nEnteredAddress = 0;
    m_nLastSelection = mark;
    ShowSelectedFile();
}

disk::DirEntry CMyVarnelloDlg::SelectedRow(int mark) const {
    disk::DirEntry row;
    for (int column = 0; column < disk::kColumnCount; ++column) {
        row.text[column] = window_.ListItemText(mark, column);
    }
    return row;
}

void CMyVarnelloDlg::ShowSelectedFile() {
    const int mark = window_.ListSelectionMark();
    if (mark < 0 || mark >= window_.ListItemCount())
        return;
    // After a failed directory read the rows stay listed but the image is gone.
    if (!m_image.loaded)
        return;

    const disk::EntryValues entry = disk::ReadEntryValues(SelectedRow(mark));
    m_bSwappedPetscii = false;

    if (const FirstBlock check = CheckFirstBlock(m_image, entry); check != FirstBlock::Readable) {
        ShowMessagePage(FirstBlockMessage(check), false);
        if (check == FirstBlock::DirectoryLabel) {
            m_strStatus = "Ok";
            UpdateData();
        }
        return;
    }
    if (!entry.geos.empty()) {
        ShowMessagePage(Format("GEOS File (%s). Unable to display.", entry.geos.c_str()), false);
        if (entry.geos != "System file" && entry.geos != "Application data")
            return;
        m_bSwappedPetscii = true;
        if (const auto length =
                disk::ReadGeosRecords(m_image, entry.firstTrack, entry.firstSector, m_fileData)) {
            ShowGeosRecords(*length);
            m_nViewMode = ViewPetscii;
            ShowChosenView();
            return;
        }
    }

    const int length =
        disk::ReadFileChain(m_image, entry.firstTrack, entry.firstSector, m_fileData, window_);
    const int count = entry.isSeq ? length : length - 2;
    const bool noLoadAddress = entry.isSeq;
    const int loadAddress = entry.loadAddress;

    if (m_nEnteredAddress > 0) {
        ShowDisassembly(loadAddress, count, noLoadAddress);
        return;
    }

    if (loadAddress == 0) {
        ShowHtmlPage(std::string(render::BasicFailurePage));
    } else {
        const std::string name(platform::TrimRight(entry.fileName));
        bool failed = false;
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vis") == 0) {
            ShowVisionBasicListing(name, length - 2);
        } else {
            failed = ShowBasicListing(length - 2);
        }
        if (failed)
            ShowHtmlPage(std::string(render::BasicFailurePage));
    }
    if (Renders(ViewHex))
        ShowHexDump(loadAddress, count, noLoadAddress);
    if (Renders(ViewAssembly))
        ShowDisassembly(loadAddress, count, noLoadAddress);
    if (Renders(ViewPetscii) || Renders(ViewScrCode))
        ShowTextViews(count, noLoadAddress);
    window_.EnableControl(IDC_START_ADDRESS, false);

    ChooseView(loadAddress);
    ShowChosenView();
}

void CMyVarnelloDlg::ChooseView(int loadAddress) {
    const auto isOneOf = [loadAddress](std::span<const int> addresses) {
        return std::find(addresses.begin(), addresses.end(), loadAddress) != addresses.end();
    };
    if (loadAddress == 0 || m_bTmpSourceShown) {
        m_nViewMode = ViewPetscii;
        m_strStatus = m_bTmpSourceShown ? "Turbo Mac Pro" : "Ok";
    } else if (isOneOf(kBasicAddresses)) {
        m_nViewMode = ViewBasic;  // the status is the listing's
    } else if (isOneOf(kMachineCodeAddresses)) {
        m_nViewMode = ViewAssembly;
        window_.EnableControl(IDC_START_ADDRESS, true);
        m_strStatus = "Machine language";
    } else if (isOneOf(kScreenMemoryAddresses)) {
        m_nViewMode = ViewScrCode;
    } else {
        m_nViewMode = ViewHex;
    }
}

void CMyVarnelloDlg::ShowGeosRecords(int length) {
    if (Renders(ViewPetscii) || Renders(ViewScrCode))
        ShowTextViews(length, true);
    if (Renders(ViewHex))
        ShowHexDump(0, length, true);
}

void CMyVarnelloDlg::ShowChosenView() {
    window_.ShowControl(kViewControl[m_nShownView], false);
    window_.ShowControl(kViewControl[m_nViewMode], true);
    m_nShownView = m_nViewMode;
    UpdateData();
}

void CMyVarnelloDlg::OnViewButton(int id) {
    if (id < IDC_VIEW_BASIC || id > IDC_VIEW_SCRCODE)
        return;
    window_.EnableControl(IDC_START_ADDRESS, id == IDC_VIEW_ASSEMBLY);
    window_.ShowControl(kViewControl[m_nShownView], false);
    m_nShownView = static_cast<ViewMode>(id - IDC_VIEW_BASIC);
    window_.ShowControl(kViewControl[m_nShownView], true);
}

void CMyVarnelloDlg::ShowHexDump(int start, int count, bool noLoadAddress) {
    window_.SetControlText(IDC_HEX_TEXT, render::HexDumpText(m_fileData.Data(count, noLoadAddress),
                                                             start, m_bSwappedPetscii));
}

void CMyVarnelloDlg::ShowDisassembly(int start, int count, bool noLoadAddress) {
    render::DisassemblyResult result =
        render::DisassemblyText(m_fileData.Data(count, noLoadAddress), start, m_nEnteredAddress);
    window_.SetControlText(IDC_ASSEMBLY_TEXT, std::move(result.text));
    m_nLoadAddress = result.loadAddress;
    m_nFirstAddress = result.firstAddress;
    m_nLastAddress = result.lastAddress;
    if (result.startAddressText) {
        window_.SetControlText(IDC_START_ADDRESS, *result.startAddressText);
    }
    m_nEnteredAddress = 0;
}

void CMyVarnelloDlg::ShowTextViews(int count, bool noLoadAddress) {
    const std::span<const uint8_t> data = m_fileData.Data(count, noLoadAddress);
    window_.SetControlText(IDC_SCRCODE_TEXT, render::ScreenCodeText(data));
    m_bTmpSourceShown = ShowTurboMacroProSource(count, noLoadAddress);
    if (!m_bTmpSourceShown) {
        window_.SetControlText(IDC_PETSCII_TEXT, render::PetsciiText(data, m_bSwappedPetscii));
    }
}

bool CMyVarnelloDlg::ShowTurboMacroProSource(int /*count*/, bool /*noLoadAddress*/) {
    // Converting Turbo Macro Pro sources needs an outside tool that is not wired in yet.
    return false;
}

bool CMyVarnelloDlg::ShowBasicListing(int count) {
    render::BasicListing listing =
        render::ListBasicProgram(m_fileData.Data(count, false), m_bEpyxBasic);
    // An empty status leaves the status line as it was; a failed listing may still hand over a
    // page, which the caller at once replaces with the failure page.
    if (!listing.status.empty())
        m_strStatus = listing.status;
    if (!listing.page.empty())
        ShowHtmlPage(std::move(listing.page));
    return listing.failed;
}

void CMyVarnelloDlg::ShowVisionBasicListing(const std::string& fileName, int count) {
    render::VisionListing listing =
        render::ListVisionBasicProgram(m_fileData.Data(count, false), fileName);
    if (!listing.status.empty())
        m_strStatus = listing.status;
    ShowHtmlPage(std::move(listing.page));
}

}  // namespace varnello::viewer
