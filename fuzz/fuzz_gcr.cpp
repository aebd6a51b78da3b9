// A G64, G71 or NIB file decoded into its blocks, and its directory read from them. Faster
// than fuzz_image, which also lists and renders: the decoder gets many more runs.
//
// Input: an option byte (bit 2 clear, bits 0-1: 1 puts a G64 file's first bytes in front of the
// rest, 2 a G71 file's; bit 2 set: a NIB file, bits 0-1 equal to 1 putting a NIB file's first
// bytes in front; otherwise the rest is the whole file), then the file.
#include <cstdint>
#include <span>
#include <string_view>

#include "disk/directory.h"
#include "disk/gcr_image.h"
#include "fuzz/fuzz_image_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    const std::span<const uint8_t> input(bytes + 1, size - 1);
    const bool nib = (bytes[0] & 4) != 0;
    std::string_view prefix;
    if ((bytes[0] & 3) == 1)
        prefix = fuzz::SignedPrefix(nib ? disk::ImageFormat::Nib : disk::ImageFormat::G64);
    else if ((bytes[0] & 3) == 2 && !nib)
        prefix = fuzz::SignedPrefix(disk::ImageFormat::G71);
    static std::vector<uint8_t> file;
    file.assign(prefix.begin(), prefix.end());
    file.insert(file.end(), input.begin(), input.end());

    disk::GcrDisk gcr = nib ? disk::DecodeNibImage(file) : disk::DecodeGcrImage(file);
    if (gcr.check != disk::GcrCheck::Decoded)
        return 0;
    // What the rest of the program relies on: one error per block, the tracks of the layout.
    const bool tracksRight =
        gcr.doubleSided ? gcr.tracks == 70 : gcr.tracks >= 35 && gcr.tracks <= 42;
    if (gcr.bytes.size() != gcr.errors.size() * 256 || !tracksRight ||
        gcr.bytes.size() !=
            static_cast<size_t>(disk::LayoutSize(gcr.doubleSided ? disk::Layout::C1571
                                                                 : disk::Layout::C1541Extended)) -
                (gcr.doubleSided ? 0 : 256 * 17 * (42 - gcr.tracks)) ||
        gcr.unreadable < 0 || static_cast<size_t>(gcr.unreadable) > gcr.errors.size() ||
        (nib && gcr.doubleSided))
        __builtin_trap();

    disk::DiskImage image;
    image.format = nib               ? disk::ImageFormat::Nib
                   : gcr.doubleSided ? disk::ImageFormat::G71
                                     : disk::ImageFormat::G64;
    image.bytes = std::move(gcr.bytes);
    image.errors = std::move(gcr.errors);
    image.size = file.size();
    image.loaded = true;
    const disk::Directory dir = disk::ReadDirectory(image);
    if (dir.unreadableBlocks != gcr.unreadable)
        __builtin_trap();
    return 0;
}
