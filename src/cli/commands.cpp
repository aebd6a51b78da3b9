#include "cli/commands.h"

#include <iostream>

#include "cli/listing.h"
#include "cli/session.h"
#include "disk/file_chain.h"
#include "viewer/first_block.h"

namespace varnello::cli {

namespace {

using viewer::OpenResult;

// Opens the image and checks ROW against the list; an exit status other than kExitOk when
// either fails.
int OpenForRow(Session& session, const Options& options) {
    const OpenResult result = session.Open();
    if (result == OpenResult::Refused)
        return kExitRefused;
    if (result == OpenResult::DirectoryFailed)
        return kExitFailure;
    const int rows = session.window().ListItemCount();
    if (options.row >= rows) {
        std::cerr << "varnello-cli: no row " << options.row << ": the directory has " << rows
                  << " rows\n";
        return kExitUsage;
    }
    return kExitOk;
}

viewer::DirEntry ListRow(const platform::MemoryWindow& window, int index) {
    viewer::DirEntry row;
    for (int column = 0; column < viewer::kColumnCount; ++column) {
        row.text[column] = window.ListItemText(index, column);
    }
    return row;
}

}  // namespace

int RunDir(const Options& options) {
    Session session(options);
    const OpenResult result = session.Open();
    if (result == OpenResult::Refused)
        return kExitRefused;

    const viewer::CMyVarnelloDlg& dialog = session.dialog();
    const platform::MemoryWindow& window = session.window();
    const int status = result == OpenResult::Opened ? kExitOk : kExitFailure;
    if (options.json) {
        const ImageListing listing = ListingOfDialog(dialog, window);
        std::string out;
        for (size_t row = 0; row < listing.rows.size(); ++row) {
            AppendJsonRow(out, options.image, static_cast<int>(row), listing);
        }
        std::cout << out;
        return status;
    }
    std::cout << "Disk name: " << dialog.diskName() << "\n"
              << "Disk ID: " << dialog.diskId() << "\n"
              << "DOS type: " << dialog.dosType() << "\n"
              << "Blocks free: " << dialog.blocksFree() << "\n"
              << "Status: " << dialog.status() << "\n"
              << "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset\n";
    for (int index = 0; index < window.ListItemCount(); ++index) {
        const viewer::DirEntry row = ListRow(window, index);
        for (int column = 0; column < viewer::kColumnCount; ++column) {
            std::cout << (column ? "\t" : "") << row.text[column];
        }
        std::cout << "\n";
    }
    return status;
}

int RunCat(const Options& options) {
    Session session(options);
    if (const int status = OpenForRow(session, options); status != kExitOk)
        return status;
    const viewer::CMyVarnelloDlg& dialog = session.dialog();

    const viewer::EntryValues entry =
        viewer::ReadEntryValues(ListRow(session.window(), options.row));
    const viewer::FirstBlock check = viewer::CheckFirstBlock(dialog.image(), entry);
    if (check != viewer::FirstBlock::Readable) {
        std::cerr << viewer::FirstBlockMessage(check) << '\n';
        return kExitFailure;
    }
    disk::FileData file;
    const int length = disk::ReadFileChain(dialog.image(), entry.firstTrack, entry.firstSector,
                                           file, session.window());
    if (length > 0) {
        std::cout.write(reinterpret_cast<const char*>(file.bytes.data()), length);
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
    if (options.epyx)
        dialog.OnEpyxBasic();  // nothing is selected yet, so nothing renders
    platform::MemoryWindow& window = session.window();
    window.ListSetSelectionMark(options.row);
    dialog.OnFileListClick();

    int status = kExitOk;
    if (options.start) {
        window.SetControlText(viewer::IDC_START_ADDRESS, *options.start);
        if (!dialog.OnStartAddressEnter())
            status = kExitFailure;
    }
    dialog.RenderView(view);
    if (view == viewer::ViewBasic) {
        std::cout << window.page();
    } else {
        std::cout << window.Text(viewer::kViewControl[view]);
    }
    std::cerr << "Status: " << dialog.status() << '\n';
    return status;
}

}  // namespace varnello::cli
