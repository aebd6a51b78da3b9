// varnello-cli map: a PNG file of the block map for every image and container read.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"
#include "support/png_check.h"

namespace varnello::test {
namespace {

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
