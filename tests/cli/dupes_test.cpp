// varnello-cli ls --hash and dupes: the digests of files as cat writes them, and the groups of
// identical files and images across a collection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>

#include "platform/sha256.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

namespace fs = std::filesystem;

std::string HexOf(std::span<const uint8_t> bytes) {
    return platform::HexDigest(platform::Sha256(bytes));
}
std::string HexOf(std::string_view bytes) {
    return HexOf({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// The value of "sha256" at the end of an ls --json row: the hex digits, or "null".
std::string Sha256Value(const std::string& row) {
    const std::string key = ",\"sha256\":";
    const size_t at = row.rfind(key);
    if (at == std::string::npos || !row.ends_with("}"))
        return "missing";
    std::string value = row.substr(at + key.size(), row.size() - 1 - at - key.size());
    if (value.size() > 2 && value.front() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

void WriteImage(const fs::path& path, ImageBuilder disk) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

// Each row's digest is that of what cat writes for the row; null where cat reads no whole
// file (a DEL entry without a chain, a file cut at a block that cannot be read, a partition).
TEST(LsHashTest, RowsCarryTheDigestOfWhatCatWrites) {
    std::vector<std::string> images;
    for (const char* name :
         {"libsidplayfp_VICE-testprogs__INTERLAC2.D64",
          "NeoGameDevelopmentNetwork_area10_geos_apps_development__mp33r11be.d71"}) {
        const std::string path = std::string(VARNELLO_CORPUS_DIR) + "/" + name;
        if (fs::exists(path))
            images.push_back(path);
    }
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}, {17, 1}}, std::vector<uint8_t>(300, 0x41));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "TWO BLOCKS", .blocks = 2});
    disk.SetEntry(1, 1, {.type = 0x80, .first = {0, 0}, .name = "----", .blocks = 0});
    images.push_back(disk.Save("fixture.d64"));
    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        const ProcessResult ls = RunCli({"ls", "--yes", "--json", "--hash", image});
        EXPECT_EQ(ls.status, 0);
        const std::vector<std::string> rows = Lines(ls.out);
        ASSERT_FALSE(rows.empty());
        for (size_t row = 0; row < rows.size(); ++row) {
            SCOPED_TRACE(row);
            const ProcessResult cat = RunCli({"cat", "--yes", image, std::to_string(row)});
            EXPECT_EQ(Sha256Value(rows[row]), cat.status == 0 ? HexOf(cat.out) : "null");
        }
    }
    EXPECT_EQ(Sha256Value(Lines(RunCli({"ls", "--json", "--hash", images.back()}).out).at(0)),
              HexOf(std::string(300, 'A')));
    EXPECT_EQ(Sha256Value(Lines(RunCli({"ls", "--json", "--hash", images.back()}).out).at(1)),
              "null");
}

TEST(LsHashTest, HashWithoutJsonIsAUsageError) {
    const ProcessResult result = RunCli({"ls", "--hash", TempFolder()});
    EXPECT_EQ(result.status, 64);
    EXPECT_NE(result.err.find("--hash needs --json"), std::string::npos);
}

// A disk of two programs written twice under other names, and a disk holding one of the same
// programs beside one of its own.
TEST(DupesTest, GroupsIdenticalFilesAndImages) {
    const fs::path root = TempFolder();
    const std::vector<uint8_t> game = Bytes("\x01\x08game");
    const std::vector<uint8_t> tool = Bytes("\x01\x08tool");
    ImageBuilder twice = ImageBuilder::D64("TWICE", "AB");
    twice.WriteChain({{17, 0}}, game);
    twice.SetEntry(1, 0, {.first = {17, 0}, .name = "GAME"});
    twice.WriteChain({{17, 1}}, tool);
    twice.SetEntry(1, 1, {.first = {17, 1}, .name = "TOOL"});
    twice.WriteChain({{17, 2}}, {});
    twice.SetEntry(1, 2, {.first = {17, 2}, .name = "EMPTY"});
    ImageBuilder other = ImageBuilder::D64("OTHER", "CD");
    other.WriteChain({{17, 0}}, game);
    other.SetEntry(1, 0, {.first = {17, 0}, .name = "RENAMED"});
    other.WriteChain({{17, 1}}, Bytes("\x01\x08own"));
    other.SetEntry(1, 1, {.first = {17, 1}, .name = "OWN"});
    other.WriteChain({{17, 2}}, {});
    other.SetEntry(1, 2, {.first = {17, 2}, .name = "EMPTY"});
    WriteImage(root / "a.d64", twice);
    WriteImage(root / "b.d64", other);
    WriteImage(root / "c/copy.d64", twice);
    const std::string a = (root / "a.d64").string();
    const std::string b = (root / "b.d64").string();
    const std::string c = (root / "c/copy.d64").string();
    const std::string gameHex = HexOf(game);
    const std::string toolHex = HexOf(tool);

    const ProcessResult text = RunCli({"dupes", "--jobs", "2", root.string()});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out,
              gameHex + "\t6 bytes\t3 copies\n\t" + a + "\t0\tgame\n\t" + b + "\t0\trenamed\n\t" +
                  c + "\t0\tgame\n\n" + toolHex + "\t6 bytes\t2 copies\n\t" + a + "\t1\ttool\n\t" +
                  c + "\t1\ttool\n\nsame files\t3 entries\t2 images\n\t" + a + "\n\t" + c + "\n");

    const ProcessResult json = RunCli({"dupes", "--json", root.string()});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "{\"sha256\":\"" + gameHex + "\",\"size\":6,\"copies\":[{\"path\":\"" + a +
                            "\",\"row\":0,\"name\":\"game\"},{\"path\":\"" + b +
                            "\",\"row\":0,\"name\":\"renamed\"},{\"path\":\"" + c +
                            "\",\"row\":0,\"name\":\"game\"}]}\n"
                            "{\"sha256\":\"" +
                            toolHex + "\",\"size\":6,\"copies\":[{\"path\":\"" + a +
                            "\",\"row\":1,\"name\":\"tool\"},{\"path\":\"" + c +
                            "\",\"row\":1,\"name\":\"tool\"}]}\n"
                            "{\"images\":[\"" +
                            a + "\",\"" + c + "\"],\"entries\":3}\n");

    // Only what the paths given hold; nothing found twice is no failure either.
    const ProcessResult two = RunCli({"dupes", a, b});
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out,
              gameHex + "\t6 bytes\t2 copies\n\t" + a + "\t0\tgame\n\t" + b + "\t0\trenamed\n");
    const ProcessResult none = RunCli({"dupes", c});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}

}  // namespace
}  // namespace varnello::test
