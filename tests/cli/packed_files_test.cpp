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

// The tab-separated texts of a `dir` row.
std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    size_t at = 0;
    for (size_t tab; (tab = row.find('\t', at)) != std::string::npos; at = tab + 1)
        columns.push_back(row.substr(at, tab - at));
    columns.push_back(row.substr(at));
    return columns;
}

// A `dir --json` row's values that a Convert file keeps: the blocks held, name to load address,
// and GEOS type.
// Without the name where the disk lacks the GEOS mark: a Convert file's GEOS file is listed in
// the GEOS character set, as on a GEOS disk.
std::string KeptValues(const std::string& json, bool name) {
    const size_t blocks = json.find("\"blocks\":");
    const size_t chain = json.find(",\"chain_blocks\":");
    const size_t nameAt = json.find(",\"name\":");
    const size_t type = json.find(",\"type\":");
    const size_t track = json.find(",\"track\":");
    const size_t geos = json.find(",\"geos\":");
    const size_t offset = json.find(",\"offset\":");
    // A Convert file counts the blocks its file holds, which is the disk's chain count: a
    // directory may count wrong.
    const size_t chainValue = chain + std::string(",\"chain_blocks\":").size();
    const std::string held = json.substr(chainValue, nameAt - chainValue);
    return "\"blocks\":" + (held == "null" ? json.substr(blocks + 9, chain - blocks - 9) : held) +
           (name ? json.substr(nameAt, type - nameAt) : "") + json.substr(type, track - type) +
           json.substr(geos, offset - geos);
}

// The Convert files in `folder` whose entry (its first 30 bytes) is `entry`'s.
std::vector<std::string> ConvertFilesOf(const std::string& folder, const std::string& entry) {
    std::vector<std::string> files;
    for (const std::string& file : FilesOf(folder)) {
        const std::string bytes = ReadFileBytes(file);
        if (bytes.size() >= 254 && bytes.compare(0, 30, entry) == 0 &&
            bytes.compare(33, 20, " formatted GEOS file") == 0)
            files.push_back(file);
    }
    return files;
}

// Each GEOS file of the corpus's disks, as a Convert file written by our own extract and by
// cbmconvert, lists as the disk lists it, shows what the disk shows, and extracts as itself.
TEST(ConvertFileCliTest, GeosFilesOfRealDisksReadAsOnTheirDisks) {
    if (*kCbmconvert == '\0')
        GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    int compared = 0;
    for (const std::string& disk : CorpusImages()) {
        const std::string json = RunCli({"dir", "--json", disk}).out;
        if (json.find("\"geos\":\"") == std::string::npos)
            continue;
        SCOPED_TRACE(disk);
        const bool geosDisk = json.find("\"geos_disk\":true") != std::string::npos;
        const std::vector<std::string> jsonRows = Lines(json);
        const std::vector<std::string> textRows = Lines(RunCli({"dir", disk}).out);
        const std::string theirs = TempFolder();
        ASSERT_EQ(RunProcess(kCbmconvert, {"-N", "-d", disk}, theirs).status, 0);

        for (size_t row = 0; row < jsonRows.size(); ++row) {
            if (jsonRows[row].find("\"geos\":null") != std::string::npos)
                continue;
            const std::string diskRow = std::to_string(row);
            SCOPED_TRACE(diskRow);
            const std::string ours = TempFolder();
            ASSERT_EQ(RunCli({"extract", "--to", ours, disk, diskRow}).status, 0);
            ASSERT_EQ(FilesOf(ours).size(), 1u);
            const std::string ourFile = FilesOf(ours)[0];
            std::vector<std::string> converts = {ourFile};
            // cbmconvert's of the same entry, under a name of its own; read as .cvt.
            for (const std::string& file :
                 ConvertFilesOf(theirs, ReadFileBytes(ourFile).substr(0, 30))) {
                converts.push_back(ours + "/theirs-" + std::to_string(converts.size()) + ".cvt");
                fs::copy_file(file, converts.back());
            }
            EXPECT_GE(converts.size(), 2u);

            const std::vector<std::string> diskColumns = Columns(textRows.at(6 + row));
            for (const std::string& cvt : converts) {
                SCOPED_TRACE(cvt);
                const std::string listed = RunCli({"dir", "--json", cvt}).out;
                ASSERT_EQ(Lines(listed).size(), 1u) << listed;
                EXPECT_EQ(KeptValues(listed, geosDisk), KeptValues(jsonRows[row], geosDisk));
                const std::vector<std::string> columns =
                    Columns(Lines(RunCli({"dir", cvt}).out).back());
                for (const size_t column : {2, 3, 6})
                    EXPECT_EQ(columns.at(column), diskColumns.at(column)) << column;
                if (geosDisk) {
                    EXPECT_EQ(columns.at(1), diskColumns.at(1));
                }

                for (const char* view : {"hex", "petscii"}) {
                    EXPECT_EQ(RunCli({"view", "--as", view, cvt, "0"}).out,
                              RunCli({"view", "--as", view, disk, diskRow}).out)
                        << view;
                }
                const std::string bytes = ReadFileBytes(cvt);
                // A record file's first block is its index, which the Convert file keeps with
                // block counts in place of the disk's links.
                if (bytes[21] == 0) {
                    EXPECT_EQ(RunCli({"cat", cvt, "0"}).out, RunCli({"cat", disk, diskRow}).out);
                }
                const std::string out = TempFolder();
                ASSERT_EQ(RunCli({"extract", "--to", out, cvt}).status, 0);
                ASSERT_EQ(FilesOf(out).size(), 1u);
                EXPECT_TRUE(FilesOf(out)[0].ends_with(".cvt"));
                EXPECT_EQ(ReadFileBytes(FilesOf(out)[0]), bytes);
                ++compared;
            }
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
        EXPECT_EQ(dir.err, "\"" + std::string(c.name) + "\"\n\nNot a CVT file: " + c.says +
                               ".\n\nSelect another image.\n");
    }
}

}  // namespace
}  // namespace varnello::test
