// An image built from the input is opened in the dialog, answering Yes to every question; every
// listed row is selected so that every view renders, an address is entered for each, and the
// list is sorted and shown again with the Epyx BASIC tokens.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_image_layout.h"
#include "fuzz/no_system.h"
#include "platform/memory_window.h"
#include "platform/text.h"
#include "viewer/varnello_dlg.h"

namespace {

using namespace varnello;

std::vector<uint8_t> BuildImage(const fuzz::ImageOptions& options, std::span<const uint8_t> data) {
    const bool d71 = (options.kind & 3) == 1;
    size_t size = d71 ? disk::kD71Size : disk::kD64Size;
    if ((options.kind & 3) == 2)
        size += 683;  // one error byte per block
    std::vector<uint8_t> image(size, 0);
    const size_t track18 = std::min<size_t>(data.size(), fuzz::kDirectoryTrackBlocks * 256);
    std::copy_n(data.begin(), track18, image.begin() + disk::kHeaderOffset);
    data = data.subspan(track18);
    for (const int offset : fuzz::DataBlockOrder(d71 ? 70 : 35)) {
        if (data.empty())
            break;
        const size_t n = std::min<size_t>(data.size(), 256);
        std::copy_n(data.begin(), n, image.begin() + offset);
        data = data.subspan(n);
    }
    if ((options.kind & 3) == 3)
        image.resize(disk::kHeaderOffset + 2 + 256 * (options.kind >> 4));
    return image;
}

void SelectEveryRow(viewer::CMyVarnelloDlg& dialog, platform::MemoryWindow& window,
                    const std::string& address) {
    for (int row = 0; row < window.ListItemCount(); ++row) {
        window.ListSetSelectionMark(row);
        dialog.OnFileListClick();
        window.SetControlText(viewer::IDC_START_ADDRESS, address);
        dialog.OnStartAddressEnter();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < fuzz::kOptionBytes)
        return 0;
    const fuzz::ImageOptions options{bytes[0], bytes[1],
                                     static_cast<uint16_t>(bytes[2] | bytes[3] << 8), bytes[4]};
    const std::vector<uint8_t> image =
        BuildImage(options, std::span(bytes + fuzz::kOptionBytes, size - fuzz::kOptionBytes));

    fuzz::MemoryImage reader(image);
    fuzz::NoFiles files;
    fuzz::NoProcesses processes;
    platform::MemoryWindow window(
        [](const platform::MemoryWindow::Message&) { return platform::MessageBoxAnswer::Yes; });
    viewer::DialogOptions dialogOptions;
    dialogOptions.pagesInMemory = true;
    dialogOptions.images = &reader;
    viewer::CMyVarnelloDlg dialog(window, files, processes, dialogOptions);
    dialog.OnInitDialog();
    dialog.OpenImageFile((options.kind & 3) == 1 ? "fuzz.d71" : "fuzz.d64");

    const std::string address = options.flags & 2
                                    ? "$" + platform::Format("%X", options.startAddress)
                                    : std::to_string(options.startAddress);
    SelectEveryRow(dialog, window, address);
    if (options.flags & 1)
        dialog.OnEpyxBasic();
    for (const int shift : {0, 4}) {
        if (options.headerClicks >> shift & 8)
            dialog.OnFileListHeaderClick(options.headerClicks >> shift & 7);
    }
    SelectEveryRow(dialog, window, address);
    return 0;
}
