// IMAGE/PARTITION paths on the command line: a partition is named as the list shows it or by
// its row, one step per level, and reads what the window shows after Enter on its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sha256.h"
#include "support/cli_runner.h"
#include "support/cmd_builder.h"
#include "support/corpus.h"
#include "support/d81_builder.h"
#include "support/host_archive_writer.h"
#include "support/viewer_fixture.h"
#include "viewer/listed_file.h"

namespace varnello::test {
namespace {

// ROOT: SUB (a partition on tracks 50-52), ODD (a partition that holds no directory) and
// CODE. SUB holds ZED, ALPHA and DEEPER, a partition on tracks 60-62 holding DEEP FILE.
std::string SaveDisk() {
    D81Builder disk("ROOT DISK", "R1");
    disk.FormatSubdirectory(40, 50, 52, "SUB DISK", "S2");
    disk.SetEntry({40, 3}, 0, {.type = 0x85, .first = {50, 0}, .name = "SUB", .blocks = 120});
    disk.SetEntry({40, 3}, 1, {.type = 0x85, .first = {70, 5}, .name = "ODD", .blocks = 40});
    disk.WriteOneBlockFile(40, {1, 0}, WithLoadAddress(0xC000, "\xea\x60"));
    disk.SetEntry({40, 3}, 2, {.first = {1, 0}, .name = "CODE"});

    disk.WriteOneBlockFile(50, {51, 0}, WithLoadAddress(0xC000, "\xea\xea\x60"));
    disk.SetEntry({50, 3}, 0, {.first = {51, 0}, .name = "ZED"});
    disk.WriteOneBlockFile(50, {51, 1}, Bytes("HELLO"));
    disk.SetEntry({50, 3}, 1, {.type = 0x81, .first = {51, 1}, .name = "ALPHA"});
    disk.FormatSubdirectory(50, 60, 62, "DEEP DISK", "D3");
    disk.SetEntry({50, 3}, 2, {.type = 0x85, .first = {60, 0}, .name = "DEEPER", .blocks = 120});
    disk.WriteOneBlockFile(60, {61, 0}, Bytes("DEEP"));
    disk.SetEntry({60, 3}, 0, {.type = 0x81, .first = {61, 0}, .name = "DEEP FILE"});
    return disk.Save("partitions.d81");
}

// An FD disk whose native partition WORK holds NOTE and the sub-directory SUB with INNER.
std::string SaveFdDisk() {
    NativeBuilder native(1, "NATIVE", "N1");
    native.SetEntry({1, 34}, 0,
                    {.type = 0x81,
                     .first = {1, 40},
                     .name = "NOTE",
                     .blocks = native.WriteChain({{1, 40}}, Bytes("HI"))});
    native.MakeSubdirectory({1, 50}, {1, 51}, {1, 1}, "SUB");
    native.SetEntry({1, 34}, 1, {.type = 0x86, .first = {1, 50}, .name = "SUB", .blocks = 2});
    native.SetEntry({1, 51}, 0,
                    {.type = 0x81,
                     .first = {1, 60},
                     .name = "INNER",
                     .blocks = native.WriteChain({{1, 60}}, Bytes("INSIDE"))});
    FdBuilder fd(disk::ImageFormat::D1M);
    fd.AddPartition(1, FdType::Native, "WORK", 0, 128, native.bytes());
    fd.AddPartition(2, FdType::C1571, "SIDES", 128, 683);
    return WriteFile("partitions.d1m", fd.bytes());
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(CliPartitionPathsTest, CatReadsFilesInsidePartitionsOrSaysWhyNot) {
    const std::string d81 = SaveDisk();
    const std::string d1m = SaveFdDisk();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const std::string hello = Text(Bytes("HELLO"));
    const Case cases[] = {
        {{"cat", d81 + "/sub", "1"}, 0, hello, ""},
        {{"cat", d81 + "/SUB", "1"}, 0, hello, ""},
        {{"cat", d81 + "/#0", "1"}, 0, hello, ""},
        {{"cat", "--sort", "name", d81 + "/sub", "0"}, 0, hello, ""},  // alpha, deeper, zed
        {{"cat", d81 + "/sub/deeper", "0"}, 0, Text(Bytes("DEEP")), ""},
        {{"cat", d81 + "/#0/#2", "0"}, 0, Text(Bytes("DEEP")), ""},
        {{"cat", d1m + "/work/sub", "0"}, 0, Text(Bytes("INSIDE")), ""},
        {{"cat", d1m + "/#0/#1", "0"}, 0, Text(Bytes("INSIDE")), ""},
        {{"cat", d1m + "/work", "0"}, 0, Text(Bytes("HI")), ""},
        {{"cat", d81 + "/sub", "3"}, 64, "", "varnello-cli: no row 3: the directory has 3 rows\n"},
        {{"cat", d81 + "/games", "0"}, 2, "", "varnello-cli: " + d81 + ": no partition games\n"},
        {{"cat", d81 + "/#3", "0"}, 2, "", "varnello-cli: " + d81 + ": no partition #3\n"},
        {{"cat", d81 + "/sub/none", "0"},
         2,
         "",
         "varnello-cli: " + d81 + "/sub: no partition none\n"},
        {{"cat", d81 + "/code", "0"},
         2,
         "",
         "varnello-cli: " + d81 + ": code is not a partition or directory\n"},
        {{"cat", d81 + "/odd", "0"},
         2,
         "",
         "varnello-cli: " + d81 + ": odd is not a partition or directory\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_EQ(run.out, c.out) << c.args[1];
        EXPECT_EQ(run.err, c.err) << c.args[1];
    }
}

TEST(CliPartitionPathsTest, CatGivesTheBytesTheWindowReadsAfterEnter) {
    const std::string d81 = SaveDisk();
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(d81), viewer::OpenResult::Opened);
    h.Select(0);
    h.dialog.OnEnterKey();  // into SUB; its list starts with ".."
    for (int row = 0; row < 3; ++row) {
        const std::optional<viewer::ListedFileBytes> shown =
            viewer::ReadListedFile(h.dialog, row + 1, h.window);
        const ProcessResult cat = RunCli({"cat", d81 + "/sub", std::to_string(row)});
        if (!shown) {
            EXPECT_EQ(cat.status, 1) << row;
            continue;
        }
        EXPECT_EQ(cat.status, 0) << row;
        EXPECT_EQ(cat.out, Text(shown->bytes)) << row;
    }
}

TEST(CliPartitionPathsTest, DirListsAPartitionAsAnImageOfItsOwn) {
    const std::string d81 = SaveDisk();
    const ProcessResult dir = RunCli({"dir", d81 + "/sub"});
    EXPECT_EQ(dir.status, 0);
    EXPECT_EQ(dir.err, "");
    EXPECT_EQ(dir.out.substr(0, dir.out.find('\n')), "Disk name: SUB DISK        ");
    const std::vector<std::string> lines = Lines(dir.out);
    ASSERT_EQ(lines.size(), 9u) << dir.out;
    EXPECT_EQ(lines[5], "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset");
    EXPECT_EQ(lines[6].substr(0, 9), "   1\tzed\t");

    const ProcessResult json = RunCli({"dir", "--json", d81 + "/#0"});
    EXPECT_EQ(json.status, 0);
    const std::vector<std::string> rows = Lines(json.out);
    ASSERT_EQ(rows.size(), 3u) << json.out;
    EXPECT_NE(rows[1].find("\"row\":1,"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("\"name\":\"alpha\""), std::string::npos) << rows[1];
}

TEST(CliPartitionPathsTest, ViewExtractAndMapCountRowsInsideThePartition) {
    const std::string d81 = SaveDisk();
    const ProcessResult view = RunCli({"view", "--as", "hex", d81 + "/sub", "0"});
    EXPECT_EQ(view.status, 0) << view.err;
    EXPECT_NE(view.out.find("c000: ea ea 60"), std::string::npos) << view.out;

    const std::string folder = TempFolder() + "/partition-extract";
    std::filesystem::create_directories(folder);
    const ProcessResult extract = RunCli({"extract", "--to", folder, d81 + "/#0/deeper"}, folder);
    EXPECT_EQ(extract.status, 0);
    EXPECT_EQ(extract.err, "varnello-cli: wrote " + folder + "/deep file.seq (4 bytes)\n");

    const ProcessResult map = RunCli({"map", d81 + "/sub", "1", "--png", "-"});
    EXPECT_EQ(map.status, 0) << map.err;
    EXPECT_TRUE(map.out.starts_with("\x89PNG")) << map.err;
}

// The text of a JSON string value `key` in a line of `ls --json`, or "null"; plain paths only.
std::string JsonValue(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 3;
    if (line[start] != '"')
        return line.substr(start, line.find_first_of(",}", start) - start);
    return line.substr(start + 1, line.find('"', start + 1) - start - 1);
}

TEST(CliPartitionPathsTest, LsListsInsidePartitionsWithPathsThatCatReads) {
    const std::string d81 = SaveDisk();
    const std::string d1m = SaveFdDisk();
    const ProcessResult ls = RunCli({"ls", d81, d1m});
    EXPECT_EQ(ls.status, 0);
    EXPECT_EQ(ls.err, "");
    std::vector<std::string> paths;
    for (const std::string& line : Lines(ls.out)) {
        const std::string path = line.substr(0, line.find('\t'));
        if (paths.empty() || paths.back() != path)
            paths.push_back(path);
    }
    // ODD holds no directory: it is listed in ROOT, not opened. SIDES is an empty disk.
    const std::vector<std::string> expected = {d81, d81 + "/sub",  d81 + "/sub/deeper",
                                               d1m, d1m + "/work", d1m + "/work/sub"};
    EXPECT_EQ(paths, expected) << ls.out;

    // Every file ls hashes is what cat writes from the path and row ls gives.
    const ProcessResult json = RunCli({"ls", "--json", "--hash", d81, d1m});
    EXPECT_EQ(json.status, 0);
    int files = 0;
    for (const std::string& line : Lines(json.out)) {
        const std::string sha256 = JsonValue(line, "sha256");
        if (sha256 == "null")
            continue;
        const ProcessResult cat = RunCli({"cat", JsonValue(line, "path"), JsonValue(line, "row")});
        EXPECT_EQ(cat.status, 0) << line;
        const std::vector<uint8_t> bytes(cat.out.begin(), cat.out.end());
        EXPECT_EQ(platform::HexDigest(platform::Sha256(bytes)), sha256) << line;
        ++files;
    }
    EXPECT_EQ(files, 6) << json.out;  // code, zed, alpha, deep file, note, inner
}

// Where each file's digest was found: digest to "PATH\tROW" of every copy.
using Copies = std::map<std::string, std::set<std::string>>;

// dupes' groups of files, from its text output.
Copies DupesGroups(const std::string& out) {
    Copies groups;
    std::string digest;
    for (const std::string& line : Lines(out)) {
        if (line.empty() || line.starts_with("same files")) {
            digest.clear();
        } else if (line[0] != '\t') {
            digest = line.substr(0, line.find('\t'));
        } else if (!digest.empty()) {
            groups[digest].insert(line.substr(1, line.rfind('\t') - 1));
        }
    }
    return groups;
}

TEST(CliPartitionPathsTest, PartitionsOfAnImageInAnArchive) {
    const std::string zip = TempFolder() + "/partitions.zip";
    ASSERT_TRUE(WriteHostArchive(zip, "zip", {{"disks/p.d81", ReadFileBytes(SaveDisk())}}));
    const ProcessResult cat = RunCli({"cat", zip + "/disks/p.d81/sub/deeper", "0"});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, Text(Bytes("DEEP")));
    const ProcessResult ls = RunCli({"ls", "--json", zip});
    EXPECT_NE(ls.out.find("{\"path\":\"" + zip + "/disks/p.d81/sub/deeper\",\"archive\":\"" + zip +
                          "\",\"member\":\"disks/p.d81\",\"row\":0,"),
              std::string::npos)
        << ls.out;
}

TEST(CliPartitionPathsTest, DupesGroupsWhatCatOfEveryRowGives) {
    std::vector<std::string> images = CorpusImages();
    images.resize(std::min<size_t>(images.size(), 4));
    const std::string d81 = SaveDisk();
    const std::string copy = d81.substr(0, d81.size() - 4) + " copy.d81";
    std::filesystem::copy_file(d81, copy, std::filesystem::copy_options::overwrite_existing);
    images.insert(images.end(), {d81, copy, SaveFdDisk()});

    std::vector<std::string> args = {"ls", "--"};
    args.insert(args.end(), images.begin(), images.end());
    const ProcessResult rows = RunCli(args);
    ASSERT_EQ(rows.status, 0) << rows.err;
    Copies copies;
    for (const std::string& line : Lines(rows.out)) {
        const size_t tab = line.find('\t');
        const std::string path = line.substr(0, tab);
        const std::string row = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        const ProcessResult cat = RunCli({"cat", path, row});
        if (cat.status != 0 || cat.out.empty())
            continue;
        const std::vector<uint8_t> bytes(cat.out.begin(), cat.out.end());
        copies[platform::HexDigest(platform::Sha256(bytes))].insert(path + '\t' + row);
    }
    std::erase_if(copies, [](const auto& group) { return group.second.size() < 2; });

    args[0] = "dupes";
    const ProcessResult dupes = RunCli(args);
    ASSERT_EQ(dupes.status, 0) << dupes.err;
    EXPECT_EQ(DupesGroups(dupes.out), copies) << dupes.out;
    // The two copies of the disk share every file, in their partitions too.
    EXPECT_TRUE(copies.contains(platform::HexDigest(platform::Sha256(Bytes("DEEP")))));
}

}  // namespace
}  // namespace varnello::test
