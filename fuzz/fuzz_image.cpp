// An image built from the input is opened in the dialog, answering Yes to every question; every
// listed row is selected so that its views render, with an entered address if the input asks;
// then the list is sorted, shown with the Epyx BASIC tokens, and one row is selected again.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_image_layout.h"
#include "fuzz/no_system.h"
#include "platform/memory_window.h"
#include "platform/text.h"
#include "viewer/varnello_dlg.h"

namespace {

using namespace varnello;

// Fills `image` (kept from run to run, to spare an allocation) from the input.
void BuildImage(const fuzz::ImageOptions& options, std::span<const uint8_t> data,
                std::vector<uint8_t>& image) {
    const bool d71 = (options.kind & 3) == 1;
    size_t size = d71 ? disk::kD71Size : disk::kD64Size;
    if ((options.kind & 3) == 2)
        size += 683;  // one error byte per block
    image.assign(size, 0);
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
}

void SelectRow(viewer::CMyVarnelloDlg& dialog, platform::MemoryWindow& window, int row,
               const std::string* address) {
    window.ListSetSelectionMark(row);
    dialog.OnFileListClick();
    if (address) {
        window.SetControlText(viewer::IDC_START_ADDRESS, *address);
        dialog.OnStartAddressEnter();
    }
    // Every view of the selection, as a user who clicks through them sees it.
    for (int view = viewer::ViewBasic; view <= viewer::ViewScrCode; ++view)
        dialog.RenderView(static_cast<viewer::ViewMode>(view));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < fuzz::kOptionBytes)
        return 0;
    const fuzz::ImageOptions options{
        bytes[0], bytes[1], static_cast<uint16_t>(bytes[2] | bytes[3] << 8), bytes[4], bytes[5]};
    static std::vector<uint8_t> image;
    BuildImage(options, std::span(bytes + fuzz::kOptionBytes, size - fuzz::kOptionBytes), image);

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
    for (int row = 0; row < window.ListItemCount(); ++row) {
        SelectRow(dialog, window, row, options.flags & 4 ? &address : nullptr);
    }
    if (options.flags & 1)
        dialog.OnEpyxBasic();
    for (const int shift : {0, 4}) {
        if (options.headerClicks >> shift & 8)
            dialog.OnFileListHeaderClick(options.headerClicks >> shift & 7);
    }
    if (window.ListItemCount() > 0)
        SelectRow(dialog, window, options.rowAfterSort % window.ListItemCount(), &address);
    return 0;
}
