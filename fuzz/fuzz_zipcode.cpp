// Four Zipcode parts unpacked into a disk, then its directory and every file's chain read as
// the window reads them.
//
// Input: an option byte (bit N set: part N+1 without its load address put in front), the sizes
// of parts 1 to 3 (two bytes each, low first, cut to what is left), then the parts; part 4 is
// the rest.
#include <array>
#include <cstdint>
#include <span>

#include "disk/directory.h"
#include "disk/file_chain.h"
#include "disk/geometry.h"
#include "disk/zipcode.h"
#include "viewer/image_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    constexpr size_t kHeader = 7;
    if (size < kHeader)
        return 0;
    const uint8_t options = bytes[0];
    std::span<const uint8_t> rest(bytes + kHeader, size - kHeader);
    std::array<std::vector<uint8_t>, disk::kZipcodeParts> parts;
    for (size_t part = 0; part < parts.size(); ++part) {
        size_t length = rest.size();
        if (part + 1 < parts.size())
            length = std::min<size_t>(bytes[1 + 2 * part] | bytes[2 + 2 * part] << 8, length);
        if (!(options >> part & 1)) {
            parts[part] = part == 0 ? std::vector<uint8_t>{0xFE, 0x03, '6', '4'}
                                    : std::vector<uint8_t>{0x00, 0x04};
        }
        parts[part].insert(parts[part].end(), rest.begin(),
                           rest.begin() + static_cast<std::ptrdiff_t>(length));
        rest = rest.subspan(length);
    }
    disk::ZipcodeDisk unpacked = disk::DecodeZipcode({parts[0], parts[1], parts[2], parts[3]});
    constexpr size_t kBlocks = disk::kD64Size / disk::kBlockSize;
    if (unpacked.bytes.size() != disk::kD64Size || unpacked.errors.size() != kBlocks ||
        unpacked.unreadable < 0 || static_cast<size_t>(unpacked.unreadable) > kBlocks)
        __builtin_trap();

    static disk::DiskImage image;
    image.format = disk::ImageFormat::Zipcode;
    image.bytes = std::move(unpacked.bytes);
    image.errors = std::move(unpacked.errors);
    image.size = size;
    image.fileName = "1!fuzz";
    image.loaded = true;
    const disk::Directory dir = disk::ReadDirectory(image);
    viewer::ListingOf(dir, image.format);
    static disk::FileData data;
    for (const disk::DirectoryEntry& entry : dir.entries)
        disk::ReadFileChain(image, entry.firstTrack, entry.firstSector, data);
    return 0;
}
