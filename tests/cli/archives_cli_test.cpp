// ARC, Arkive and Library archives through varnello-cli: listed, read and extracted like any
// container; a damaged archive or file gives one line saying what is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "support/archive_writer.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = TempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Text(size_t size) {
    std::string bytes;
    while (bytes.size() < size)
        bytes += "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG " + std::to_string(bytes.size());
    bytes.resize(size);
    return bytes;
}

const std::vector<ArchivedFile> kFiles = {
    {"LOADER", 'P', "\x01\x08" + Text(900), 3},
    {"NOTES", 'S', Text(2000), 4},
    {"DATA", 'U', std::string(700, '\x55'), 1},
};

TEST(ArchiveCliTest, EveryArchiveListsAndReadsItsFiles) {
    const std::string arc = ArcBytes(kFiles);
    const struct {
        const char* name;
        std::string bytes;
    } archives[] = {
        {"files.arc", arc},
        {"files.sfx", SdaBytes(arc, 10)},
        {"files.ark", ArkiveBytes(kFiles)},
        {"files.lbr", LibraryBytes(kFiles)},
    };
    for (const auto& archive : archives) {
        SCOPED_TRACE(archive.name);
        const std::string path = Write(archive.name, archive.bytes);
        const ProcessResult dir = RunCli({"dir", path});
        ASSERT_EQ(dir.status, 0) << dir.err;
        EXPECT_NE(dir.out.find("   4\tloader\tprg\t  2049 ($0801)"), std::string::npos) << dir.out;
        for (size_t row = 0; row < kFiles.size(); ++row) {
            const ProcessResult cat = RunCli({"cat", path, std::to_string(row)});
            EXPECT_EQ(cat.status, 0) << cat.err;
            EXPECT_TRUE(cat.out == kFiles[row].bytes) << kFiles[row].name;
        }
    }
}

TEST(ArchiveCliTest, DamagedArchivesSayWhatIsWrongInOneLine) {
    const std::string good = ArcEntry({"GOOD", 'P', Text(3000), 3});
    std::string badChecksum = good;
    badChecksum[2] = static_cast<char>(badChecksum[2] ^ 1);
    std::string tooLong = good;
    tooLong[6] = 0x40;
    std::string onePass = good;
    onePass[1] = 5;
    const struct {
        const char* what;
        std::string name;
        std::string bytes;
        std::vector<std::string> args;  // after the path
        std::string line;               // what stderr says
    } cases[] = {
        {"cut short",
         "cut.arc",
         good.substr(0, 100),
         {"0"},
         "Cannot unpack the file: its packed data is damaged or cut short"},
        {"checksum",
         "sum.arc",
         badChecksum,
         {"0"},
         "Cannot unpack the file: its checksum is wrong"},
        {"lying length",
         "long.arc",
         tooLong,
         {"0"},
         "Cannot unpack the file: the archive gives it a length beyond any disk's file"},
        {"one-pass crunch",
         "pass.arc",
         onePass,
         {"0"},
         "Cannot unpack the file: the archive packs it in a way Varnello does not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(RunCli({"dir", path}).status, 0);
        std::vector<std::string> args = {"cat", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult cat = RunCli(args);
        EXPECT_NE(cat.status, 0);
        EXPECT_EQ(cat.out, "");
        // After any line about the archive's directory, the one line about the file.
        EXPECT_TRUE(cat.err.ends_with("\n" + c.line + "\n") || cat.err == c.line + "\n") << cat.err;
    }
}

TEST(ArchiveCliTest, FilesThatAreNoArchiveAreRefusedWithTheirReason) {
    const struct {
        std::string name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"none.arc", std::string(600, 'x'), "no ARC file header, at its start or behind a loader"},
        {"none.lbr", "DWX 1 \r", "no \"DWB\" signature"},
        {"count.lbr", "DWB\rA\r", "no file count in the library directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult dir = RunCli({"dir", Write(c.name, c.bytes)});
        EXPECT_NE(dir.status, 0);
        EXPECT_NE(dir.err.find(c.reason), std::string::npos) << dir.err;
    }
}

}  // namespace
}  // namespace varnello::test
