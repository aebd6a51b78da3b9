// Zipcode packs: records of each kind and each kind of damage built here byte by byte, and the
// packs disk2zip writes of the corpus's disks against the disks and what zip2disk unpacks.
#include "disk/zipcode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "disk/directory.h"
#include "disk/geometry.h"
#include "disk/open_image.h"
#include "platform/posix_image_reader.h"
#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"

namespace varnello::disk {
namespace {

constexpr const char* kDisk2zip = VARNELLO_DISK2ZIP;  // empty when it was not found
constexpr const char* kZip2disk = VARNELLO_ZIP2DISK;

using Bytes = std::vector<uint8_t>;
using Parts = std::array<Bytes, kZipcodeParts>;

// Parts with their load addresses (and the first's disk ID) and no records.
Parts EmptyParts() {
    return {Bytes{0xFE, 0x03, '6', '4'}, Bytes{0x00, 0x04}, Bytes{0x00, 0x04}, Bytes{0x00, 0x04}};
}

void Append(Bytes& part, std::initializer_list<uint8_t> bytes) {
    part.insert(part.end(), bytes);
}

Bytes Block(uint8_t seed) {
    Bytes block(kBlockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 3 + seed);
    return block;
}

void AppendWhole(Bytes& part, int track, int sector, const Bytes& block) {
    Append(part, {static_cast<uint8_t>(track), static_cast<uint8_t>(sector)});
    part.insert(part.end(), block.begin(), block.end());
}

void AppendFill(Bytes& part, int track, int sector, uint8_t value) {
    Append(part, {static_cast<uint8_t>(track | 0x40), static_cast<uint8_t>(sector), value});
}

// A run-length record: its length byte counts the packed bytes that follow the marker.
void AppendRuns(Bytes& part, int track, int sector, uint8_t marker, const Bytes& packed) {
    Append(part, {static_cast<uint8_t>(track | 0x80), static_cast<uint8_t>(sector),
                  static_cast<uint8_t>(packed.size()), marker});
    part.insert(part.end(), packed.begin(), packed.end());
}

ZipcodeDisk Decode(const Parts& parts) {
    return DecodeZipcode({parts[0], parts[1], parts[2], parts[3]});
}

std::span<const uint8_t> BlockOf(const ZipcodeDisk& disk, int track, int sector) {
    return std::span<const uint8_t>(disk.bytes)
        .subspan(static_cast<size_t>(SectorOffset(track, sector)), kBlockSize);
}

SectorError ErrorOf(const ZipcodeDisk& disk, int track, int sector) {
    return disk.errors.at(static_cast<size_t>(SectorOffset(track, sector) / kBlockSize));
}

TEST(ZipcodeTest, NamesOfTheParts) {
    EXPECT_EQ(ZipcodePartOf("dir/3!game.d64"), 3);
    EXPECT_EQ(ZipcodePartOf("1!x"), 1);
    EXPECT_EQ(ZipcodePartOf("5!game"), std::nullopt);
    EXPECT_EQ(ZipcodePartOf("1!"), std::nullopt);
    EXPECT_EQ(ZipcodePartOf("4!dir/game"), std::nullopt);
    EXPECT_EQ(ZipcodePartPath("a/1!b/2!game.prg", 4), "a/1!b/4!game.prg");
}

// Each kind of record gives its block; every block no part gives is a read error.
TEST(ZipcodeTest, EachKindOfRecordGivesItsBlock) {
    Parts parts = EmptyParts();
    AppendWhole(parts[0], 1, 0, Block(1));
    AppendFill(parts[1], 9, 20, 0xAB);
    // 0x00 0xFE, then 253 times 0x55, then a literal 0x07: the marker stands for runs only.
    AppendRuns(parts[2], 18, 1, 0x07, {0x00, 0xFE, 0x07, 253, 0x55, 0x07, 1, 0x07});
    AppendWhole(parts[3], 35, 16, Block(4));
    const ZipcodeDisk disk = Decode(parts);

    ASSERT_EQ(disk.bytes.size(), static_cast<size_t>(kD64Size));
    EXPECT_EQ(Bytes(BlockOf(disk, 1, 0).begin(), BlockOf(disk, 1, 0).end()), Block(1));
    EXPECT_EQ(Bytes(BlockOf(disk, 9, 20).begin(), BlockOf(disk, 9, 20).end()),
              Bytes(kBlockSize, 0xAB));
    Bytes runs(kBlockSize, 0x55);
    runs[0] = 0x00;
    runs[1] = 0xFE;
    runs[255] = 0x07;
    EXPECT_EQ(Bytes(BlockOf(disk, 18, 1).begin(), BlockOf(disk, 18, 1).end()), runs);
    EXPECT_EQ(Bytes(BlockOf(disk, 35, 16).begin(), BlockOf(disk, 35, 16).end()), Block(4));
    for (const auto& [track, sector] : {std::pair{1, 0}, {9, 20}, {18, 1}, {35, 16}})
        EXPECT_EQ(ErrorOf(disk, track, sector), SectorError::None) << track << "/" << sector;
    EXPECT_EQ(ErrorOf(disk, 1, 1), SectorError::NotInPack);
    EXPECT_EQ(disk.unreadable, 683 - 4);
}

// A damaged record leaves its block unread; the part goes on after it where its length is known,
// and ends where it is not. Each case puts a sound record of 2/0 after the damage.
TEST(ZipcodeTest, DamagedRecordsAreReadErrorsOfTheirBlocks) {
    struct Case {
        const char* what;
        void (*damage)(Bytes& part);
        SectorError damagedBlock;  // of 1/5
        bool goesOn;               // the record of 2/0 after it is read
    };
    const Case cases[] = {
        {"runs that unpack to less than a block",
         [](Bytes& p) {
             AppendRuns(p, 1, 5, 0x07, {0x07, 200, 0x01});
         },
         SectorError::PackRecordDamaged, true},
        {"runs that unpack to more than a block",
         [](Bytes& p) {
             AppendRuns(p, 1, 5, 0x07, {0x07, 200, 0x01, 0x07, 100, 0x02});
         },
         SectorError::PackRecordDamaged, true},
        {"a marker without its count and value",
         [](Bytes& p) {
             AppendRuns(p, 1, 5, 0x07, {0x07, 0xFF});
         },
         SectorError::PackRecordDamaged, true},
        {"a track of another part", [](Bytes& p) { AppendFill(p, 9, 0, 0x11); },
         SectorError::NotInPack, true},
        {"track 0", [](Bytes& p) { AppendFill(p, 0, 5, 0x11); }, SectorError::NotInPack, true},
        {"a sector the track lacks", [](Bytes& p) { AppendFill(p, 1, 21, 0x11); },
         SectorError::NotInPack, true},
        {"a record of an unknown kind",
         [](Bytes& p) {
             Append(p, {0xC1, 5, 0x11});
         },
         SectorError::NotInPack, false},
        {"a run length past the part's end",
         [](Bytes& p) {
             Append(p, {0x81, 5, 0xF0, 0x07, 0x07});
         },
         SectorError::NotInPack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts parts = EmptyParts();
        c.damage(parts[0]);
        AppendFill(parts[0], 2, 0, 0x22);
        const ZipcodeDisk disk = Decode(parts);
        EXPECT_EQ(ErrorOf(disk, 1, 5), c.damagedBlock);
        EXPECT_EQ(ErrorOf(disk, 2, 0), c.goesOn ? SectorError::None : SectorError::NotInPack);
    }
}

TEST(ZipcodeTest, PartsCutShortOrWithoutSignatureGiveWhatTheyHold) {
    Parts parts = EmptyParts();
    AppendFill(parts[0], 1, 0, 0x11);
    AppendWhole(parts[0], 1, 1, Block(2));
    parts[0].resize(parts[0].size() - 1);  // the whole block cut short
    AppendFill(parts[1], 9, 0, 0x22);
    parts[1][1] = 0x08;  // not the load address of a part
    AppendFill(parts[2], 17, 0, 0x33);
    // A damaged record does not hide a later sound one of the same block, nor the other way.
    AppendRuns(parts[2], 17, 1, 0x07, {0x07, 1, 0x01});
    AppendFill(parts[2], 17, 1, 0x44);
    AppendFill(parts[2], 17, 1, 0x55);
    parts[3].clear();  // missing
    const ZipcodeDisk disk = Decode(parts);

    EXPECT_EQ(ErrorOf(disk, 1, 0), SectorError::None);
    EXPECT_EQ(ErrorOf(disk, 1, 1), SectorError::NotInPack);
    EXPECT_EQ(ErrorOf(disk, 9, 0), SectorError::NotInPack);
    EXPECT_EQ(ErrorOf(disk, 17, 0), SectorError::None);
    EXPECT_EQ(ErrorOf(disk, 17, 1), SectorError::None);
    EXPECT_EQ(BlockOf(disk, 17, 1)[0], 0x44);
    EXPECT_EQ(BlockOf(disk, 1, 1)[0], 0);  // unread blocks are zeros
    EXPECT_EQ(disk.unreadable, 683 - 3);
}

DiskImage LoadPack(const std::string& path) {
    platform::PosixImageReader reader;
    const ImageFile file = CheckImageFile(path, reader);
    EXPECT_EQ(file.check, FileCheck::Accepted);
    EXPECT_EQ(file.format, ImageFormat::Zipcode);
    DiskImage image;
    EXPECT_EQ(LoadImage(path, file.format, file.size, reader, image).load, Load::Loaded);
    return image;
}

// disk2zip's packs of the corpus's 35-track disks unpack to the disks, as zip2disk unpacks them,
// opened from any part; without a part its tracks are read errors and the rest stays.
TEST(ZipcodeTest, PacksOfRealDisksUnpackToTheDisks) {
    if (*kDisk2zip == '\0' || *kZip2disk == '\0')
        GTEST_SKIP() << "disk2zip or zip2disk was not found when the build was configured";
    int compared = 0;
    for (const std::string& path : test::CorpusImages()) {
        if (std::filesystem::file_size(path) != kD64Size)
            continue;
        SCOPED_TRACE(path);
        const std::string folder = test::TempFolder();
        const test::ProcessResult pack = test::RunProcess(kDisk2zip, {path, "disk"}, folder);
        ASSERT_EQ(pack.status, 0) << pack.err;
        const std::string d64 = test::ReadFileBytes(path);
        const Bytes expected(d64.begin(), d64.end());

        for (const char* part : {"1!disk", "3!disk"}) {
            const DiskImage image = LoadPack(folder + "/" + part);
            EXPECT_EQ(image.bytes, expected) << part;
            EXPECT_EQ(std::count(image.errors.begin(), image.errors.end(), SectorError::None), 683);
        }
        const test::ProcessResult unpack =
            test::RunProcess(kZip2disk, {"disk", "oracle.d64"}, folder);
        ASSERT_EQ(unpack.status, 0) << unpack.err;
        const std::string oracle = test::ReadFileBytes(folder + "/oracle.d64");
        EXPECT_EQ(LoadPack(folder + "/2!disk").bytes, Bytes(oracle.begin(), oracle.end()));

        std::filesystem::remove(folder + "/2!disk");
        const DiskImage partial = LoadPack(folder + "/1!disk");
        for (int track = 1; track <= 35; ++track) {
            const bool missing = track >= 9 && track <= 16;
            for (int sector = 0; sector < SectorsOnTrack(track); ++sector) {
                const int offset = SectorOffset(track, sector);
                ASSERT_EQ(partial.BlockError(offset),
                          missing ? SectorError::NotInPack : SectorError::None);
                if (!missing) {
                    ASSERT_TRUE(std::equal(partial.Block(offset).begin(),
                                           partial.Block(offset).end(), expected.begin() + offset));
                }
            }
        }
        EXPECT_EQ(ReadDirectory(partial).unreadableBlocks, 8 * 21);
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no 35-track disk in the corpus";
}

TEST(ZipcodeTest, APartWithoutItsLoadAddressIsNoZipcodePart) {
    for (const auto& [name, bytes] :
         {std::pair{"1!x", Bytes{0x00, 0x04, '6', '4'}}, std::pair{"2!x", Bytes{0xFE, 0x03}}}) {
        const std::string path = test::WriteFile(name, bytes);
        platform::PosixImageReader reader;
        DiskImage image;
        const LoadResult result =
            LoadImage(path, ImageFormat::Zipcode, bytes.size(), reader, image);
        EXPECT_EQ(result.load, Load::BadSignature) << name;
        EXPECT_EQ(result.container, ContainerCheck::BadSignature) << name;
        EXPECT_FALSE(image.loaded);
    }
}

}  // namespace
}  // namespace varnello::disk
