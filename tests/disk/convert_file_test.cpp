// GEOS Convert files read back: the Convert files written of GEOS files on a disk give the
// entry and the bytes the disk gives, and damaged ones one outcome each.
#include "disk/convert_file.h"

#include <gtest/gtest.h>

#include "disk/directory.h"
#include "disk/file_chain.h"
#include "disk/geos_convert.h"
#include "support/geos_disk.h"

namespace varnello::disk {
namespace {

using test::GeosData;
using test::GeosDisk;
using test::RecordFile;

std::vector<uint8_t> ConvertOf(const DiskImage& image) {
    const std::optional<ConvertedFile> converted =
        ConvertGeosFile(image, ReadDirectory(image).entries.at(0));
    EXPECT_TRUE(converted);
    return converted ? converted->bytes : std::vector<uint8_t>{};
}

// The one entry of a Convert file lists as the disk's entry.
void ExpectEntryOfTheDisk(const Container& container, const DirectoryEntry& onDisk) {
    ASSERT_EQ(container.check, ContainerCheck::Read);
    ASSERT_EQ(container.entries.size(), 1u);
    const ContainerEntry& entry = container.entries[0];
    EXPECT_EQ(entry.name, onDisk.name);
    EXPECT_EQ(entry.type, onDisk.type);
    EXPECT_EQ(entry.geosType, onDisk.geosType);
    EXPECT_EQ(entry.blocks, onDisk.blocks);
    EXPECT_EQ(entry.loadAddress, onDisk.loadAddress);
}

TEST(ConvertFileTest, SequentialFileGivesItsChainsBytes) {
    GeosDisk geos(0);
    geos.disk.WriteChain({{17, 0}, {17, 2}}, GeosData(400, 3));
    geos.Entry()[2] = 0x82;  // a program: its first two bytes are listed as its load address
    geos.SetBlocks(3);
    const DiskImage image = geos.disk.Image();
    const DirectoryEntry onDisk = ReadDirectory(image).entries.at(0);
    const std::vector<uint8_t> cvt = ConvertOf(image);

    const Container container = ReadConvertFile(cvt);
    ExpectEntryOfTheDisk(container, onDisk);
    ASSERT_TRUE(onDisk.loadAddress);
    FileData chain;
    const ChainRead read = ReadFileChain(image, 17, 0, chain);
    EXPECT_EQ(ContainerFileBytes(cvt, container.entries.at(0)),
              std::vector<uint8_t>(chain.bytes.begin(), chain.bytes.begin() + read.length));
    EXPECT_FALSE(ConvertFileRecords(cvt));
}

TEST(ConvertFileTest, RecordFileGivesItsIndexAndItsRecords) {
    GeosDisk geos = RecordFile();
    const DiskImage image = geos.disk.Image();
    const DirectoryEntry onDisk = ReadDirectory(image).entries.at(0);
    const std::vector<uint8_t> cvt = ConvertOf(image);

    const Container container = ReadConvertFile(cvt);
    ExpectEntryOfTheDisk(container, onDisk);
    // Its bytes are its first block's, the index as the Convert file keeps it.
    EXPECT_EQ(ContainerFileBytes(cvt, container.entries.at(0)),
              std::vector<uint8_t>(cvt.begin() + 508, cvt.begin() + 762));
    FileData records;
    const std::optional<int> length = ReadGeosRecords(image, 17, 0, records);
    ASSERT_TRUE(length);
    EXPECT_EQ(ConvertFileRecords(cvt),
              std::vector<uint8_t>(records.bytes.begin(), records.bytes.begin() + *length));
}

// Split into parts, records keep their numbers: GEOS documents address a record by its place
// in the index (a GeoWrite page, a GeoPaint strip), and an empty place stays empty.
TEST(ConvertFileTest, SplitKeepsEachRecordAtItsNumber) {
    const std::vector<uint8_t> cvt = ConvertOf(RecordFile().disk.Image());
    const std::optional<GeosFileParts> parts = SplitConvertFile(cvt);
    ASSERT_TRUE(parts);
    EXPECT_TRUE(parts->records);
    EXPECT_EQ(parts->entry.size(), 30u);
    EXPECT_EQ(parts->info.size(), 254u);
    ASSERT_EQ(parts->recordList.size(), 127u);
    EXPECT_EQ(std::vector<uint8_t>(parts->recordList[0].begin(), parts->recordList[0].end()),
              GeosData(300, 1));
    EXPECT_TRUE(parts->recordList[1].empty());
    EXPECT_EQ(std::vector<uint8_t>(parts->recordList[2].begin(), parts->recordList[2].end()),
              GeosData(10, 2));
    EXPECT_FALSE(SplitConvertFile(std::span(cvt).first(300)));
}

// An index pair keeps the low byte of its record's blocks: the last record runs to the file's
// end however many blocks it has.
TEST(ConvertFileTest, LastRecordOfMoreThan255BlocksRunsToTheEnd) {
    std::vector<uint8_t> cvt = ConvertOf(RecordFile().disk.Image());
    cvt.resize(762 + 2 * 254);  // record 0 as written, filled to its two blocks
    const std::vector<uint8_t> first(cvt.begin() + 762, cvt.begin() + 762 + 300);
    const std::vector<uint8_t> large = GeosData(299 * 254 + 15, 5);  // 300 blocks
    cvt.insert(cvt.end(), large.begin(), large.end());
    cvt[508 + 2] = 300 & 0xFF;        // record 1 in place of the empty one
    cvt[508 + 3] = 16;                // its last block's bytes 2 to 16
    cvt[508 + 4] = cvt[508 + 5] = 0;  // the end of the index

    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), large.begin(), large.end());
    EXPECT_EQ(ReadConvertFile(cvt).check, ContainerCheck::Read);
    EXPECT_EQ(ConvertFileRecords(cvt), expected);
}

TEST(ConvertFileTest, DamagedFilesGiveOneOutcomeEach) {
    const std::vector<uint8_t> records = ConvertOf(RecordFile().disk.Image());
    GeosDisk sequentialDisk(0);
    sequentialDisk.disk.WriteChain({{17, 0}}, GeosData(100, 3));
    const std::vector<uint8_t> sequential = ConvertOf(sequentialDisk.disk.Image());
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        ContainerCheck check;
    };
    const auto changed = [](std::vector<uint8_t> file, size_t at, uint8_t value) {
        file.at(at) = value;
        return file;
    };
    const auto cut = [](const std::vector<uint8_t>& file, size_t size) {
        return std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    };
    const Case cases[] = {
        {"sound records", records, ContainerCheck::Read},
        {"SEQ in the signature", changed(changed(changed(records, 30, 'S'), 31, 'E'), 32, 'Q'),
         ContainerCheck::Read},
        {"sequential, its data cut to nothing", cut(sequential, 508), ContainerCheck::Read},
        {"cut inside the info block", cut(sequential, 507), ContainerCheck::TooSmall},
        {"records cut inside the index", cut(records, 761), ContainerCheck::TooSmall},
        {"no signature", changed(records, 33, '_'), ContainerCheck::BadSignature},
        {"another structure's signature", changed(records, 30, 'U'), ContainerCheck::BadSignature},
        {"the last record cut short", cut(records, records.size() - 1),
         ContainerCheck::RecordsPastEnd},
        {"a record of more blocks than the file holds", changed(records, 508, 3),
         ContainerCheck::RecordsPastEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Container container = ReadConvertFile(c.file);
        EXPECT_EQ(container.check, c.check);
        EXPECT_EQ(container.entries.size(), c.check == ContainerCheck::Read ? 1u : 0u);
        EXPECT_EQ(ConvertFileRecords(c.file).has_value(),
                  c.check == ContainerCheck::Read && c.file[21] == 1);
    }
}

}  // namespace
}  // namespace varnello::disk
