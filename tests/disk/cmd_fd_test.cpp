// CMD FD disks (D1M, D2M, D4M): the partition table read as a directory, partitions opened as
// the disks they hold, and tables that point where they should not.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "disk/cmd_partitions.h"
#include "disk/directory.h"
#include "disk/open_image.h"
#include "support/cmd_builder.h"
#include "support/corpus.h"
#include "support/image_builder.h"

namespace varnello::disk {
namespace {

using test::FdBuilder;
using test::FdType;
using test::NativeBuilder;

std::string Name(const DirectoryEntry& entry) {
    std::string name(entry.name.begin(), entry.name.end());
    return name.substr(0, name.find('\xA0'));
}

std::vector<uint8_t> CorpusD81() {
    for (const std::string& path : test::CorpusFormatFiles()) {
        if (path.ends_with("Lorenz.d81")) {
            std::ifstream in(path, std::ios::binary);
            return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
        }
    }
    return {};
}

// A native partition of two tracks with one file.
std::vector<uint8_t> NativeContents() {
    NativeBuilder native(2, "INSIDE", "IN");
    native.SetEntry({1, 34}, 0,
                    {.type = 0x82,
                     .first = {2, 0},
                     .name = "HELLO",
                     .blocks = native.WriteChain({{2, 0}}, test::Bytes("\x01\x08HELLO"))});
    return native.bytes();
}

TEST(FdDiskTest, PartitionsListAndOpenAsTheirDisks) {
    const std::vector<uint8_t> d81 = CorpusD81();
    if (d81.size() != kD81Size)
        GTEST_SKIP() << "no corpus D81";
    const std::vector<uint8_t> native = NativeContents();
    const std::vector<uint8_t> d64 = test::ImageBuilder::D64("EMULATED", "E1").bytes();
    // Each FD size: its tracks of 40, 80 or 160 sectors put the table on another offset. A
    // 1581 partition fills a D1M: there it is left out.
    for (const auto& [format, perTrack] :
         {std::pair{ImageFormat::D1M, 40}, {ImageFormat::D2M, 80}, {ImageFormat::D4M, 160}}) {
        SCOPED_TRACE(FormatName(format));
        FdBuilder fd(format);
        fd.AddPartition(1, FdType::Native, "NATIVE PART", 0, 256, native);
        fd.AddPartition(4, FdType::C1541, "1541 PART", 256, 342, d64);
        if (format != ImageFormat::D1M)
            fd.AddPartition(9, FdType::C1581, "1581 PART", 598, 1600, d81);
        const DiskImage image = fd.Image();
        EXPECT_EQ(image.bytes.size(), 81u * perTrack * 256);

        const Directory table = ReadDirectory(image);
        ASSERT_EQ(table.entries.size(), format == ImageFormat::D1M ? 2u : 3u);
        const DirectoryEntry& nativeRow = table.entries[0];
        EXPECT_EQ(Name(nativeRow), "NATIVE PART");
        EXPECT_EQ(nativeRow.blocks, 512);
        EXPECT_EQ(nativeRow.firstTrack, 1);
        EXPECT_EQ(nativeRow.firstSector, 0);
        EXPECT_EQ(nativeRow.offset, static_cast<int>(fd.EntryOffset(1)) + 5);
        const DirectoryEntry& d64Row = table.entries[1];
        EXPECT_EQ(d64Row.partition->slot, 4);
        EXPECT_EQ(d64Row.blocks, 684);  // 683 rounded up to whole 512-byte units
        EXPECT_EQ(d64Row.firstTrack, 512 / perTrack + 1);
        EXPECT_EQ(d64Row.firstSector, 512 % perTrack);

        const std::optional<DiskImage> nativeDisk = OpenPartition(image, *nativeRow.partition);
        ASSERT_TRUE(nativeDisk);
        EXPECT_EQ(nativeDisk->format, ImageFormat::Dnp);
        EXPECT_EQ(nativeDisk->bytes, native);
        const Directory nativeDir = ReadDirectory(*nativeDisk);
        EXPECT_EQ(nativeDir.diskId, "IN");
        ASSERT_EQ(nativeDir.entries.size(), 1u);
        EXPECT_EQ(Name(nativeDir.entries[0]), "HELLO");
        EXPECT_EQ(nativeDir.entries[0].loadAddress, 0x0801);

        // A 1541 partition is the first 683 blocks of its units.
        const std::optional<DiskImage> d64Disk = OpenPartition(image, *d64Row.partition);
        ASSERT_TRUE(d64Disk);
        EXPECT_EQ(d64Disk->format, ImageFormat::D64);
        EXPECT_EQ(d64Disk->bytes, d64);
        EXPECT_EQ(ReadDirectory(*d64Disk).diskId, "E1");
        if (format == ImageFormat::D1M)
            continue;

        // The 1581 partition is the corpus D81, byte for byte, and lists as it does.
        const DirectoryEntry& d81Row = table.entries[2];
        EXPECT_EQ(Name(d81Row), "1581 PART");
        EXPECT_EQ(d81Row.blocks, 3200);
        const std::optional<DiskImage> opened = OpenPartition(image, *d81Row.partition);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->format, ImageFormat::D81);
        EXPECT_EQ(opened->bytes, d81);
        const Directory inside = ReadDirectory(*opened);
        const Directory direct = ReadDirectory(test::LoadedImage(d81, ImageFormat::D81));
        EXPECT_EQ(inside.diskName, direct.diskName);
        EXPECT_EQ(inside.blocksFree, direct.blocksFree);
        ASSERT_EQ(inside.entries.size(), direct.entries.size());
        ASSERT_FALSE(inside.entries.empty());
        for (size_t i = 0; i < inside.entries.size(); ++i) {
            EXPECT_EQ(inside.entries[i].name, direct.entries[i].name);
            EXPECT_EQ(inside.entries[i].loadAddress, direct.entries[i].loadAddress);
        }
    }
}

TEST(FdDiskTest, PartitionsThatDoNotFitStayInsideTheImage) {
    FdBuilder fd(ImageFormat::D1M);
    // Past the image's end: listed, never opened.
    fd.AddPartition(1, FdType::C1581, "PAST END", 1000, 1600);
    fd.AddPartition(2, FdType::Native, "HUGE", 0, 0xFFFFFF);
    // Shorter than its disk: only its own blocks make the opened image.
    fd.AddPartition(3, FdType::C1581, "SHORT", 0, 100, std::vector<uint8_t>(kD81Size, 0x11));
    // Kinds not read, and the system partition, are no rows.
    fd.AddPartition(5, static_cast<FdType>(7), "PRINT BUFFER", 0, 100);
    fd.AddPartition(6, static_cast<FdType>(0xFF), "SYSTEM TOO", 0, 100);
    const DiskImage image = fd.Image();
    const Directory table = ReadDirectory(image);
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_TRUE(table.entries[0].partition->beyondEnd);
    EXPECT_FALSE(OpenPartition(image, *table.entries[0].partition));
    EXPECT_TRUE(table.entries[1].partition->beyondEnd);
    EXPECT_FALSE(OpenPartition(image, *table.entries[1].partition));

    const std::optional<DiskImage> shortDisk = OpenPartition(image, *table.entries[2].partition);
    ASSERT_TRUE(shortDisk);
    EXPECT_EQ(shortDisk->bytes.size(), 100u * 512);
    EXPECT_EQ(shortDisk->size, kD81Size);
    const Directory dir = ReadDirectory(*shortDisk);  // its header lies beyond: nothing read
    EXPECT_TRUE(dir.entries.empty());
    EXPECT_TRUE(dir.diskName.empty());
}

TEST(FdDiskTest, ImagesWithoutTheSystemPartitionAreRefused) {
    FdBuilder fd(ImageFormat::D2M);
    fd.AddPartition(1, FdType::Native, "PART", 0, 256);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool sizeDoubtful;
        Load load;
    };
    std::vector<uint8_t> unsigned_ = fd.bytes();
    unsigned_[80 * 80 * 256 + 5 * 256 + 0xF0] = 'X';
    std::vector<uint8_t> cut = fd.bytes();
    cut.resize(80 * 80 * 256 + 5 * 256 + 0xFF);  // ends inside the signature
    std::vector<uint8_t> longer = fd.bytes();
    longer.resize(longer.size() + 1000);
    const Case cases[] = {
        {"sound", fd.bytes(), false, Load::Loaded},
        {"no signature", unsigned_, false, Load::BadSignature},
        {"cut short", cut, true, Load::BadSignature},
        {"longer than a D2M", longer, true, Load::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = test::WriteFile("disk.d2m", c.bytes);
        const ImageFile file = CheckImageFile(path, platform::FileSystemImages());
        EXPECT_EQ(file.check, FileCheck::Accepted);
        EXPECT_EQ(file.sizeDoubtful, c.sizeDoubtful);
        EXPECT_EQ(file.expectedSize, 81u * 80 * 256);
        DiskImage image;
        const LoadResult result =
            LoadImage(path, ImageFormat::D2M, file.size, platform::FileSystemImages(), image);
        EXPECT_EQ(result.load, c.load);
        if (c.load == Load::BadSignature) {
            EXPECT_EQ(result.partitions, PartitionTableCheck::NoSignature);
            EXPECT_FALSE(image.loaded);
        } else {
            EXPECT_EQ(ReadDirectory(image).entries.size(), 1u);
        }
    }
}

}  // namespace
}  // namespace varnello::disk
