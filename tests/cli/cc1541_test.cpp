// Images written by cc1541 must list and read back exactly what was written.
#include <gtest/gtest.h>

#include <fstream>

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

// Writes the files with cc1541 into a new image and returns its path.
std::string WriteImage(const std::string& imageName, const std::vector<WrittenFile>& files) {
    const std::string folder = TempFolder();
    std::vector<std::string> args = {"-n", "CC1541 TEST", "-i", "42"};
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
