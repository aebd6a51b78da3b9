// The viewer dialog driven through a window kept in memory.
#pragma once

#include <string>

#include "platform/memory_window.h"
#include "viewer/varnello_dlg.h"

namespace varnello::test {

struct ViewerHarness {
    platform::MemoryWindow window{
        [](const platform::MemoryWindow::Message&) { return platform::MessageBoxAnswer::Yes; }};
    viewer::CMyVarnelloDlg dialog{window};

    ViewerHarness() { dialog.OnInitDialog(); }

    // Selects a row the way a click does.
    void Select(int row) {
        window.ListSetSelectionMark(row);
        dialog.OnFileListClick();
    }

    std::string Text(int id) const { return window.ControlText(id); }
};

}  // namespace varnello::test
