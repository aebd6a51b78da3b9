// GEOS files written as Convert files: the real GEOS files of the corpus against what cbmconvert
// writes for them, a record file built here byte by byte, and files that are not GEOS files or
// whose chains break.
#include "disk/geos_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "disk/open_image.h"
#include "platform/posix_image_reader.h"
#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/geos_disk.h"

namespace varnello::disk {
namespace {

using test::Block;
using test::GeosData;
using test::GeosDisk;
using test::RecordFile;

constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found
constexpr std::string_view kSignature = "PRG formatted GEOS file V1.0";

// The Convert files cbmconvert writes for the disk image `path`, by the 16 name bytes of their
// directory entry. Other files it writes are left out.
std::multimap<std::string, std::vector<uint8_t>> CbmconvertFiles(const std::string& path) {
    const std::string folder = test::TempFolder();
    const test::ProcessResult run = test::RunProcess(kCbmconvert, {"-N", "-d", path}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    std::multimap<std::string, std::vector<uint8_t>> files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = test::ReadFileBytes(item.path().string());
        if (bytes.size() >= 254 && bytes.compare(30, kSignature.size(), kSignature) == 0)
            files.emplace(bytes.substr(3, 16), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    return files;
}

DiskImage Load(const std::string& path) {
    platform::PosixImageReader reader;
    const ImageFile file = CheckImageFile(path, reader);
    DiskImage image;
    EXPECT_EQ(LoadImage(path, file.format, file.size, reader, image).load, Load::Loaded);
    image.fileName = path;
    return image;
}

std::optional<ConvertedFile> Convert(const DiskImage& image) {
    const Directory dir = ReadDirectory(image);
    EXPECT_FALSE(dir.entries.empty());
    return dir.entries.empty() ? std::nullopt : ConvertGeosFile(image, dir.entries[0]);
}

std::optional<ConvertedFile> Convert(const GeosDisk& geos) {
    return Convert(geos.disk.Image());
}

// The first block of a Convert file: the entry's 30 bytes, the signature, zeros.
std::vector<uint8_t> ConvertHeader(GeosDisk& geos, int blocks) {
    std::vector<uint8_t> header(geos.Entry() + 2, geos.Entry() + 32);
    header[1] = header[2] = 0;    // first block
    header[19] = header[20] = 0;  // info block
    header[28] = static_cast<uint8_t>(blocks);
    header[29] = 0;
    header.insert(header.end(), kSignature.begin(), kSignature.end());
    header.resize(254);
    const uint8_t* info = geos.disk.BlockAt(17, 1);
    header.insert(header.end(), info + 2, info + 256);
    return header;
}

TEST(GeosConvertTest, RecordFileByteForByte) {
    GeosDisk geos = RecordFile();
    std::vector<uint8_t> expected = ConvertHeader(geos, 5);
    // Each record's link becomes its number of blocks and its last block's link sector byte.
    std::vector<uint8_t> index = {2, 47, 0x00, 0xFF, 1, 11, 0x00, 0x00};
    index.resize(254);
    expected.insert(expected.end(), index.begin(), index.end());
    // Every record but the last fills whole blocks.
    std::vector<uint8_t> first = GeosData(300, 1);
    first.resize(508);
    expected.insert(expected.end(), first.begin(), first.end());
    const std::vector<uint8_t> last = GeosData(10, 2);
    expected.insert(expected.end(), last.begin(), last.end());

    const std::optional<ConvertedFile> converted = Convert(geos);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->bytes, expected);
    EXPECT_EQ(converted->read.end, ChainEnd::LastBlock);
    EXPECT_EQ(converted->read.length, static_cast<int>(expected.size()));

    if (*kCbmconvert == '\0')
        GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    const auto written = CbmconvertFiles(geos.disk.Save("records.d64"));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->second, expected);
}

TEST(GeosConvertTest, SequentialFileByteForByte) {
    GeosDisk geos(0);
    geos.disk.WriteChain({{17, 0}, {17, 2}}, GeosData(400, 3));
    geos.SetBlocks(0);  // a wrong count: the Convert file gives the blocks read
    std::vector<uint8_t> expected = ConvertHeader(geos, 3);
    const std::vector<uint8_t> data = GeosData(400, 3);
    expected.insert(expected.end(), data.begin(), data.end());

    const std::optional<ConvertedFile> converted = Convert(geos);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->bytes, expected);
    EXPECT_EQ(converted->read.end, ChainEnd::LastBlock);

    if (*kCbmconvert == '\0')
        GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    const auto written = CbmconvertFiles(geos.disk.Save("sequential.d64"));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->second, expected);
}

TEST(GeosConvertTest, EntriesThatAreNoGeosFilesGiveNothing) {
    const struct {
        const char* what;
        void (*spoil)(GeosDisk&);
    } cases[] = {
        {"no GEOS type", [](GeosDisk& g) { g.Entry()[24] = 0; }},
        {"no info block", [](GeosDisk& g) { g.Entry()[21] = 0; }},
        {"info block beyond the disk", [](GeosDisk& g) { g.Entry()[21] = 36; }},
        {"a relative file", [](GeosDisk& g) { g.Entry()[2] = 0x84; }},
        {"a structure of its own", [](GeosDisk& g) { g.Entry()[23] = 2; }},
        {"records without an index block",
         [](GeosDisk& g) {
             g.disk.SetLink({17, 0}, 17, 2);
         }},
    };
    for (const auto& c : cases) {
        GeosDisk geos = RecordFile();
        c.spoil(geos);
        EXPECT_FALSE(Convert(geos)) << c.what;
    }
    // A container's file has no directory entry of its own to convert.
    GeosDisk geos = RecordFile();
    const DiskImage image = geos.disk.Image();
    DirectoryEntry entry = ReadDirectory(image).entries.at(0);
    entry.stored = ContainerEntry{};
    EXPECT_FALSE(ConvertGeosFile(image, entry));
}

// A chain that breaks keeps the blocks read before the break, whole; the record says so in its
// pair, the other records are read all the same, and the first break is reported.
TEST(GeosConvertTest, BrokenChainsKeepWhatWasRead) {
    const struct {
        const char* what;
        Block link;  // where 17/2, the first block of record 0, links to
        ChainEnd end;
    } cases[] = {
        {"bad link", {40, 0}, ChainEnd::BadLink},
        {"repeated block", {17, 2}, ChainEnd::RepeatedBlock},
        {"unreadable block", {17, 3}, ChainEnd::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeosDisk geos = RecordFile();
        geos.disk.SetLink({17, 2}, c.link.track, c.link.sector);
        DiskImage image = geos.disk.Image();
        if (c.end == ChainEnd::Unreadable) {
            image.errors.assign(image.bytes.size() / 256, SectorError::None);
            image.errors[static_cast<size_t>(SectorOffset(17, 3) / 256)] =
                SectorError::DataChecksum;
        }
        const std::optional<ConvertedFile> converted = Convert(image);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->read.end, c.end);
        if (c.end == ChainEnd::Unreadable) {
            EXPECT_EQ(converted->read.track, 17);
            EXPECT_EQ(converted->read.sector, 3);
            EXPECT_EQ(converted->read.error, SectorError::DataChecksum);
        }
        std::vector<uint8_t> expected = ConvertHeader(geos, 4);
        std::vector<uint8_t> index = {1, 0xFF, 0x00, 0xFF, 1, 11, 0x00, 0x00};
        index.resize(254);
        expected.insert(expected.end(), index.begin(), index.end());
        const std::vector<uint8_t> first = GeosData(254, 1);
        expected.insert(expected.end(), first.begin(), first.end());
        const std::vector<uint8_t> last = GeosData(10, 2);
        expected.insert(expected.end(), last.begin(), last.end());
        EXPECT_EQ(converted->bytes, expected);
    }
}

// Every GEOS file of the real disks converts, byte for byte as cbmconvert writes it.
TEST(GeosConvertTest, RealGeosFilesGiveWhatCbmconvertWrites) {
    if (*kCbmconvert == '\0')
        GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    std::vector<std::string> images = test::CorpusImages();
    for (const std::string& file : test::CorpusFormatFiles()) {
        if (file.ends_with(".d81"))
            images.push_back(file);
    }
    int compared = 0;
    for (const std::string& path : images) {
        SCOPED_TRACE(path);
        const DiskImage image = Load(path);
        const Directory dir = ReadDirectory(image);
        if (std::none_of(dir.entries.begin(), dir.entries.end(),
                         [](const DirectoryEntry& entry) { return entry.geosType != 0; }))
            continue;
        const auto written = CbmconvertFiles(path);
        for (const DirectoryEntry& entry : dir.entries) {
            if (entry.geosType == 0)
                continue;
            const std::string name(entry.name.begin(), entry.name.end());
            SCOPED_TRACE(name);
            const std::optional<ConvertedFile> converted = ConvertGeosFile(image, entry);
            ASSERT_TRUE(converted);
            EXPECT_EQ(converted->read.end, ChainEnd::LastBlock);
            // A disk may also hold Convert files as plain files under the same name.
            const auto [first, last] = written.equal_range(name);
            EXPECT_TRUE(std::any_of(
                first, last, [&](const auto& file) { return file.second == converted->bytes; }))
                << std::distance(first, last) << " files of that name";
            ++compared;
        }
    }
    if (images.empty())
        GTEST_SKIP() << "no corpus";
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace varnello::disk
