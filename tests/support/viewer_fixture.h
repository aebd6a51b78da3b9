// The viewer dialog driven through a window kept in memory, with a file system and outside
// programs in memory too.
#pragma once

#include <string>

#include "platform/memory_window.h"
#include "support/fake_system.h"
#include "viewer/varnello_dlg.h"

namespace varnello::test {

struct ViewerHarness {
    // Runs the start-up unless told not to: tests that set up files or programs first call
    // Start() themselves.
    explicit ViewerHarness(bool start = true, viewer::DialogOptions options = {})
        : dialog(window, files, processes, std::move(options)) {
        if (start)
            Start();
    }

    void Start() { dialog.OnInitDialog(); }

    // Selects a row the way a click does.
    void Select(int row) {
        window.ListSetSelectionMark(row);
        dialog.OnFileListClick();
    }

    std::string Text(int id) const { return window.ControlText(id); }

    // The page the browser shows, from its file or from memory.
    std::string Page() const {
        if (window.pagePath().empty())
            return window.page();
        const auto file = files.files.find(window.pagePath());
        return file == files.files.end() ? std::string() : file->second;
    }

    platform::MemoryWindow window{
        [](const platform::MemoryWindow::Message&) { return platform::MessageBoxAnswer::Yes; }};
    FakeFiles files;
    FakeProcessRunner processes{files};
    viewer::CMyVarnelloDlg dialog;
};

}  // namespace varnello::test
