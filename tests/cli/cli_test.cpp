// varnello-cli as a whole process: exact output, messages and exit statuses.
#include <gtest/gtest.h>

#include "disk/geometry.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"
#include "support/sort_disk.h"
#include "support/viewer_fixture.h"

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
    const ProcessResult broken = RunCli({"cat", image, "3"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "Invalid track/sector!  Nothing to display\n");
}

// Some disks keep programs on the directory track: their chains are followed like any other,
// and so is a label's. A block count that disagrees with the chain warns; the bytes are given.
TEST(CliTest, CatFollowsChainsFromTheDirectoryTrackAndWarnsOfWrongBlockCounts) {
    ImageBuilder disk = SmallDisk();
    disk.WriteChain({{18, 5}, {18, 6}}, Bytes("\x01\x08"s + std::string(400, 'd')));
    disk.SetEntry(1, 4, {.first = {18, 5}, .name = "ON DIR TRACK", .blocks = 2});
    const std::string image = disk.Save("dirtrack.d64");
    const ProcessResult program = RunCli({"cat", image, "4"});
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(program.out, "\x01\x08"s + std::string(400, 'd'));

    // The label's entry names the header block, which links to the directory block.
    const ProcessResult label = RunCli({"cat", image, "2"});
    EXPECT_EQ(label.status, 0);
    EXPECT_EQ(label.out.size(), 254u + 254u);
    EXPECT_EQ(label.err, "varnello-cli: 0 blocks listed, 2 in the file\n");

    // dir --json: the blocks each chain holds; null for a first block that does not exist.
    const std::vector<std::string> rows = Lines(RunCli({"dir", "--json", image}).out);
    ASSERT_EQ(rows.size(), 5u);
    const char* held[] = {"2", "1", "2", "null", "2"};
    for (size_t row = 0; row < rows.size(); ++row)
        EXPECT_NE(rows[row].find(",\"chain_blocks\":"s + held[row] + ",\"name\""),
                  std::string::npos)
            << rows[row];
}

// A file that crosses a block its error byte marks unreadable: what was read is written, with
// the block named, and the exit status says the read failed, whatever the block count.
TEST(CliTest, ReadErrorsAreNeverSuccess) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}, {17, 1}, {17, 2}}, Bytes(std::string(700, 'e')));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "CROSSES", .blocks = 3});
    disk.WriteChain({{17, 3}}, Bytes("SOUND"));
    disk.SetEntry(1, 1, {.first = {17, 3}, .name = "SOUND", .blocks = 1});
    std::vector<uint8_t> bytes = disk.bytes();
    bytes.resize(disk::kD64Size + disk::kD64Size / disk::kBlockSize, 0x01);
    bytes[disk::kD64Size + disk::SectorOffset(17, 1) / disk::kBlockSize] = 0x05;
    const std::string image = WriteFile("errors.d64", bytes);

    // The image's size is not a D64's: --yes reads it all the same, after the question.
    const ProcessResult cat = RunCli({"cat", "--yes", image, "0"});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.out, std::string(254, 'e'));
    EXPECT_TRUE(cat.err.ends_with(
        "\nError reading file!\n\nTrack 17, sector 1 could not be read: error 23, data block "
        "checksum wrong.\n\nData may be inaccurate or incomplete.\n"))
        << cat.err;

    const std::string folder = TempFolder();
    const ProcessResult extract = RunCli({"extract", "--yes", "--to", folder, image});
    EXPECT_EQ(extract.status, 1);
    EXPECT_EQ(ReadFileBytes(folder + "/crosses.prg"), std::string(254, 'e'));
    EXPECT_EQ(ReadFileBytes(folder + "/sound.prg"), "SOUND");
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
    EXPECT_EQ(notImage.err,
              "file.txt\n\nNot a disk image or file that Varnello reads (D64, D71, D81, D80, D82, "
              "G64, G71, T64, Lynx, P00, PRG, NIB, X64, Zipcode, CVT, ARC, Arkive, LBR, DNP, D1M, "
              "D2M, D4M)\n");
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
        {"dir", "--sort", "8", image},
        {"dir", "--sort", "filename", image},
        {"dir", image, "--sort"},
        {"cat", "--start", "0", image, "0"},
    };
    for (const auto& args : usage) {
        const ProcessResult result = RunCli(args);
        EXPECT_EQ(result.status, 64) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(result.err.empty());
    }
}

// Each --sort is one header click; dir prints the list in its order and ROW counts in it.
// The order is the one the window shows after the same clicks.
TEST(CliTest, SortingIsTheWindowsHeaderClick) {
    const std::string image = SaveSortDisk();
    // What is typed after --sort, and the column it names.
    using Click = std::pair<std::string, int>;
    const std::vector<std::vector<Click>> clicks = {
        {{"size", 0}},  {{"NAME", 1}},   {{"type", 2}},
        {{"Start", 3}}, {{"4", 4}},      {{"sector", 5}},
        {{"geos", 6}},  {{"offset", 7}}, {{"name", 1}, {"track", 4}},
    };
    for (const auto& sequence : clicks) {
        SCOPED_TRACE(sequence[0].first);
        std::vector<std::string> args = {"dir"};
        ViewerHarness h;
        ASSERT_EQ(h.dialog.OpenImageFile(image), viewer::OpenResult::Opened);
        for (const auto& [typed, column] : sequence) {
            args.insert(args.end(), {"--sort", typed});
            h.dialog.OnFileListHeaderClick(column);
        }
        args.push_back(image);
        const std::vector<std::string> lines = Lines(RunCli(args).out);
        ASSERT_EQ(lines.size(), 6u + h.window.ListItemCount());
        for (int row = 0; row < h.window.ListItemCount(); ++row) {
            EXPECT_EQ(lines[6 + row].substr(0, lines[6 + row].find('\t', 5)),
                      h.window.ListItemText(row, 0) + "\t" + h.window.ListItemText(row, 1));
        }
    }
    // ROW of cat and view counts in the sorted list: alpha comes first by name.
    const ProcessResult cat = RunCli({"cat", "--sort", "name", image, "0"});
    EXPECT_EQ(cat.out, "\x01\x08\x60");
    const ProcessResult view = RunCli({"view", "--sort", "name", "--as", "asm", image, "0"});
    EXPECT_EQ(view.out, "0801: 60        rts\r\n");
}

TEST(CliTest, StartAddressIsTypedAndEntered) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}}, WithLoadAddress(0xC000, "\xea\xea\x60"));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "CODE"});
    const std::string image = disk.Save("code.d64");

    const ProcessResult accepted = RunCli({"view", "--start", "$c002", "--as", "asm", image, "0"});
    EXPECT_EQ(accepted.status, 0);
    EXPECT_EQ(accepted.out, "c002: 60        rts\r\n");
    EXPECT_EQ(accepted.err, "Status: Machine language\n");

    const ProcessResult hint = RunCli({"view", "--start", "C000", "--as", "asm", image, "0"});
    EXPECT_EQ(hint.status, 1);
    EXPECT_EQ(hint.out, "c000: ea        nop\r\nc001: ea        nop\r\nc002: 60        rts\r\n");
    EXPECT_EQ(hint.err,
              "Precede hexadecimal numbers with a \"$\"\n\nFor example: $C000\n"
              "Status: Machine language\n");

    const ProcessResult range = RunCli({"view", "--start", "49999", "--as", "hex", image, "0"});
    EXPECT_EQ(range.status, 1);
    EXPECT_EQ(range.err, "Address is out of range of the file.\nStatus: Machine language\n");
    EXPECT_NE(range.out.find("c000: ea ea 60"), std::string::npos);

    // The same entries through the window give the same listings.
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(image), viewer::OpenResult::Opened);
    h.Select(0);
    h.window.SetControlText(viewer::IDC_START_ADDRESS, "$c002");
    EXPECT_TRUE(h.dialog.OnStartAddressEnter());
    EXPECT_EQ(h.Text(viewer::IDC_ASSEMBLY_TEXT), accepted.out);
}

}  // namespace
}  // namespace varnello::test
