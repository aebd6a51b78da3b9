// Images written by cc1541 must list and read back exactly what was written.
#include <gtest/gtest.h>

#include <fstream>

#include "disk/geometry.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

constexpr const char* kCc1541 = VARNELLO_CC1541;  // empty when it was not found

struct WrittenFile {
    std::string name;  // as written to the disk (ASCII, cc1541 stores it as PETSCII)
    std::string type;  // cc1541's -T argument
    bool locked;
    size_t size;
    std::string listedName;  // how the File Name column shows it
    std::string listedType;
};

std::string Content(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 251) & 0xFF);
    return bytes;
}

// Writes the files with cc1541 into a new image and returns its path; `options` go first.
std::string WriteImage(const std::string& imageName, const std::vector<WrittenFile>& files,
                       std::vector<std::string> options = {}) {
    const std::string folder = TempFolder();
    std::vector<std::string> args = std::move(options);
    args.insert(args.end(), {"-n", "CC1541 TEST", "-i", "42"});
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string local = folder + "/file" + std::to_string(i);
        std::ofstream(local, std::ios::binary) << Content(files[i].size, static_cast<unsigned>(i));
        args.insert(args.end(), {"-f", files[i].name, "-T", files[i].type});
        if (files[i].locked)
            args.push_back("-P");
        args.insert(args.end(), {"-w", local});
    }
    args.push_back(folder + "/" + imageName);
    const ProcessResult made = RunProcess(kCc1541, args, folder);
    EXPECT_EQ(made.status, 0) << made.err;
    return folder + "/" + imageName;
}

void ExpectListedAndReadBack(const std::string& image, const std::vector<WrittenFile>& files) {
    const ProcessResult dir = RunCli({"dir", image});
    ASSERT_EQ(dir.status, 0) << dir.err;
    const std::vector<std::string> lines = Lines(dir.out);
    ASSERT_EQ(lines.size(), 6 + files.size());
    EXPECT_EQ(lines[0], "Disk name: CC1541 TEST     ");
    EXPECT_EQ(lines[1], "Disk ID: 42");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const std::string& row = lines[6 + i];
        const std::string content = Content(files[i].size, static_cast<unsigned>(i));
        const int blocks = static_cast<int>(files[i].size == 0 ? 1 : (files[i].size + 253) / 254);
        std::string start;
        if (files[i].listedType == "prg" || files[i].listedType == "prg<") {
            const int address =
                static_cast<uint8_t>(content[0]) + 256 * static_cast<uint8_t>(content[1]);
            start = platform::Format("%6d ($%04X)", address, address);
        }
        EXPECT_EQ(
            row.substr(0,
                       row.find('\t', row.find('\t', row.find('\t', row.find('\t') + 1) + 1) + 1)),
            platform::Format("%4d", blocks) + "\t" + files[i].listedName + "\t" +
                files[i].listedType + "\t" + start);
        const ProcessResult cat = RunCli({"cat", image, std::to_string(i)});
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.err, "");
        EXPECT_TRUE(cat.out == content) << "read " << cat.out.size() << " of " << content.size();
    }
}

class Cc1541Test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kCc1541[0] == '\0')
            GTEST_SKIP() << "cc1541 was not found when the build was configured (scripts/setup)";
    }
};

std::vector<WrittenFile> ManyFiles() {
    // cc1541 turns ASCII letters into the PETSCII letters that list as the same case.
    return {
        {"a", "PRG", false, 2, "a", "prg"},
        {"one byte more", "PRG", false, 3, "one byte more", "prg"},
        {"ONE BLOCK", "PRG", false, 254, "ONE BLOCK", "prg"},
        {"two blocks", "PRG", true, 255, "two blocks", "prg<"},
        {"text", "SEQ", false, 1000, "text", "seq"},
        {"locked text", "SEQ", true, 508, "locked text", "seq<"},
        {"user", "USR", false, 509, "user", "usr"},
        {"sixteen chars!!!", "PRG", false, 20000, "sixteen chars!!!", "prg"},
        {"#41#5c#5e#5f#a0#61", "PRG", false, 40000, "a\u00a3\u2191\u2190A", "prg"},
        {"small", "SEQ", false, 1, "small", "seq"},
    };
}

TEST_F(Cc1541Test, FilesOfManySizesTypesNamesAndLocks) {
    // A 1541 disk, and the 1581's layout with its header and directory on track 40.
    for (const char* image : {"many.d64", "many.d81"}) {
        SCOPED_TRACE(image);
        ExpectListedAndReadBack(WriteImage(image, ManyFiles()), ManyFiles());
    }
}

// cc1541 writes the disk's GCR bit streams beside it: the G64 lists and reads as the D64 does.
TEST_F(Cc1541Test, G64WrittenBesideAD64ListsAndReadsTheSame) {
    const std::string g64 = TempFolder() + "/many.g64";
    const std::string d64 = WriteImage("many.d64", ManyFiles(), {"-g", g64});
    const ProcessResult fromD64 = RunCli({"dir", "--json", d64});
    const ProcessResult fromG64 = RunCli({"dir", "--json", g64});
    ASSERT_EQ(fromG64.status, 0) << fromG64.err;
    // The rows name their image; all else is the same.
    std::string expected = fromD64.out;
    for (size_t at = 0; (at = expected.find(d64, at)) != std::string::npos; at += g64.size())
        expected.replace(at, d64.size(), g64);
    EXPECT_EQ(fromG64.out, expected);
    ExpectListedAndReadBack(g64, ManyFiles());
}

// A track whose recording holds no sync any more: every sector of it is unreadable. A file that
// runs into it is read up to it, with the block named; the status line counts the sectors.
TEST_F(Cc1541Test, G64TrackThatCannotBeReadIsReportedWhereAFileRunsIntoIt) {
    const std::string g64 = TempFolder() + "/damaged.g64";
    const std::vector<WrittenFile> files = {{"long", "PRG", false, 254 * 30, "long", "prg"}};
    const std::string d64 = WriteImage("damaged.d64", files, {"-g", g64});
    // The first block of the file on another track than its first, from the D64's chain.
    const std::string image = ReadFileBytes(d64);
    const auto byte = [&image](int at) {
        return static_cast<uint8_t>(image[static_cast<size_t>(at)]);
    };
    const int entry0 = disk::SectorOffset(18, 1);
    const int firstTrack = byte(entry0 + 3);
    int track = firstTrack;
    int sector = byte(entry0 + 4);
    size_t blocksBefore = 0;
    while (track == firstTrack) {
        const int block = disk::SectorOffset(track, sector);
        track = byte(block);
        sector = byte(block + 1);
        ++blocksBefore;
    }
    ASSERT_NE(track, 0) << "the test needs a file that leaves its first track";
    const std::string bytes = WithTrackWiped(ReadFileBytes(g64), track);
    std::ofstream(g64, std::ios::binary | std::ios::trunc) << bytes;

    const ProcessResult dir = RunCli({"dir", g64});
    EXPECT_EQ(dir.status, 0) << dir.err;
    EXPECT_EQ(Lines(dir.out)[4], platform::Format("Status: %d sectors could not be read",
                                                  disk::SectorsOnTrack(track)));
    const ProcessResult cat = RunCli({"cat", g64, "0"});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.err, platform::Format("Error reading file!\n\nTrack %d, sector %d could not be "
                                        "read: header block not found.\n\nData may be "
                                        "inaccurate or incomplete.\n",
                                        track, sector));
    EXPECT_TRUE(cat.out == Content(files[0].size, 0).substr(0, 254 * blocksBefore));
}

// A program whose first block did not decode has no start address: its bytes are not the
// file's.
TEST_F(Cc1541Test, G64ProgramWhoseFirstBlockCannotBeReadHasNoStart) {
    const std::string g64 = TempFolder() + "/nostart.g64";
    const std::string d64 =
        WriteImage("nostart.d64", {{"prg", "PRG", false, 300, "prg", "prg"}}, {"-g", g64});
    const int firstTrack = static_cast<uint8_t>(ReadFileBytes(d64)[disk::SectorOffset(18, 1) + 3]);
    const std::string bytes = WithTrackWiped(ReadFileBytes(g64), firstTrack);
    std::ofstream(g64, std::ios::binary | std::ios::trunc) << bytes;

    const ProcessResult dir = RunCli({"dir", g64});
    EXPECT_EQ(dir.status, 0) << dir.err;
    const std::vector<std::string> lines = Lines(dir.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[6].starts_with("   2\tprg\tprg\t\t")) << lines[6];  // Start empty
    const ProcessResult json = RunCli({"dir", "--json", g64});
    EXPECT_NE(json.out.find("\"load_address\":null,"), std::string::npos) << json.out;
}

// A G64 whose directory track did not decode: the header's question answered, the directory
// cannot be read, and dir and ls fail.
TEST_F(Cc1541Test, G64DirectoryThatCannotBeReadFails) {
    const std::string g64 = TempFolder() + "/nodir.g64";
    WriteImage("nodir.d64", {{"prg", "PRG", false, 300, "prg", "prg"}}, {"-g", g64});
    const std::string bytes = WithTrackWiped(ReadFileBytes(g64), 18);
    std::ofstream(g64, std::ios::binary | std::ios::trunc) << bytes;

    const ProcessResult dir = RunCli({"dir", "--yes", g64});
    EXPECT_EQ(dir.status, 1);
    EXPECT_TRUE(
        dir.err.ends_with("\"nodir.g64\"\n\nUnable to read directory: track 18, sector 1 "
                          "could not be read.\n\nSelect another image.\n"))
        << dir.err;
    const ProcessResult ls = RunCli({"ls", "--yes", g64});
    EXPECT_EQ(ls.status, 1);
    EXPECT_EQ(ls.out, "");
    EXPECT_TRUE(ls.err.ends_with("varnello-cli: " + g64 +
                                 ": directory unreadable (track 18 sector 1 could not be "
                                 "decoded)\n"))
        << ls.err;
}

TEST_F(Cc1541Test, FileLargerThanOneSideOfADoubleSidedDisk) {
    // 900 blocks: longer than any chain of a single-sided disk.
    const std::vector<WrittenFile> files = {
        {"big", "PRG", false, 254 * 900, "big", "prg"},
        {"after", "SEQ", false, 700, "after", "seq"},
    };
    ExpectListedAndReadBack(WriteImage("big.d71", files), files);
}

}  // namespace
}  // namespace varnello::test
