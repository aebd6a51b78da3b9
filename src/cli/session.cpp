#include "cli/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "cli/output.h"
#include "platform/glyph_font.h"

namespace varnello::cli {

namespace {

// The name of a private folder for the work files of a tmpview on PATH; empty when none is
// needed (only `view` converts sources) or no name can be drawn. The folder is made when the
// first work file is written: most runs meet no source, and without a tmpview sources are
// decoded in process, so most runs neither make it nor search PATH for one.
std::string WorkFolderName(const Options& options) {
    uint8_t random[12];
    if (options.command != "view" || getentropy(random, sizeof random) != 0)
        return {};
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/varnello-";
    for (const uint8_t byte : random) {
        name += "0123456789abcdef"[byte >> 4];
        name += "0123456789abcdef"[byte & 0x0F];
    }
    return name;
}

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

viewer::DialogOptions DialogOptionsFor(const std::string& workFolder,
                                       const platform::ImageReader& images) {
    viewer::DialogOptions options;
    options.images = &images;
    options.pagesInMemory = true;
    options.viewsUnseen = true;  // `view` reads the one view it prints
    options.recentImages = false;
    options.dataFolder = workFolder;
    // PETSCII screens are drawn with the Unifont cells, the font opened at the first one.
    options.glyphs = [font = std::make_shared<platform::GlyphFont>()](char32_t code) {
        return font->Rows(code);
    };
    return options;
}

}  // namespace

Session::Session(const Options& options)
    : options_(options),
      files_(WorkFolderName(options)),
      window_([yes = options.yes](const platform::MemoryWindow::Message& message) {
          Err(message.text + '\n');
          if (message.kind != platform::MessageBoxKind::YesNoWarning) {
              return platform::MessageBoxAnswer::Ok;
          }
          return yes ? platform::MessageBoxAnswer::Yes : platform::MessageBoxAnswer::No;
      }),
      dialog_(window_, files_, processes_, DialogOptionsFor(files_.folder(), images_)) {
    dialog_.OnInitDialog();
}

Session::~Session() {
    if (!files_.made())
        return;
    for (const char* name : {"/source.prg", "/source.txt"}) {
        unlink((files_.folder() + name).c_str());
    }
    rmdir(files_.folder().c_str());
}

bool Session::WorkFiles::WriteFile(const std::string& path, std::string_view bytes) {
    // mkdir, unlike a check and then a write, fails on a folder or link someone else put there.
    if (!made_ && !folder_.empty() && path.starts_with(folder_ + "/"))
        made_ = mkdir(folder_.c_str(), 0700) == 0;
    return PosixFiles::WriteFile(path, bytes);
}

viewer::OpenResult Session::Open() {
    const viewer::PartitionPath path = viewer::SplitPartitionPath(options_.image, IsRegularFile);
    // A command reads one image: an archive of several must be told which.
    const viewer::PathImages found = viewer::ImagesAt(path.image, images_);
    if (found.images.size() > 1) {
        viewer::ImageEvent several =
            viewer::MakeEvent(viewer::ImageOutcome::SeveralImages, path.image, 0);
        several.images = static_cast<int>(found.images.size());
        several.member = viewer::SplitArchiveName(found.images.front())->second;
        Err("varnello-cli: " + path.image + ": " + viewer::ArchiveOutcomeText(several) + '\n');
        return viewer::OpenResult::Refused;
    }
    viewer::OpenResult result = dialog_.OpenImageFile(path.image);
    // No partition is opened from a directory that could not be read whole.
    if (!path.steps.empty() && (result != viewer::OpenResult::Opened || !OpenPartitions(path)))
        result = viewer::OpenResult::Refused;
    // The window says it on the status line; a script hears it beside the outcomes.
    if (const std::string faults = viewer::DirectoryFaultsText(dialog_.listing()); !faults.empty())
        Err("varnello-cli: " + options_.image + ": " + faults + '\n');
    for (const int column : options_.sortColumns) {
        dialog_.OnFileListHeaderClick(column);
    }
    return result;
}

bool Session::OpenPartitions(const viewer::PartitionPath& path) {
    std::string opened = path.image;
    for (const std::string& step : path.steps) {
        const std::optional<int> row = viewer::FindPartitionRow(dialog_.listing(), step);
        window_.ListSetSelectionMark(row ? ListRow(*row) : -1);
        if (!row || !dialog_.OnFileListDoubleClick()) {
            Err("varnello-cli: " + opened + ": " +
                (row ? step + " is not a partition or directory" : "no partition " + step) + '\n');
            return false;
        }
        opened += '/' + step;
    }
    return true;
}

int Session::RowCount() {
    return window_.ListItemCount() - ListRow(0);
}

int Session::ListRow(int row) const {
    const viewer::DirRows& rows = dialog_.listRows();
    return !rows.empty() && rows.front().parentDir ? row + 1 : row;
}

}  // namespace varnello::cli
