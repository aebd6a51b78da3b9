// varnello-cli map: a PNG file of the block map for every image and container read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// Checks a PNG file as a reader takes it apart: the signature, chunks whose CRCs hold, an IHDR
// of 8-bit RGB and IDAT data that inflates to a filter byte and three bytes a pixel for each row.
void ExpectPng(const std::string& png) {
    ASSERT_GE(png.size(), 8u);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    uint32_t width = 0;
    uint32_t height = 0;
    std::string idat;
    std::vector<std::string> types;
    for (size_t at = 8; at < png.size();) {
        const uint32_t length = BigEndian(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const auto* crcBytes = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        EXPECT_EQ(BigEndian(png, at + 8 + length), crc32(0, crcBytes, 4 + length)) << type;
        types.push_back(type);
        if (type == "IHDR") {
            ASSERT_EQ(length, 13u);
            width = BigEndian(data, 0);
            height = BigEndian(data, 4);
            EXPECT_EQ(data.substr(8), std::string("\x08\x02\0\0\0", 5));
        } else if (type == "IDAT") {
            idat += data;
        }
        at += 12 + length;
    }
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    ASSERT_GT(width, 0u);
    ASSERT_GT(height, 0u);
    const size_t expected = height * (1 + 3 * static_cast<size_t>(width));
    std::vector<uint8_t> raw(expected + 1);
    uLongf rawSize = raw.size();
    ASSERT_EQ(
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
        Z_OK);
    EXPECT_EQ(rawSize, expected);
}

TEST(MapCommandTest, WritesAPngForEveryImageAndContainer) {
    std::vector<std::string> files = CorpusFiles();
    const std::vector<std::string> others = CorpusFormatFiles();
    files.insert(files.end(), others.begin(), others.end());
    if (files.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    const std::string out = TempFolder() + "/map.png";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::filesystem::remove(out);
        const ProcessResult map = RunCli({"map", "--yes", file, "--png", out});
        ASSERT_EQ(map.status, 0) << map.err;
        ExpectPng(ReadFileBytes(out));
    }
}

TEST(MapCommandTest, RowOutputsAndStatuses) {
    ImageBuilder disk = ImageBuilder::D64();
    const std::vector<uint8_t> data(600, 0x41);
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "FILE", .blocks = 3});
    disk.WriteChain({{17, 0}, {17, 1}, {17, 2}}, data);
    const std::string image = disk.Save("map.d64");
    const std::string folder = TempFolder();

    // The picture with a file's blocks marked differs from the one without; an existing file of
    // the name is replaced; "-" writes to standard output.
    const std::string out = folder + "/out.png";
    const ProcessResult plain = RunCli({"map", image, "--png", "-"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ExpectPng(plain.out);
    ASSERT_EQ(RunCli({"map", image, "0", "--png", out}).status, 0);
    const std::string marked = ReadFileBytes(out);
    ExpectPng(marked);
    EXPECT_NE(marked, plain.out);
    ASSERT_EQ(RunCli({"map", image, "--png", out}).status, 0);
    EXPECT_EQ(ReadFileBytes(out), plain.out);

    // Refused images, a row beyond the list, a file that cannot be written: nothing written.
    std::vector<uint8_t> shortImage = disk.bytes();
    shortImage.resize(100000);
    const std::string doubtful = WriteFile("short.d64", shortImage);
    const std::string none = folder + "/none.png";
    const struct {
        std::vector<std::string> args;
        int status;
    } failures[] = {
        {{"map", doubtful, "--png", none}, 2},
        {{"map", folder + "/missing.d64", "--png", none}, 2},
        {{"map", image, "5", "--png", none}, 64},
        {{"map", image, "--png", folder + "/no/such/folder.png"}, 1},
        {{"map", image}, 64},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.args[1]);
        const ProcessResult result = RunCli(failure.args);
        EXPECT_EQ(result.status, failure.status) << result.err;
        EXPECT_FALSE(std::filesystem::exists(none));
    }
}

}  // namespace
}  // namespace varnello::test
