#include "cli/session.h"

#include <unistd.h>

#include <cstdlib>

#include "cli/output.h"

namespace varnello::cli {

namespace {

// A private folder for the work files of a tmpview on PATH; empty when none can be made or
// none is needed. Only `view` converts sources, and without a tmpview they are decoded in
// process.
std::string MakeWorkFolder(const Options& options) {
    if (options.command != "view" || platform::PosixProcessRunner().FindOnPath("tmpview").empty())
        return {};
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/varnello-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

viewer::DialogOptions DialogOptionsFor(const std::string& workFolder,
                                       const platform::ImageReader& images) {
    viewer::DialogOptions options;
    options.images = &images;
    options.pagesInMemory = true;
    options.viewsUnseen = true;  // `view` reads the one view it prints
    options.dataFolder = workFolder;
    return options;
}

}  // namespace

Session::Session(const Options& options)
    : options_(options),
      workFolder_(MakeWorkFolder(options)),
      window_([yes = options.yes](const platform::MemoryWindow::Message& message) {
          Err(message.text + '\n');
          if (message.kind != platform::MessageBoxKind::YesNoWarning) {
              return platform::MessageBoxAnswer::Ok;
          }
          return yes ? platform::MessageBoxAnswer::Yes : platform::MessageBoxAnswer::No;
      }),
      dialog_(window_, files_, processes_, DialogOptionsFor(workFolder_, images_)) {
    dialog_.OnInitDialog();
}

Session::~Session() {
    if (workFolder_.empty())
        return;
    for (const char* name : {"/source.prg", "/source.txt"}) {
        unlink((workFolder_ + name).c_str());
    }
    rmdir(workFolder_.c_str());
}

viewer::OpenResult Session::Open() {
    const viewer::OpenResult result = dialog_.OpenImageFile(options_.image);
    for (const int column : options_.sortColumns) {
        dialog_.OnFileListHeaderClick(column);
    }
    return result;
}

}  // namespace varnello::cli
