// An image or container file of any format read, built from the input, is opened in the dialog,
// answering Yes to every question; every listed row is selected so that its views render, with
// an entered address if the input asks; then the list is sorted, shown with the Epyx BASIC
// tokens, and one row is selected again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_image_layout.h"
#include "fuzz/no_system.h"
#include "platform/memory_window.h"
#include "platform/text.h"
#include "viewer/varnello_dlg.h"

namespace {

using namespace varnello;

// Fills `image` (kept from run to run, to spare an allocation) with a D64 or D71 from the
// input.
void BuildD64(const fuzz::ImageOptions& options, std::span<const uint8_t> data,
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

// A D81, D80 or D82: its directory track from the input, then the blocks nearest it.
void BuildSectorImage(disk::ImageFormat format, uint8_t size, std::span<const uint8_t> data,
                      std::vector<uint8_t>& image) {
    const disk::DiskFormat disk = *disk::DiskFormatOf(format);
    image.assign(size == fuzz::kWithErrorBytes ? disk.sizeWithErrors : disk.size, 0);
    size_t end = 0;
    static const auto orders = [] {
        std::array<std::vector<int>, 3> orders;
        for (size_t i = 0; i < orders.size(); ++i) {
            const disk::DiskFormat other = *disk::DiskFormatOf(fuzz::kOtherFormats[i]);
            orders[i] = fuzz::BlockOrder(other.layout, other.firstDirectory.track);
        }
        return orders;
    }();
    const std::vector<int>& order = orders[format == disk::ImageFormat::D81   ? 0
                                           : format == disk::ImageFormat::D80 ? 1
                                                                              : 2];
    for (const int offset : order) {
        if (data.empty())
            break;
        const size_t n = std::min<size_t>(data.size(), 256);
        std::copy_n(data.begin(), n, image.begin() + offset);
        end = std::max(end, offset + n);
        data = data.subspan(n);
    }
    if (size == fuzz::kEndsWithInput)
        image.resize(end);
    else if (size == fuzz::kOneByteShort)
        image.pop_back();
}

// The image file the input stands for, and the format its name gives it.
disk::ImageFormat BuildImage(const fuzz::ImageOptions& options, std::span<const uint8_t> data,
                             std::vector<uint8_t>& image) {
    if (!(options.kind & 4)) {
        BuildD64(options, data, image);
        return (options.kind & 3) == 1 ? disk::ImageFormat::D71 : disk::ImageFormat::D64;
    }
    const disk::ImageFormat format =
        fuzz::kOtherFormats[(options.kind >> 3) % fuzz::kOtherFormatCount];
    if (disk::IsSectorImage(format)) {
        BuildSectorImage(format, options.kind & 3, data, image);
        return format;
    }
    const std::string_view prefix =
        (options.kind & 3) == fuzz::kSignedPrefix ? fuzz::SignedPrefix(format) : "";
    image.assign(prefix.begin(), prefix.end());
    image.insert(image.end(), data.begin(), data.end());
    return format;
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
    const disk::ImageFormat format = BuildImage(
        options, std::span(bytes + fuzz::kOptionBytes, size - fuzz::kOptionBytes), image);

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
    dialog.OpenImageFile(fuzz::FileNameOf(format));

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
