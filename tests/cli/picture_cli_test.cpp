// varnello-cli view --as picture: the picture view's picture as a PNG file.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include "support/image_builder.h"
#include "support/png_check.h"

namespace varnello::test {
namespace {

TEST(PictureCommandTest, WritesThePictureViewAsPng) {
    ImageBuilder disk = ImageBuilder::D64();
    // A hires bitmap at $2000: 8,000 bytes of bitmap and 1,000 of screen colours.
    std::vector<uint8_t> file = {0x00, 0x20};
    file.resize(2 + 9000, 0x10);
    std::vector<Block> blocks;
    for (int i = 0; i < 36; ++i)
        blocks.push_back({19 + i / 19, i % 19});
    disk.WriteChain(blocks, file);
    disk.SetEntry(1, 0, {.first = {19, 0}, .name = "PICTURE", .blocks = 36});
    const std::string image = disk.Save("picture.d64");

    const ProcessResult picture = RunCli({"view", "--as", "picture", image, "0", "--png", "-"});
    ASSERT_EQ(picture.status, 0) << picture.err;
    ExpectPng(picture.out);
    EXPECT_NE(picture.err.find("Status: Hires bitmap"), std::string::npos) << picture.err;

    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"view", "--as", "picture", image, "0"},
          std::vector<std::string>{"view", "--as", "hex", image, "0", "--png", "-"}}) {
        EXPECT_EQ(RunCli(usage).status, 64);
    }
}

}  // namespace
}  // namespace varnello::test
