// Zipcode packs and GEOS Convert files end to end through varnello-cli, against the disks they
// were made of: disk2zip writes the packs, cbmconvert and our own extract the Convert files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDisk2zip = VARNELLO_DISK2ZIP;  // empty when it was not found
constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;
constexpr uint64_t kD64Size = 174848;

// The `dir --json` lines without their "path" values.
std::string JsonRowsWithoutPaths(const std::string& image) {
    const ProcessResult dir = RunCli({"dir", "--json", image});
    EXPECT_EQ(dir.status, 0) << image << dir.err;
    std::string rows;
    for (const std::string& line : Lines(dir.out))
        rows += line.substr(line.find(",\"row\":")) + "\n";
    return rows;
}

// disk2zip's pack of each 35-track disk of the corpus lists, reads and shows as the disk: every
// `dir --json` row and every `cat`.
TEST(ZipcodeCliTest, PacksListAndReadAsTheirDisks) {
    if (*kDisk2zip == '\0')
        GTEST_SKIP() << "disk2zip was not found when the build was configured";
    int packs = 0;
    for (const std::string& disk : CorpusImages()) {
        if (fs::file_size(disk) != kD64Size)
            continue;
        SCOPED_TRACE(disk);
        const std::string folder = TempFolder();
        ASSERT_EQ(RunProcess(kDisk2zip, {disk, "disk.d64"}, folder).status, 0);
        const std::string pack = folder + "/1!disk.d64";
        const std::string rows = JsonRowsWithoutPaths(disk);
        EXPECT_EQ(JsonRowsWithoutPaths(pack), rows);
        for (size_t row = 0; row < Lines(rows).size(); ++row) {
            const ProcessResult fromDisk = RunCli({"cat", disk, std::to_string(row)});
            const ProcessResult fromPack = RunCli({"cat", pack, std::to_string(row)});
            EXPECT_EQ(fromPack.status, fromDisk.status) << row;
            EXPECT_EQ(fromPack.out, fromDisk.out) << row;
        }
        ++packs;
    }
    if (packs == 0)
        GTEST_SKIP() << "no 35-track disk in the corpus";
}

// ls lists a pack once, from the first of its parts it finds; a missing part's blocks are
// counted in the status.
TEST(ZipcodeCliTest, LsListsAPackOnce) {
    if (*kDisk2zip == '\0')
        GTEST_SKIP() << "disk2zip was not found when the build was configured";
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}}, Bytes("\x01\x08"
                                     "data"));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "GAME"});
    const std::string image = disk.Save("game.d64");
    const std::string folder = TempFolder();
    ASSERT_EQ(RunProcess(kDisk2zip, {image, "game"}, folder).status, 0);

    ProcessResult ls = RunCli({"ls", folder});
    EXPECT_EQ(ls.status, 0) << ls.err;
    EXPECT_EQ(ls.out, DirRowsAsLs(folder + "/1!game"));

    fs::remove(folder + "/1!game");
    ls = RunCli({"ls", "--json", folder});
    EXPECT_EQ(ls.status, 0) << ls.err;
    ASSERT_EQ(Lines(ls.out).size(), 1u) << ls.out;
    EXPECT_NE(ls.out.find("\"path\":\"" + folder + "/2!game\""), std::string::npos) << ls.out;
    EXPECT_NE(ls.out.find("\"status\":\"168 sectors could not be read\""), std::string::npos)
        << ls.out;
}

// The tab-separated row of the only file of a Convert file, and the disk's row of that name.
std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    size_t at = 0;
    for (size_t tab; (tab = row.find('\t', at)) != std::string::npos; at = tab + 1)
        columns.push_back(row.substr(at, tab - at));
    columns.push_back(row.substr(at));
    return columns;
}

// A `dir --json` row's values that a Convert file keeps: blocks to load address, and GEOS type.
std::string KeptValues(const std::string& json) {
    const size_t blocks = json.find("\"blocks\":");
    const size_t track = json.find(",\"track\":");
    const size_t geos = json.find(",\"geos\":");
    const size_t offset = json.find(",\"offset\":");
    return json.substr(blocks, track - blocks) + json.substr(geos, offset - geos);
}

// The GEOS files of the corpus's disks, as Convert files written by cbmconvert and by our own
// extract, list as the disk lists them, show what the disk shows, and extract as themselves.
TEST(ConvertFileCliTest, GeosFilesOfRealDisksReadAsOnTheirDisks) {
    if (*kCbmconvert == '\0')
        GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    int compared = 0;
    for (const std::string& disk : CorpusImages()) {
        const ProcessResult dir = RunCli({"dir", "--json", disk});
        if (dir.out.find("\"geos\":\"") == std::string::npos)
            continue;
        SCOPED_TRACE(disk);
        const std::vector<std::string> jsonRows = Lines(dir.out);
        const std::vector<std::string> textRows = Lines(RunCli({"dir", disk}).out);

        // Both writers' Convert files, named .cvt.
        const std::string ours = TempFolder();
        RunCli({"extract", "--to", ours, disk});
        const std::string theirs = TempFolder();
        ASSERT_EQ(RunProcess(kCbmconvert, {"-N", "-d", disk}, theirs).status, 0);
        std::vector<std::string> converts;
        for (const std::string& folder : {ours, theirs}) {
            int n = 0;
            for (const std::string& file : FilesOf(folder)) {
                const std::string bytes = ReadFileBytes(file);
                if (bytes.size() < 254 || bytes.compare(33, 20, " formatted GEOS file") != 0)
                    continue;
                const std::string named = folder + "/" + std::to_string(n++) + "-file.cvt";
                fs::rename(file, named);
                converts.push_back(named);
            }
        }
        for (const std::string& cvt : converts) {
            SCOPED_TRACE(cvt);
            const std::string json = RunCli({"dir", "--json", cvt}).out;
            ASSERT_EQ(Lines(json).size(), 1u) << json;
            const std::vector<std::string> text = Lines(RunCli({"dir", cvt}).out);
            ASSERT_FALSE(text.empty());
            const std::vector<std::string> columns = Columns(text.back());
            // The disk's row of the same name (a disk may keep files of one name twice).
            size_t row = 0;
            for (; row < jsonRows.size(); ++row) {
                if (KeptValues(jsonRows[row]) == KeptValues(json))
                    break;
            }
            ASSERT_LT(row, jsonRows.size()) << json;
            const std::vector<std::string> diskColumns = Columns(textRows.at(6 + row));
            for (const size_t column : {0, 1, 2, 3, 6})
                EXPECT_EQ(columns.at(column), diskColumns.at(column)) << column;

            const std::string diskRow = std::to_string(row);
            for (const char* view : {"hex", "petscii"}) {
                EXPECT_EQ(RunCli({"view", "--as", view, cvt, "0"}).out,
                          RunCli({"view", "--as", view, disk, diskRow}).out)
                    << view;
            }
            const std::string bytes = ReadFileBytes(cvt);
            // A record file's first block is its index, which the Convert file keeps with
            // block counts in place of the disk's links.
            if (bytes[21] == 0)
                EXPECT_EQ(RunCli({"cat", cvt, "0"}).out, RunCli({"cat", disk, diskRow}).out);
            const std::string out = TempFolder();
            ASSERT_EQ(RunCli({"extract", "--to", out, cvt}).status, 0);
            const std::vector<std::string> extracted = FilesOf(out);
            ASSERT_EQ(extracted.size(), 1u);
            EXPECT_TRUE(extracted[0].ends_with(".cvt"));
            EXPECT_EQ(ReadFileBytes(extracted[0]), bytes);
            ++compared;
        }
    }
    if (compared == 0)
        GTEST_SKIP() << "no GEOS file in the corpus";
}

TEST(ConvertFileCliTest, DamagedConvertFilesSaySo) {
    const std::string folder = TempFolder();
    std::string file(762, '\0');
    file.replace(30, 28, "PRG formatted GEOS file V1.0");
    file[21] = 1;   // records
    file[508] = 2;  // a record of two blocks
    file[509] = 0xFF;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"short.cvt", file.substr(0, 600), "the file ends inside its record index"},
        {"unsigned.cvt", std::string(762, '\0'), "no \"formatted GEOS file\" signature"},
        {"past.cvt", file, "its record index names records past the file's end"},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const ProcessResult dir = RunCli({"dir", path});
        EXPECT_NE(dir.status, 0);
        EXPECT_EQ(dir.err, "varnello-cli: " + path + ": not a CVT file: " + c.says + "; skipped\n")
            << c.name;
    }
}

}  // namespace
}  // namespace varnello::test
