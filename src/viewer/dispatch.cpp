// Rendering the selected file into the views, choosing the view, and the start-address entry.
#include <algorithm>
#include <span>

#include "platform/path.h"
#include "platform/text.h"
#include "render/basic_listing.h"
#include "render/basic_tables.h"
#include "render/disassembler.h"
#include "render/hex_dump.h"
#include "render/text_views.h"
#include "render/vision_basic.h"
#include "viewer/file_read.h"
#include "viewer/first_block.h"
#include "viewer/start_address.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

using platform::Format;

namespace {

// Load addresses that choose the view a file opens in.
constexpr int kMachineCodeAddresses[] = {0x02A7, 0x033C, 0x0B00, 0x1300, 0x8000, 0x9000, 0xC000};
constexpr int kScreenMemoryAddresses[] = {0x0400, 0x2500, 0x2600, 0x2800};

}  // namespace

void CMyVarnelloDlg::ShowSelectedFile() {
    const int mark = window_.ListSelectionMark();
    if (mark < 0 || mark >= window_.ListItemCount())
        return;
    // After a failed directory read the rows stay listed but the image is gone.
    if (!m_image.loaded) {
        ShowMessagePage("Nothing to display", false);
        return;
    }

    DirEntry row;
    for (int column = 0; column < kColumnCount; ++column) {
        row.text[column] = window_.ListItemText(mark, column);
    }
    const EntryValues entry = ReadEntryValues(row);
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
        ReadFileChain(m_image, entry.firstTrack, entry.firstSector, m_fileData, window_);
    const int count = entry.isSeq ? length : length - 2;
    const bool noLoadAddress = entry.isSeq;
    const int loadAddress = entry.loadAddress;

    if (m_nEnteredAddress > 0) {
        ShowDisassembly(loadAddress, count, noLoadAddress);
        return;
    }

    if (loadAddress == 0) {
        ShowHtmlPage(std::string(render::BasicFailurePage), false);
    } else {
        const std::string name(platform::TrimRight(entry.fileName));
        bool failed = false;
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vis") == 0) {
            ShowVisionBasicListing(name, length - 2);
        } else {
            failed = ShowBasicListing(length - 2);
        }
        if (failed)
            ShowHtmlPage(std::string(render::BasicFailurePage), false);
    }
    if (Renders(ViewHex))
        ShowHexDump(loadAddress, count, noLoadAddress);
    if (Renders(ViewAssembly))
        ShowDisassembly(loadAddress, count, noLoadAddress);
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
    } else if (render::IsBasicLoadAddress(loadAddress) ||
               loadAddress == render::kFastAssemblerLoadAddress) {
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
    if (Renders(ViewPetscii) || Renders(ViewScrCode)) {
        const std::span<const uint8_t> data = m_fileData.Data(length, true);
        window_.SetControlText(IDC_SCRCODE_TEXT, render::ScreenCodeText(data));
        window_.SetControlText(IDC_PETSCII_TEXT, render::PetsciiText(data, m_bSwappedPetscii));
    }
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
    // The chosen view is remembered, so that a later refresh of the controls keeps the radio
    // button of the view that is shown.
    m_nViewMode = m_nShownView;
}

bool CMyVarnelloDlg::OnStartAddressEnter() {
    const std::optional<int> address = ParseStartAddress(window_.ControlText(IDC_START_ADDRESS));
    if (!address) {
        window_.MessageBox("Precede hexadecimal numbers with a \"$\"\n\nFor example: $C000",
                           platform::MessageBoxKind::OkError);
        return false;
    }
    if (*address < m_nFirstAddress || *address > m_nLastAddress) {
        window_.MessageBox("Address is out of range of the file.",
                           platform::MessageBoxKind::OkError);
        window_.SetControlText(IDC_START_ADDRESS, std::to_string(m_nLoadAddress));
        return false;
    }
    m_nEnteredAddress = *address;
    ShowSelectedFile();
    m_nEnteredAddress = 0;
    return true;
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
    if (Renders(ViewScrCode))
        window_.SetControlText(IDC_SCRCODE_TEXT, render::ScreenCodeText(data));
    // The conversion runs whatever the views rendered: its outcome chooses the view.
    m_bTmpSourceShown = ConvertTurboMacroProSource(count, noLoadAddress);
    if (!m_bTmpSourceShown && Renders(ViewPetscii)) {
        window_.SetControlText(IDC_PETSCII_TEXT, render::PetsciiText(data, m_bSwappedPetscii));
    }
}

bool CMyVarnelloDlg::ShowBasicListing(int count) {
    render::BasicListing listing =
        render::ListBasicProgram(m_fileData.Data(count, false), m_bEpyxBasic);
    // An empty status leaves the status line as it was; the caller shows the failure page.
    if (!listing.status.empty())
        m_strStatus = listing.status;
    if (!listing.failed)
        ShowListing(std::move(listing.listing));
    return listing.failed;
}

void CMyVarnelloDlg::ShowVisionBasicListing(const std::string& fileName, int count) {
    render::VisionListing listing =
        render::ListVisionBasicProgram(m_fileData.Data(count, false), fileName);
    if (!listing.status.empty())
        m_strStatus = listing.status;
    ShowListing(std::move(listing.listing));
}

}  // namespace varnello::viewer
