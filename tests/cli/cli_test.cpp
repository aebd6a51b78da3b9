// varnello-cli as a whole process: exact output, messages and exit statuses.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

using namespace std::literals;

// A small disk: a BASIC program, a sequential file, a directory label and a broken entry.
ImageBuilder SmallDisk() {
    ImageBuilder disk = ImageBuilder::D64("CLI DISK", "ZZ");
    disk.WriteChain({{17, 0}, {17, 10}}, Bytes("\x01\x08"s + std::string(300, 'x')));
    disk.SetEntry(1, 0, {.type = 0x82, .first = {17, 0}, .name = "PROGRAM", .blocks = 2});
    disk.WriteChain({{17, 1}}, Bytes("HELLO\r"));
    disk.SetEntry(1, 1, {.type = 0xC1, .first = {17, 1}, .name = "TEXT", .blocks = 1});
    disk.SetEntry(1, 2, {.type = 0x82, .first = {18, 0}, .name = "----LABEL----", .blocks = 0});
    disk.SetEntry(1, 3, {.type = 0x82, .first = {5, 21}, .name = "BROKEN", .blocks = 3});
    return disk;
}

TEST(CliTest, DirPrintsHeaderAndRows) {
    const ProcessResult result = RunCli({"dir", SmallDisk().Save("small.d64")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "Disk name: CLI DISK        \n"
              "Disk ID: ZZ\n"
              "DOS type: 2A\n"
              "Blocks free: 664\n"
              "Status: \n"
              "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset\n"
              "   2\tprogram\tprg\t  2049 ($0801)\t11\t00\t\t91653\n"
              "   1\ttext\tseq<\t\t11\t01\t\t91685\n"
              "   0\t----label----\tprg\t    65 ($0041)\t12\t00\t\t91717\n"
              "   3\tbroken\tprg\t\t05\t15\t\t91749\n");
}

TEST(CliTest, CatWritesTheFileBytes) {
    const std::string image = SmallDisk().Save("small.d64");
    const ProcessResult program = RunCli({"cat", image, "0"});
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.out, "\x01\x08"s + std::string(300, 'x'));
    EXPECT_EQ(RunCli({"cat", image, "1"}).out, "HELLO\r");
}

TEST(CliTest, CatRefusesRowsWithoutReadableData) {
    const std::string image = SmallDisk().Save("small.d64");
    const ProcessResult label = RunCli({"cat", image, "2"});
    EXPECT_EQ(label.status, 1);
    EXPECT_EQ(label.out, "");
    EXPECT_EQ(label.err, "Nothing to display (probable directory label)\n");
    const ProcessResult broken = RunCli({"cat", image, "3"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "Invalid track/sector!  Nothing to display\n");
}

TEST(CliTest, BrokenChainWarnsAndWritesWhatWasRead) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}, {17, 1}}, Bytes(std::string(508, 'a')));
    disk.SetLink({17, 1}, 17, 0);
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "LOOP"});
    const ProcessResult result = RunCli({"cat", disk.Save("loop.d64"), "0"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string(508 + 0 - 255, 'a'));
    EXPECT_EQ(result.err.rfind("Error reading file!\n\nA duplicate track/sector", 0), 0u);
}

TEST(CliTest, QuestionsAreAnsweredFromTheYesFlag) {
    ImageBuilder disk = SmallDisk();
    disk.bytes().resize(disk.bytes().size() + 683);  // error bytes appended
    const std::string image = disk.Save("errors.d64");
    const std::string question =
        "\"errors.d64\"\n\nFile is not the correct size\nfor a .D64 image file\n\n"
        "         File size: 175531\nExpected size: 174848\n\nContinue?\n";
    const ProcessResult no = RunCli({"dir", image});
    EXPECT_EQ(no.status, 2);
    EXPECT_EQ(no.out, "");
    EXPECT_EQ(no.err, question);
    const ProcessResult yes = RunCli({"dir", "--yes", image});
    EXPECT_EQ(yes.status, 0);
    EXPECT_EQ(yes.err, question);
    EXPECT_NE(yes.out.find("program\tprg"), std::string::npos);
}

TEST(CliTest, FailedDirectoryReadPrintsTheRowsItMade) {
    ImageBuilder disk = SmallDisk();
    disk.BlockAt(18, 1)[32 * 3 + 3] = 0x47;  // first track above 70
    const std::string image = disk.Save("bad.d64");
    const ProcessResult dir = RunCli({"dir", image});
    EXPECT_EQ(dir.status, 1);
    EXPECT_EQ(dir.err, "bad.d64\n\nUnable to read directory.\n");
    EXPECT_NE(dir.out.find("----label----"), std::string::npos);
    EXPECT_EQ(dir.out.find("broken"), std::string::npos);
    EXPECT_EQ(RunCli({"cat", image, "0"}).status, 1);
}

TEST(CliTest, RefusedImagesAndUsageErrors) {
    const ProcessResult notImage = RunCli({"dir", "/nonexistent/file.txt"});
    EXPECT_EQ(notImage.status, 2);
    EXPECT_EQ(notImage.err, "file.txt\n\nNot a D64 or D71 image file\n");
    EXPECT_EQ(RunCli({"dir", "/nonexistent/file.d64"}).err, "Unable to open file\n");

    const std::string image = SmallDisk().Save("small.d64");
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"list", image},
        {"dir"},
        {"dir", image, "extra"},
        {"cat", image},
        {"cat", image, "-1"},
        {"cat", image, "x"},
        {"cat", image, "4"},  // the disk has four rows
        {"dir", "--bogus", image},
        {"view", image, "0"},
        {"view", "--as", "pdf", image, "0"},
    };
    for (const auto& args : usage) {
        const ProcessResult result = RunCli(args);
        EXPECT_EQ(result.status, 64) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(result.err.empty());
    }
}

}  // namespace
}  // namespace varnello::test
