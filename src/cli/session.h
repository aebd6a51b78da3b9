// An image opened in the viewer with a window kept in memory: message boxes go to standard
// error, questions are answered from the --yes flag.
#pragma once

#include "cli/options.h"
#include "platform/memory_window.h"
#include "viewer/varnello_dlg.h"

namespace varnello::cli {

class Session {
  public:
    explicit Session(const Options& options);

    viewer::OpenResult Open(const std::string& path) { return dialog_.OpenImageFile(path); }

    platform::MemoryWindow& window() { return window_; }
    viewer::CMyVarnelloDlg& dialog() { return dialog_; }

  private:
    platform::MemoryWindow window_;
    viewer::CMyVarnelloDlg dialog_;
};

}  // namespace varnello::cli
