#include "cli/commands.h"

#include <iostream>

#include "cli/session.h"
#include "disk/file_chain.h"
#include "viewer/first_block.h"

namespace varnello::cli {

namespace {

using viewer::OpenResult;

// Opens the image and checks ROW against its directory; an exit status other than kExitOk
// when either fails.
int OpenForRow(Session& session, const Options& options) {
    const OpenResult result = session.Open(options.image);
    if (result == OpenResult::Refused)
        return kExitRefused;
    if (result == OpenResult::DirectoryFailed)
        return kExitFailure;
    const size_t rows = session.dialog().m_directoryRows.size();
    if (static_cast<size_t>(options.row) >= rows) {
        std::cerr << "varnello-cli: no row " << options.row << ": the directory has " << rows
                  << " rows\n";
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace

int RunDir(const Options& options) {
    Session session(options);
    const OpenResult result = session.Open(options.image);
    if (result == OpenResult::Refused)
        return kExitRefused;

    const viewer::CMyVarnelloDlg& dialog = session.dialog();
    std::cout << "Disk name: " << dialog.m_strDiskName << "\n"
              << "Disk ID: " << dialog.m_strDiskId << "\n"
              << "DOS type: " << dialog.m_strDosType << "\n"
              << "Blocks free: " << dialog.m_nBlocksFree << "\n"
              << "Status: " << dialog.m_strStatus << "\n"
              << "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset\n";
    for (const disk::DirEntry& row : dialog.m_directoryRows) {
        for (int column = 0; column < disk::kColumnCount; ++column) {
            std::cout << (column ? "\t" : "") << row.text[column];
        }
        std::cout << "\n";
    }
    return result == OpenResult::Opened ? kExitOk : kExitFailure;
}

int RunCat(const Options& options) {
    Session session(options);
    if (const int status = OpenForRow(session, options); status != kExitOk)
        return status;
    viewer::CMyVarnelloDlg& dialog = session.dialog();

    const disk::EntryValues entry = disk::ReadEntryValues(dialog.m_directoryRows[options.row]);
    const viewer::FirstBlock check = viewer::CheckFirstBlock(dialog.m_image, entry);
    if (check != viewer::FirstBlock::Readable) {
        std::cerr << viewer::FirstBlockMessage(check) << '\n';
        return kExitFailure;
    }
    const int length = disk::ReadFileChain(dialog.m_image, entry.firstTrack, entry.firstSector,
                                           dialog.m_fileData, session.window());
    if (length > 0) {
        std::cout.write(reinterpret_cast<const char*>(dialog.m_fileData.bytes.data()), length);
    }
    return kExitOk;
}

int RunView(const Options& options) {
    Session session(options);
    if (const int status = OpenForRow(session, options); status != kExitOk)
        return status;
    viewer::CMyVarnelloDlg& dialog = session.dialog();

    const viewer::ViewMode view = options.view == "asm"       ? viewer::ViewAssembly
                                  : options.view == "hex"     ? viewer::ViewHex
                                  : options.view == "petscii" ? viewer::ViewPetscii
                                  : options.view == "scrcode" ? viewer::ViewScrCode
                                                              : viewer::ViewBasic;
    dialog.m_bEpyxBasic = options.epyx;
    dialog.m_nRenderedViews = 1u << view;
    platform::MemoryWindow& window = session.window();
    window.ListSetSelectionMark(options.row);
    dialog.OnFileListClick();

    if (view == viewer::ViewBasic) {
        std::cout << window.page();
    } else {
        std::cout << window.Text(viewer::kViewControl[view]);
    }
    std::cerr << "Status: " << dialog.m_strStatus << '\n';
    return kExitOk;
}

}  // namespace varnello::cli
