// varnello-cli check: findings as lines or JSON, and the exit status of a whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

// A disk whose file "A" (17/0, 17/1) shares its second block with "B"; the list shows the
// PETSCII names in lower case.
ImageBuilder CrossLinkedDisk() {
    ImageBuilder disk = ImageBuilder::D64();
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "A", .blocks = 2});
    disk.SetEntry(1, 1, {.first = {17, 1}, .name = "B", .blocks = 1});
    disk.WriteChain({{17, 0}, {17, 1}}, std::vector<uint8_t>(300, 0x41));
    uint8_t* track17 = disk.BlockAt(18, 0) + 4 * 17;
    track17[0] -= 2;
    track17[1] &= 0xFC;
    return disk;
}

TEST(CheckCommandTest, FindingsTextJsonAndStatus) {
    const std::string clean = ImageBuilder::D64().Save("clean.d64");
    const std::string broken = CrossLinkedDisk().Save("broken.d64");

    const ProcessResult ok = RunCli({"check", clean});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, clean + ": clean\n");

    const ProcessResult found = RunCli({"check", clean, broken});
    EXPECT_EQ(found.status, 1) << found.err;
    EXPECT_EQ(found.out, clean + ": clean\n" + broken +
                             ": track 17 sector 1 belongs to both \"a\" and \"b\"; a repair would "
                             "give each its own copy of the block\n" +
                             broken + ": 1 finding\n");

    const ProcessResult json = RunCli({"check", "--json", broken});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "{\"path\":\"" + broken +
                            "\",\"clean\":false,\"block_map\":true,\"findings\":[{\"kind\":"
                            "\"cross_linked\",\"track\":17,\"sector\":1,\"files\":[\"a\",\"b\"],"
                            "\"text\":\"track 17 sector 1 belongs to both \\\"a\\\" and "
                            "\\\"b\\\"; a repair would give each its own copy of the block\"}]}\n");

    // An image that cannot be read outweighs any finding; no IMAGE is a usage error.
    const std::string notImage = WriteFile("notes.txt", Bytes("HELLO"));
    EXPECT_EQ(RunCli({"check", broken, notImage}).status, 2);
    EXPECT_EQ(RunCli({"check"}).status, 64);
    EXPECT_EQ(RunCli({"check", "--sort", "name", clean}).status, 64);
}

TEST(CheckCommandTest, UndecodableG64BlocksAreReadErrors) {
    const std::string corpus = CorpusFormatFiles().empty()
                                   ? std::string()
                                   : (std::filesystem::path(CorpusFormatFiles()[0]).parent_path() /
                                      "libsidplayfp_VICE-testprogs__scan35.g64")
                                         .string();
    if (corpus.empty() || !std::filesystem::exists(corpus))
        GTEST_SKIP() << "no scan35.g64 in the corpus";
    const std::string bytes = WithTrackWiped(ReadFileBytes(corpus), 10);
    const std::string g64 =
        WriteFile("wiped.g64", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const ProcessResult check = RunCli({"check", "--json", g64});
    EXPECT_EQ(check.status, 1) << check.err;
    // Every sector of the track, each once.
    for (int sector = 0; sector < 21; ++sector) {
        const std::string finding =
            "{\"kind\":\"read_error\",\"track\":10,\"sector\":" + std::to_string(sector) + ",";
        EXPECT_NE(check.out.find(finding), std::string::npos) << sector;
    }
    EXPECT_EQ(check.out.find("\"read_error\",\"track\":10,\"sector\":21,"), std::string::npos);
}

TEST(CheckCommandTest, EveryCorpusImageIsRead) {
    std::vector<std::string> files = CorpusFiles();
    const std::vector<std::string> others = CorpusFormatFiles();
    files.insert(files.end(), others.begin(), others.end());
    if (files.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const ProcessResult check = RunCli({"check", "--yes", file});
        EXPECT_TRUE(check.status == 0 || check.status == 1) << check.status << check.err;
        // The summary counts the lines before it.
        const std::vector<std::string> lines = Lines(check.out);
        ASSERT_FALSE(lines.empty());
        const size_t findings = lines.size() - 1;
        const std::string summary =
            findings == 0 ? "clean"
                          : std::to_string(findings) + (findings == 1 ? " finding" : " findings");
        EXPECT_EQ(lines.back().substr(0, file.size() + 2 + summary.size()), file + ": " + summary);
    }
}

}  // namespace
}  // namespace varnello::test
