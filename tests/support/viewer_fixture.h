// The viewer dialog driven through a window kept in memory, with a file system and outside
// programs in memory too.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/memory_window.h"
#include "support/fake_system.h"
#include "support/image_builder.h"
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

    // A control's text; a view of the selected file is rendered first, as the command-line
    // tool reads it.
    std::string Text(int id) {
        for (int view = viewer::ViewBasic; view < viewer::kViewCount; ++view) {
            if (viewer::kViewControl[view] == id)
                dialog.RenderView(static_cast<viewer::ViewMode>(view));
        }
        return window.ControlText(id);
    }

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

// A file's bytes: the load address, then `data`.
inline std::vector<uint8_t> WithLoadAddress(int address, std::string_view data) {
    std::vector<uint8_t> bytes(data.size() + 2);
    bytes[0] = static_cast<uint8_t>(address & 0xFF);
    bytes[1] = static_cast<uint8_t>(address >> 8);
    std::copy(data.begin(), data.end(), bytes.begin() + 2);
    return bytes;
}

// A D64 with one-block files on track 17, listed in the order they are added.
class FileDisk {
  public:
    // Adds a file on its own block and a directory entry for it; returns its row.
    int AddFile(std::span<const uint8_t> bytes, Entry entry) {
        const int row = rows_++;
        entry.first = {17, row};
        disk.WriteChain({entry.first}, bytes);
        disk.SetEntry(1 + row / 8 * 3, row % 8, entry);
        if (row % 8 == 7)
            disk.SetLink({18, 1 + row / 8 * 3}, 18, 4 + row / 8 * 3);
        return row;
    }

    ImageBuilder disk = ImageBuilder::D64();

  private:
    int rows_ = 0;
};

}  // namespace varnello::test
