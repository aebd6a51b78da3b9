#include "cli/commands.h"

#include <string>

#include "cli/listing.h"
#include "cli/output.h"
#include "cli/session.h"
#include "platform/png.h"
#include "viewer/block_map.h"
#include "viewer/listed_file.h"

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
    const int rows = session.RowCount();
    if (options.row >= rows) {
        Err("varnello-cli: no row " + std::to_string(options.row) + ": the directory has " +
            std::to_string(rows) + " rows\n");
        return kExitUsage;
    }
    return kExitOk;
}

// Writes --png's file, or standard output for "-".
int WritePng(const Options& options, const std::string& png) {
    if (options.png == "-") {
        Out(png);
        return kExitOk;
    }
    // Like any output file: one of that name is replaced.
    if (png.empty() || !platform::PosixFiles().WriteFile(options.png, png)) {
        Err("varnello-cli: cannot write " + options.png + '\n');
        return kExitFailure;
    }
    return kExitOk;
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
    const viewer::DirRows& rows = dialog.listRows();
    const viewer::ImageListing& listing = dialog.listing();
    // Inside a partition the list's ".." row is left out.
    const int first = session.ListRow(0);
    if (options.json) {
        std::string out;
        for (int row = 0; row < session.RowCount(); ++row) {
            const int listRow = first + row;
            const std::optional<int> chainBlocks = viewer::HeldBlocksOf(dialog, listRow);
            const std::optional<viewer::GeosFileFacts> geos = viewer::GeosFactsOf(dialog, listRow);
            AppendJsonRow(out, options.image, row, listing,
                          listing.entries.at(static_cast<size_t>(rows[listRow].entry)),
                          &chainBlocks, geos ? &*geos : nullptr);
        }
        Out(out);
        return status;
    }
    std::string out = "Disk name: " + dialog.diskName() + "\n" + "Disk ID: " + dialog.diskId() +
                      "\n" + "DOS type: " + dialog.dosType() + "\n" +
                      "Blocks free: " + std::to_string(dialog.blocksFree()) + "\n" +
                      "Status: " + dialog.status() + "\n" +
                      "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset\n";
    for (int index = first; index < window.ListItemCount(); ++index) {
        for (int column = 0; column < viewer::kColumnCount; ++column) {
            out += column ? "\t" : "";
            out += window.ListItemText(index, column);
        }
        out += "\n";
    }
    Out(out);
    return status;
}

int RunCat(const Options& options) {
    Session session(options);
    if (const int status = OpenForRow(session, options); status != kExitOk)
        return status;
    const int row = session.ListRow(options.row);
    const std::optional<viewer::ListedFileBytes> file =
        viewer::ReadListedFile(session.dialog(), row, session.window());
    if (!file)
        return kExitFailure;
    Out({reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size()});
    // The bytes read are written, but a file cut short at a bad block is a failure; a block
    // count that disagrees only warns.
    if (file->readError)
        return kExitFailure;
    if (const std::string warning = viewer::BlockCountWarning(session.dialog(), row);
        !warning.empty())
        Err("varnello-cli: " + warning + "\n");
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
                                  : options.view == "text"    ? viewer::ViewPetscii
                                  : options.view == "scrcode" ? viewer::ViewScrCode
                                  : options.view == "picture" ? viewer::ViewPicture
                                                              : viewer::ViewBasic;
    if (options.epyx)
        dialog.OnEpyxBasic();  // nothing is selected yet, so nothing renders
    platform::MemoryWindow& window = session.window();
    window.ListSetSelectionMark(session.ListRow(options.row));
    dialog.OnFileListClick();

    int status = kExitOk;
    if (options.start) {
        window.SetControlText(viewer::IDC_START_ADDRESS, *options.start);
        if (!dialog.OnStartAddressEnter())
            status = kExitFailure;
    }
    dialog.RenderView(view);
    if (view == viewer::ViewPicture) {
        Err("Status: " + dialog.status() + '\n');
        const platform::RgbPicture& picture = window.picture();
        if (picture.rgb.empty()) {
            Err("varnello-cli: row " + std::to_string(options.row) + " has no picture to draw\n");
            return kExitFailure;
        }
        const int written =
            WritePng(options, platform::EncodePng(picture.width, picture.height, picture.rgb,
                                                  platform::kPicturePngLevel));
        return written == kExitOk ? status : written;
    }
    if (view == viewer::ViewBasic) {
        Out(window.page());
    } else {
        Out(window.Text(viewer::kViewControl[view]));
    }
    Err("Status: " + dialog.status() + '\n');
    return status;
}

int RunMap(const Options& options) {
    Session session(options);
    if (const int status = OpenForRow(session, options); status != kExitOk)
        return status;
    const viewer::BlockMap map =
        viewer::MakeBlockMap(session.dialog(), session.ListRow(options.row));
    if (map.cells.empty())
        Err("varnello-cli: " + options.image + ": " + viewer::BlockMapSummary(map) + '\n');
    const viewer::Picture picture = viewer::DrawBlockMap(map);
    return WritePng(options, platform::EncodePng(picture.width, picture.height, picture.rgb));
}

}  // namespace varnello::cli
