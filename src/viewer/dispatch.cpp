// Showing the selected file: choosing its view, rendering each view when it is first shown or
// read, and the start-address entry.
#include <algorithm>
#include <span>

#include "disk/directory.h"
#include "platform/path.h"
#include "platform/text.h"
#include "render/basic_listing.h"
#include "render/basic_tables.h"
#include "render/disassembler.h"
#include "render/hex_dump.h"
#include "render/text_views.h"
#include "render/vision_basic.h"
#include "viewer/file_pictures.h"
#include "viewer/file_read.h"
#include "viewer/first_block.h"
#include "viewer/listed_file.h"
#include "viewer/start_address.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

using platform::Format;

namespace {

// Load addresses that choose the view a file opens in.
constexpr int kMachineCodeAddresses[] = {0x02A7, 0x033C, 0x0B00, 0x1300, 0x8000, 0x9000, 0xC000};
constexpr int kScreenMemoryAddresses[] = {0x0400, 0x2500, 0x2600, 0x2800};

render::CharacterSet SetOf(bool lowerUpper) {
    return lowerUpper ? render::CharacterSet::LowerUpper : render::CharacterSet::Graphics;
}

constexpr unsigned kViewBit(ViewMode view) {
    return 1u << view;
}

// How a selected entry's values choose its views. The views were once chosen from the list's
// texts; these rules give the same choices from the values:
// - the load address is 0 when the entry has none (its Start cell is empty);
// - only a closed, unlocked sequential file (Type "seq"; not "*seq" nor "seq<") is shown
//   without a load address: every other file's first two bytes are taken for one;
// - a GEOS file is one whose GEOS type has a name (the GEOS cell is not empty);
// - the name that marks a Vision BASIC program (".vis") is the one the list shows in plain
//   characters, also while Commodore characters are drawn, without its trailing blanks.

// The raw PETSCII name the picture formats' name hints are read from, without its padding.
std::string PictureName(const std::array<uint8_t, 16>& name) {
    std::string raw(name.begin(), name.end());
    raw.erase(raw.find_last_not_of('\xA0') + 1);
    return raw;
}

bool IsPlainSequential(uint8_t type) {
    return (type & 0xC7) == 0x81;  // closed 0x80, not locked 0x40, kind 1
}

}  // namespace

std::optional<CMyVarnelloDlg::SelectedFile> CMyVarnelloDlg::ReadSelectedFile(
    const disk::DirectoryEntry& entry, const ListedEntry& listed) {
    // A container's files have no chain to check; a GEOS Convert file's is shown below as the
    // disk's would be.
    if (entry.stored && !listed.geos) {
        const StoredFileRead read = ReadStoredFile(*m_image, *entry.stored, *m_fileData);
        if (read.check != disk::FileDecode::Decoded) {
            ShowMessagePage(StoredFileMessage(read.check), false);
            return std::nullopt;
        }
        return SelectedFile{read.length, false};
    }
    if (const FirstBlock check =
            entry.stored ? FirstBlock::Readable
                         : CheckFirstBlock(*m_image, entry.firstTrack, entry.firstSector);
        check != FirstBlock::Readable) {
        ShowMessagePage(FirstBlockMessage(check, *m_image, entry.firstTrack, entry.firstSector),
                        false);
        if (check == FirstBlock::DirectoryLabel) {
            m_strStatus = "Ok";
            UpdateData();
        }
        return std::nullopt;
    }
    bool swappedPetscii = false;
    if (listed.geos) {
        if (ShowGeosFile(entry, listed))
            return std::nullopt;
        swappedPetscii = true;
    }

    if (entry.stored)
        return SelectedFile{ReadStoredFile(*m_image, *entry.stored, *m_fileData).length,
                            swappedPetscii};
    return SelectedFile{
        ReadFileChain(*m_image, entry.firstTrack, entry.firstSector, *m_fileData, window_).length,
        swappedPetscii};
}

void CMyVarnelloDlg::ShowSelectedFile(int enteredAddress) {
    const int mark = window_.ListSelectionMark();
    if (mark < 0 || mark >= window_.ListItemCount())
        return;
    // After a failed directory read the rows stay listed but the image is gone.
    if (!m_image->loaded) {
        ShowMessagePage("Nothing to display", false);
        return;
    }
    if (static_cast<size_t>(mark) >= listRows().size())
        return;
    // A block count that disagrees with the file's chain is said after the status while the
    // file is selected.
    if (std::string warning = BlockCountWarning(*this, mark); warning != m_strFileWarning) {
        m_strFileWarning = std::move(warning);
        window_.SetControlText(IDC_STATUS, status());
    }
    const DirRow& row = listRows()[static_cast<size_t>(mark)];
    // Rows that open or leave a sub-directory or partition. A partition is a range of blocks, not a
    // chain: none of it is read as a file.
    if (row.parentDir) {
        ShowFolderPage("Parent directory: press Enter or double-click to go back to it");
        return;
    }
    const disk::DirectoryEntry* entry = EntryAtRow(mark);
    if (entry == nullptr)
        return;
    if (entry->partition) {
        ShowFolderPage(entry->partition->beyondEnd
                           ? "Nothing to display (the partition lies beyond the end of the image)"
                           : "Partition: press Enter or double-click to open it");
        return;
    }
    if (entry->nativeDirectory) {
        ShowFolderPage(disk::SubdirectoryOf(*m_image, *entry)
                           ? "Sub-directory: press Enter or double-click to open it"
                           : "Nothing to display (sub-directory without its header)");
        return;
    }
    if (disk::IsPartition(*m_image, *entry)) {
        ShowFolderPage(disk::SubdirectoryOf(*m_image, *entry)
                           ? "Sub-directory: press Enter or double-click to open it"
                           : "Nothing to display (partition)");
        return;
    }
    const ListedEntry& listed = m_listing.entries[static_cast<size_t>(row.entry)];

    const std::optional<SelectedFile> read = ReadSelectedFile(*entry, listed);
    if (!read)
        return;
    const int length = read->length;
    const bool swappedPetscii = read->swappedPetscii;
    const bool noLoadAddress = IsPlainSequential(entry->type);
    const int count = noLoadAddress ? length : length - 2;
    const int loadAddress = entry->loadAddress.value_or(0);

    if (enteredAddress > 0) {
        // Only the disassembly is made again; the other views keep what they show.
        m_pending = {.views = m_pending.views | kViewBit(ViewAssembly),
                     .start = loadAddress,
                     .count = count,
                     .noLoadAddress = noLoadAddress,
                     .swappedPetscii = swappedPetscii,
                     .enteredAddress = enteredAddress};
        SetDisassemblyAddresses(loadAddress, count, noLoadAddress, enteredAddress);
        RenderShownView(m_nShownView);
        return;
    }

    if (loadAddress == 0) {
        ShowHtmlPage(std::string(render::BasicFailurePage), false);
    } else {
        const std::string name(platform::TrimRight(listed.name));
        bool failed = false;
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vis") == 0) {
            ShowVisionBasicListing(name, length - 2);
        } else {
            failed = ShowBasicListing(length - 2);
        }
        if (failed)
            ShowHtmlPage(std::string(render::BasicFailurePage), false);
    }
    m_pending = {.views = kViewBit(ViewAssembly) | kViewBit(ViewHex) | kViewBit(ViewPetscii) |
                          kViewBit(ViewScrCode) | kViewBit(ViewPicture),
                 .start = loadAddress,
                 .count = count,
                 .noLoadAddress = noLoadAddress,
                 .swappedPetscii = swappedPetscii};
    SetDisassemblyAddresses(loadAddress, count, noLoadAddress, 0);
    // The step runs whatever view is shown: its outcome chooses the view.
    const bool tmpSourceShown = ConvertTurboMacroProSource(count, noLoadAddress);
    if (tmpSourceShown)
        m_pending.views &= ~kViewBit(ViewPetscii);
    m_fileTextViews = m_pending.views & ~kViewBit(ViewAssembly);
    window_.EnableControl(IDC_START_ADDRESS, false);

    // A file with a load address is shown as a picture when it is one of the formats read.
    m_picture.reset();
    m_pictureName = PictureName(entry->name);
    if (!noLoadAddress && !tmpSourceShown) {
        if (std::optional<render::IndexedPicture> picture =
                RecognisedPicture({.loadAddress = entry->loadAddress,
                                   .data = m_fileData->Data(count, false),
                                   .name = m_pictureName},
                                  m_bLowerUpperSet, GlyphsOrFilledCells(options_.glyphs)))
            m_picture = std::make_unique<render::IndexedPicture>(std::move(*picture));
    }
    ChooseView(loadAddress, tmpSourceShown);
    ShowChosenView();
}

void CMyVarnelloDlg::ShowFolderPage(const std::string& message) {
    window_.EnableControl(IDC_START_ADDRESS, false);
    ShowMessagePage(message, false);
}

void CMyVarnelloDlg::ChooseView(int loadAddress, bool tmpSourceShown) {
    const auto isOneOf = [loadAddress](std::span<const int> addresses) {
        return std::find(addresses.begin(), addresses.end(), loadAddress) != addresses.end();
    };
    if (loadAddress == 0 || tmpSourceShown) {
        m_nViewMode = ViewPetscii;
        m_strStatus = tmpSourceShown ? "Turbo Mac Pro" : "Ok";
    } else if (m_picture) {
        m_nViewMode = ViewPicture;
        m_strStatus = PictureStatus(*m_picture);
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

void CMyVarnelloDlg::ShowChosenView() {
    RenderShownView(m_nViewMode);
    window_.ShowControl(kViewControl[m_nShownView], false);
    window_.ShowControl(kViewControl[m_nViewMode], true);
    m_nShownView = m_nViewMode;
    UpdateData();
}

void CMyVarnelloDlg::OnViewButton(int id) {
    const auto* button = std::find(std::begin(kViewButton), std::end(kViewButton), id);
    if (button == std::end(kViewButton))
        return;
    const auto view = static_cast<ViewMode>(button - std::begin(kViewButton));
    window_.EnableControl(IDC_START_ADDRESS, id == IDC_VIEW_ASSEMBLY);
    RenderShownView(view);
    window_.ShowControl(kViewControl[m_nShownView], false);
    m_nShownView = view;
    window_.ShowControl(kViewControl[m_nShownView], true);
    // The chosen view is remembered, so that a later refresh of the controls keeps the radio
    // button of the view that is shown.
    m_nViewMode = m_nShownView;
}

void CMyVarnelloDlg::RenderView(ViewMode view) {
    if ((m_pending.views & kViewBit(view)) == 0)
        return;
    m_pending.views &= ~kViewBit(view);
    const PendingViews& p = m_pending;
    const std::span<const uint8_t> data = m_fileData->Data(p.count, p.noLoadAddress);
    switch (view) {
        case ViewAssembly:
            window_.SetControlText(IDC_ASSEMBLY_TEXT,
                                   render::DisassemblyText(data, p.start, p.enteredAddress).text);
            break;
        // GEOS text is ASCII: it is never drawn in the machine's characters.
        case ViewHex:
            window_.SetControlText(
                IDC_HEX_TEXT, m_bCommodoreChars && !p.swappedPetscii
                                  ? render::HexDumpGlyphText(data, p.start, SetOf(m_bLowerUpperSet))
                                  : render::HexDumpText(data, p.start, p.swappedPetscii));
            break;
        case ViewPetscii:
            window_.SetControlText(IDC_PETSCII_TEXT,
                                   p.documentText ? m_strDocumentText
                                   : m_bCommodoreChars && !p.swappedPetscii
                                       ? render::PetsciiGlyphText(data, SetOf(m_bLowerUpperSet))
                                       : render::PetsciiText(data, p.swappedPetscii));
            break;
        case ViewScrCode:
            window_.SetControlText(IDC_SCRCODE_TEXT,
                                   m_bCommodoreChars
                                       ? render::ScreenCodeGlyphText(data, SetOf(m_bLowerUpperSet))
                                       : render::ScreenCodeText(data));
            break;
        case ViewPicture:
            // Drawn again each time: a PETSCII screen follows the character set chosen.
            if (p.documentPicture && m_picture) {
                window_.ShowPicture(RgbOf(*m_picture));
                break;
            }
            m_picture = std::make_unique<render::IndexedPicture>(PictureOfAnyFile(
                {.loadAddress = p.noLoadAddress ? std::nullopt : std::optional<int>(p.start),
                 .data = data,
                 .name = m_pictureName},
                m_bLowerUpperSet, GlyphsOrFilledCells(options_.glyphs)));
            window_.ShowPicture(RgbOf(*m_picture));
            break;
        case ViewBasic:
            break;  // the listing is made at selection
    }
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
    ShowSelectedFile(*address);
    return true;
}

void CMyVarnelloDlg::SetDisassemblyAddresses(int start, int count, bool noLoadAddress,
                                             int enteredAddress) {
    const int size = static_cast<int>(m_fileData->Data(count, noLoadAddress).size());
    const render::DisassemblyResult result =
        render::DisassemblyAddresses(size, start, enteredAddress);
    m_nLoadAddress = result.loadAddress;
    m_nFirstAddress = result.firstAddress;
    m_nLastAddress = result.lastAddress;
    if (result.startAddressText)
        window_.SetControlText(IDC_START_ADDRESS, *result.startAddressText);
}

bool CMyVarnelloDlg::ShowBasicListing(int count) {
    render::BasicListing listing =
        render::ListBasicProgram(m_fileData->Data(count, false), m_bEpyxBasic);
    // An empty status leaves the status line as it was; the caller shows the failure page.
    if (!listing.status.empty())
        m_strStatus = listing.status;
    if (!listing.failed)
        ShowListing(std::move(listing.listing));
    return listing.failed;
}

void CMyVarnelloDlg::ShowVisionBasicListing(const std::string& fileName, int count) {
    render::VisionListing listing =
        render::ListVisionBasicProgram(m_fileData->Data(count, false), fileName);
    if (!listing.status.empty())
        m_strStatus = listing.status;
    ShowListing(std::move(listing.listing));
}

}  // namespace varnello::viewer
