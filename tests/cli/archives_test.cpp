// Images inside host archives (zip, 7z, tar, gzip, bzip2, xz, LHA), end to end through
// varnello-cli: every member reads as the plain file does, and every damaged archive is one
// clear line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/host_archive_writer.h"

namespace varnello::test {
namespace {

namespace fs = std::filesystem;

class ArchivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("varnello-archives-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const std::vector<std::string> images = CorpusImages();
        if (images.empty())
            GTEST_SKIP() << "no corpus images";
        disk_ = images.front();
        diskBytes_ = ReadFileBytes(disk_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
    std::string disk_;
    std::string diskBytes_;
};

// `ls --json` rows with the keys that name where the image lies taken out.
std::string RowsWithoutPlace(const std::string& json) {
    std::string rows;
    for (const std::string& line : Lines(json)) {
        const size_t rowAt = line.find(",\"row\":");
        rows += "{" + line.substr(rowAt + 1) + "\n";
    }
    return rows;
}

TEST_F(ArchivesTest, EachKindOfArchiveReadsItsImageAsThePlainFile) {
    const ProcessResult plainLs = RunCli({"ls", "--json", disk_});
    const ProcessResult plainCat = RunCli({"cat", disk_, "0"});
    ASSERT_EQ(plainLs.status, 0) << plainLs.err;
    for (const std::string kind :
         {"zip", "7z", "tar", "tar.gz", "tar.bz2", "tar.xz", "gz", "bz2", "xz", "lha"}) {
        SCOPED_TRACE(kind);
        const bool compressed = kind == "gz" || kind == "bz2" || kind == "xz";
        const std::string archive = PathOf(std::string(compressed ? "game.d64." : "game.") + kind);
        if (kind == "lha") {
            // libarchive reads LHA but does not write it: the lha program does, when installed.
            std::ofstream(PathOf("game.d64"), std::ios::binary) << diskBytes_;
            if (RunProcess("/bin/sh", {"-c", "command -v lha"}).status != 0)
                continue;
            ASSERT_EQ(RunProcess("lha", {"-aq", archive, "game.d64"}, folder_.string()).status, 0);
            fs::remove(PathOf("game.d64"));
        } else {
            ASSERT_TRUE(WriteHostArchive(archive, kind, {{"game.d64", diskBytes_}}));
        }
        const ProcessResult ls = RunCli({"ls", "--json", archive});
        ASSERT_EQ(ls.status, 0) << ls.err;
        EXPECT_EQ(RowsWithoutPlace(ls.out), RowsWithoutPlace(plainLs.out));
        EXPECT_NE(ls.out.find("\"path\":\"" + archive + "/game.d64\",\"archive\":\"" + archive +
                              "\",\"member\":\"game.d64\""),
                  std::string::npos);
        // A command takes the archive of one image as that image, or the member's path.
        EXPECT_EQ(RunCli({"cat", archive, "0"}).out, plainCat.out);
        EXPECT_EQ(RunCli({"cat", archive + "/game.d64", "0"}).out, plainCat.out);
        fs::remove(archive);
    }
}

TEST_F(ArchivesTest, AnArchiveOfSeveralImagesIsListedMemberByMember) {
    const std::string zip = PathOf("demos.zip");
    std::string inner = PathOf("inner.zip");
    ASSERT_TRUE(WriteHostArchive(inner, "zip", {{"nested.d64", diskBytes_}}));
    ASSERT_TRUE(WriteHostArchive(zip, "zip",
                                 {{"one.d64", diskBytes_},
                                  {"readme.txt", "not an image"},
                                  {"disks/two.d64", diskBytes_},
                                  {"inner.zip", ReadFileBytes(inner)},
                                  {"intro.prg", std::string("\x01\x08\x00\x00", 4)}}));
    fs::remove(inner);

    const ProcessResult ls = RunCli({"ls", folder_.string()});
    EXPECT_EQ(ls.status, 0) << ls.err;
    EXPECT_EQ(ls.err,
              "varnello-cli: " + zip + ": inner.zip is an archive inside an archive, not read\n");
    const std::string plainRows = DirRowsAsLs(disk_);
    const auto rowsOf = [&](const std::string& member) {
        std::string rows;
        for (const std::string& line : Lines(plainRows))
            rows += zip + "/" + member + line.substr(line.find('\t')) + "\n";
        return rows;
    };
    EXPECT_TRUE(ls.out.starts_with(rowsOf("one.d64") + rowsOf("disks/two.d64"))) << ls.out;
    EXPECT_NE(ls.out.find(zip + "/intro.prg\t0\t"), std::string::npos);

    const ProcessResult dir = RunCli({"dir", zip});
    EXPECT_NE(dir.status, 0);
    EXPECT_EQ(dir.err,
              "varnello-cli: " + zip + ": holds 3 images; name one, as in " + zip + "/one.d64\n");
    EXPECT_EQ(RunCli({"cat", zip + "/disks/two.d64", "0"}).out, RunCli({"cat", disk_, "0"}).out);
    // The collection search sees what ls --name sees.
    EXPECT_EQ(RunCli({"ls", "--name", "*", folder_.string()}).out, ls.out);
}

// A Zipcode pack in an archive is one disk, as in a folder: listed once, from its first part.
TEST_F(ArchivesTest, AZipcodePackInAnArchiveIsListedOnce) {
    const std::string packer = VARNELLO_DISK2ZIP;
    if (packer.empty())
        GTEST_SKIP() << "disk2zip was not found when the build was configured";
    ASSERT_EQ(RunProcess(packer, {disk_, "game"}, folder_.string()).status, 0);
    std::vector<ArchiveMemberFile> parts;
    for (const char* part : {"4!game", "1!game", "2!game", "3!game"})
        parts.push_back({part, ReadFileBytes(PathOf(part))});
    ASSERT_TRUE(WriteHostArchive(PathOf("pack.zip"), "zip", parts));
    const ProcessResult ls = RunCli({"ls", PathOf("pack.zip")});
    EXPECT_EQ(ls.status, 0) << ls.err;
    std::string rows;
    for (const std::string& line : Lines(DirRowsAsLs(disk_)))
        rows += PathOf("pack.zip") + "/1!game" + line.substr(line.find('\t')) + "\n";
    EXPECT_EQ(ls.out, rows);
}

TEST_F(ArchivesTest, DamagedArchivesAreOneClearLineEach) {
    ASSERT_TRUE(WriteHostArchive(PathOf("good.zip"), "zip", {{"game.d64", diskBytes_}}));
    const std::string good = ReadFileBytes(PathOf("good.zip"));
    fs::remove(PathOf("good.zip"));
    // Half a zip file: no central directory, and a member cut short.
    std::ofstream(PathOf("truncated.zip"), std::ios::binary) << good.substr(0, good.size() / 2);
    // A byte of the deflated data changed: the data or its CRC no longer agree.
    std::string badCrc = good;
    badCrc[good.size() / 4] = static_cast<char>(badCrc[good.size() / 4] ^ 0x55);
    std::ofstream(PathOf("crc.zip"), std::ios::binary) << badCrc;
    ASSERT_TRUE(
        WriteHostArchive(PathOf("locked.zip"), "zip", {{"game.d64", diskBytes_}}, "secret"));
    std::ofstream(PathOf("junk.7z"), std::ios::binary) << "not a 7z archive at all";
    ASSERT_TRUE(WriteHostArchive(PathOf("texts.zip"), "zip", {{"readme.txt", "hello"}}));
    // A bomb: 64 MB of zeros that call themselves a D64. Only the start is ever decompressed.
    ASSERT_TRUE(WriteHostArchive(PathOf("bomb.d64.gz"), "gz",
                                 {{"bomb.d64", std::string(64u << 20, '\0')}}));

    struct Case {
        const char* archive;
        const char* line;  // after "varnello-cli: PATH: "; empty: only the start is checked
    };
    const Case cases[] = {
        {"truncated.zip", ""},
        {"crc.zip", "damaged member game.d64 ("},
        {"locked.zip", "encrypted member game.d64, not read\n"},
        {"junk.7z", "not read as an archive ("},
        {"texts.zip", "holds no image or container of a format read ("},
        {"bomb.d64.gz", "/bomb.d64: not the size of a D64 image ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string archive = PathOf(c.archive);
        const ProcessResult ls = RunCli({"ls", archive});
        EXPECT_EQ(ls.status, 1);
        EXPECT_EQ(Lines(ls.err).size(), 1u) << ls.err;
        const std::string start = "varnello-cli: " + archive;
        EXPECT_TRUE(ls.err.starts_with(start + (c.line[0] == '/' ? "" : ": ") + c.line)) << ls.err;
    }
}

TEST_F(ArchivesTest, AnArchiveOfTooManyMembersStopsAtItsLimit) {
    std::vector<ArchiveMemberFile> members;
    for (int i = 0; i < 10001; ++i)
        members.push_back({"note" + std::to_string(i) + ".txt", "x"});
    members.push_back({"late.d64", diskBytes_});
    ASSERT_TRUE(WriteHostArchive(PathOf("many.zip"), "zip", members));
    const ProcessResult ls = RunCli({"ls", PathOf("many.zip")});
    EXPECT_EQ(ls.status, 1);
    EXPECT_EQ(ls.err, "varnello-cli: " + PathOf("many.zip") +
                          ": more than 10000 members; the rest are not read\n");
    EXPECT_EQ(ls.out, "");
}

}  // namespace
}  // namespace varnello::test
