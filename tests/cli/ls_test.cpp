// varnello-cli ls over folders of images, dir --json, and the conventions every command keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

using namespace std::literals;
namespace fs = std::filesystem;

void WriteImage(const fs::path& path, ImageBuilder disk) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

// A disk with the named programs, one block each, in directory order.
ImageBuilder DiskWith(std::vector<std::string_view> names) {
    ImageBuilder disk = ImageBuilder::D64("NAMES", "AB");
    for (size_t i = 0; i < names.size(); ++i) {
        const Block block{17, static_cast<int>(i)};
        disk.WriteChain({block}, Bytes("\x01\x08"
                                       "data"));
        disk.SetEntry(1, static_cast<int>(i), {.first = block, .name = names[i]});
    }
    return disk;
}

TEST(LsTest, ListsEveryImageBelowTheFoldersInPathOrder) {
    const fs::path root = TempFolder();
    WriteImage(root / "b/inner/z.d64", DiskWith({"ONE", "TWO"}));
    WriteImage(root / "a.D64", DiskWith({"THREE"}));
    WriteImage(root / "b/c.d71", ImageBuilder::D71("SIDES"));
    WriteImage(root / "b/notes.txt", DiskWith({"HIDDEN"}));
    const std::string single = (root / "b/inner/z.d64").string();

    for (const std::string jobs : {"1", "3"}) {
        const ProcessResult result = RunCli({"ls", "--jobs", jobs, root.string(), single});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, DirRowsAsLs((root / "a.D64").string()) + DirRowsAsLs(single) +
                                  DirRowsAsLs(single));
    }
}

// Numbered folders and images come in the order of their numbers, not of their bytes.
TEST(LsTest, ListsNumberedFoldersAndImagesInNaturalOrder) {
    const fs::path root = TempFolder();
    const std::vector<std::string> images = {"d1/x.d64",  "d2/10.d64", "d2/9.d64",
                                             "d10/x.d64", "d2/x.d64",  "d20/x.d64"};
    for (const std::string& image : images) {
        WriteImage(root / image, DiskWith({"ONE"}));
    }
    const ProcessResult result = RunCli({"ls", root.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> listed;
    for (const std::string& line : Lines(result.out)) {
        listed.push_back(fs::relative(line.substr(0, line.find('\t')), root).string());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"d1/x.d64", "d2/9.d64", "d2/10.d64", "d2/x.d64",
                                                "d10/x.d64", "d20/x.d64"}));
}

TEST(LsTest, NamePatternsKeepMatchingEntriesWithTheirRows) {
    const fs::path root = TempFolder();
    WriteImage(root / "n.d64", DiskWith({"GAME", "GAME2", "LOADER", "MY GAME"}));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"game", "0"},        {"GAME*", "0 1"}, {"*game*", "0 1 3"}, {"?ame?", "1"},
        {"*", "0 1 2 3"},     {"l*r", "2"},     {"x*", ""},          {"game?", "1"},
        {"*a*e*", "0 1 2 3"}, {"**e", "0 3"},
    };
    for (const auto& [pattern, rows] : cases) {
        const ProcessResult result = RunCli({"ls", "--name", pattern, root.string()});
        std::string listed;
        for (const std::string& line : Lines(result.out)) {
            const size_t tab = line.find('\t');
            listed += (listed.empty() ? "" : " ") +
                      line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        }
        EXPECT_EQ(listed, rows) << pattern;
    }
}

TEST(LsTest, JsonLinesCarryValuesAndMatchDir) {
    const fs::path root = TempFolder();
    ImageBuilder disk = DiskWith({"ONE", "TWO"});
    disk.WriteChain({{19, 2}}, Bytes("text"));
    disk.SetEntry(1, 2, {.type = 0x41, .first = {19, 2}, .name = "OPEN", .blocks = 300});
    WriteImage(root / "q\"uote.d64", disk);
    const std::string image = (root / "q\"uote.d64").string();
    const std::string escaped = (root / "q\\\"uote.d64").string();
    const std::string header = "{\"path\":\"" + escaped +
                               "\",\"row\":%d,\"disk_name\":\"NAMES           \",\"disk_id\":"
                               "\"AB\",\"dos_type\":\"2A\",\"blocks_free\":664,\"geos_disk\":false,"
                               "\"status\":\"\",";
    const auto row = [&](int number, const std::string& values) {
        return platform::Format(header.c_str(), number) + values + "}\n";
    };
    const ProcessResult ls = RunCli({"ls", "--json", "--name", "t*", root.string()});
    EXPECT_EQ(ls.status, 0);
    EXPECT_EQ(ls.out, row(1,
                          "\"blocks\":1,\"name\":\"two\",\"type\":\"prg\",\"closed\":true,"
                          "\"locked\":false,\"load_address\":2049,\"track\":17,\"sector\":1,"
                          "\"geos\":null,\"offset\":91685,\"end_corrected\":false,\"texts\":[\"   "
                          "1\",\"two\",\"prg\","
                          "\"  2049 ($0801)\",\"11\",\"01\",\"\",\"91685\"]"));
    const ProcessResult open = RunCli({"ls", "--json", "--name", "open", root.string()});
    EXPECT_EQ(open.out, row(2,
                            "\"blocks\":300,\"name\":\"open\",\"type\":\"seq\",\"closed\":"
                            "false,\"locked\":true,\"load_address\":null,\"track\":19,"
                            "\"sector\":2,\"geos\":null,\"offset\":91717,\"end_corrected\":false,"
                            "\"texts\":[\" 300\","
                            "\"open\",\"*seq<\",\"\",\"13\",\"02\",\"\",\"91717\"]"));

    const ProcessResult dir = RunCli({"dir", "--json", image});
    EXPECT_EQ(dir.status, 0);
    EXPECT_EQ(Lines(dir.out).size(), 3u);
    EXPECT_EQ(Lines(WithoutChainBlocks(dir.out))[1] + "\n", ls.out);
    // Rows count in the sorted list; the values stay the entry's.
    const ProcessResult sorted = RunCli({"dir", "--json", "--sort", "name", image});
    ASSERT_EQ(Lines(sorted.out).size(), 3u);  // one, open, two
    const std::string openValues = Lines(open.out)[0].substr(Lines(open.out)[0].find("\"blocks\""));
    EXPECT_EQ(Lines(WithoutChainBlocks(sorted.out))[1] + "\n",
              platform::Format(header.c_str(), 1) + openValues + "\n");
}

TEST(LsTest, UnreadableImagesAreReportedAndTheWalkGoesOn) {
    const fs::path root = TempFolder();
    WriteImage(root / "good.d64", DiskWith({"GOOD"}));
    std::ofstream(root / "short.d64") << "too small";
    ImageBuilder odd = DiskWith({"ODD"});
    odd.bytes().resize(odd.bytes().size() + 683);
    WriteImage(root / "odd.d64", odd);
    fs::create_directories(root / "loop");
    fs::create_symlink("..", root / "loop/up");
    fs::create_symlink("gone.d64", root / "dangling.d64");
    const std::string missing = (root / "missing").string();
    // A flux recording is not read: the walk leaves it, given by name it is a line.
    std::ofstream(root / "flux.p64") << "P64-1541";
    const std::string flux = (root / "flux.p64").string();

    const ProcessResult no = RunCli({"ls", root.string(), missing, flux});
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.out, DirRowsAsLs((root / "good.d64").string()));
    const std::string prefix = "varnello-cli: " + root.string() + "/";
    for (const std::string& expected :
         {prefix + "dangling.d64: No such file or directory\n",
          prefix + "loop/up: symbolic link loop, not followed\n",
          "varnello-cli: " + missing + ": No such file or directory\n",
          prefix + "odd.d64: not the size of a D64 image (175531 bytes); skipped, use --yes to "
                   "read it\n",
          prefix + "short.d64: too small for a D64 or D71 image (9 bytes); skipped\n",
          prefix + "flux.p64: a P64 flux recording, not read; skipped\n"}) {
        EXPECT_NE(no.err.find(expected), std::string::npos) << expected << no.err;
    }

    const ProcessResult yes = RunCli({"ls", "--yes", root.string()});
    EXPECT_EQ(yes.status, 1);  // the short image and the dangling link stay unreadable
    EXPECT_NE(yes.out.find("odd.d64\t0\t"), std::string::npos);
    EXPECT_NE(yes.err.find(prefix + "odd.d64: not the size of a D64 image (175531 bytes); read "
                                    "all the same\n"),
              std::string::npos);
}

TEST(LsTest, HugeFilesAndPipesAreOneLineEachAndTheOtherImagesAreListed) {
    const fs::path root = TempFolder() + "/huge-and-pipe";
    WriteImage(root / "a.d64", DiskWith({"FIRST"}));
    WriteImage(root / "z.d64", DiskWith({"LAST"}));
    std::ofstream(root / "huge.d64").put(0);
    fs::resize_file(root / "huge.d64", 200000000000);  // sparse: no disk space used
    ASSERT_EQ(mkfifo((root / "pipe.d64").c_str(), 0600), 0);
    const std::string prefix = "varnello-cli: " + root.string() + "/";
    const std::string listed =
        DirRowsAsLs((root / "a.d64").string()) + DirRowsAsLs((root / "z.d64").string());

    const ProcessResult no = RunCli({"ls", "--jobs", "2", root.string()});
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.out, listed);
    EXPECT_EQ(no.err, prefix +
                          "huge.d64: not the size of a D64 image (200000000000 bytes); "
                          "skipped, use --yes to read it\n" +
                          prefix + "pipe.d64: not a regular file that can be read; skipped\n");

    // Read all the same: no more than a D71 image's bytes, all zeros here, list no entries.
    const ProcessResult yes = RunCli({"ls", "--yes", root.string()});
    EXPECT_EQ(yes.status, 1);
    EXPECT_EQ(yes.out, listed);
    EXPECT_EQ(yes.err, prefix +
                           "huge.d64: not the size of a D64 image (200000000000 bytes); read all "
                           "the same\n" +
                           prefix +
                           "huge.d64: track 18 sector 0 does not link to the directory; read all "
                           "the same\n" +
                           prefix + "pipe.d64: not a regular file that can be read; skipped\n");
    fs::remove_all(root);
}

TEST(LsTest, UnreadableFoldersAreReported) {
    if (geteuid() == 0)
        GTEST_SKIP() << "every folder is readable for root";
    const fs::path root = TempFolder();
    WriteImage(root / "locked/x.d64", DiskWith({"X"}));
    WriteImage(root / "open.d64", DiskWith({"Y"}));
    chmod((root / "locked").c_str(), 0);
    const ProcessResult result = RunCli({"ls", root.string()});
    chmod((root / "locked").c_str(), 0755);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "varnello-cli: " + (root / "locked").string() + ": Permission denied\n");
    EXPECT_EQ(result.out, DirRowsAsLs((root / "open.d64").string()));
}

TEST(CliConventionsTest, HelpVersionAndTheEndOfOptions) {
    const ProcessResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: varnello-cli", 0), 0u);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(RunCli({"ls", "--help"}).out, help.out);
    EXPECT_NE(help.out.find("  ls     list every image or file of a format read, given or found "
                            "below a folder\n"),
              std::string::npos);
    EXPECT_NE(help.out.find("Formats read: D64, D71, D81, D80, D82, G64, G71, T64, Lynx, P00, "
                            "PRG, NIB, X64, Zipcode, CVT, ARC, Arkive, LBR, DNP, D1M, D2M, D4M\n"),
              std::string::npos);
    const ProcessResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "varnello-cli " VARNELLO_VERSION "\n");

    const fs::path root = TempFolder();
    WriteImage(root / "--yes.d64", DiskWith({"DASHES"}));
    const ProcessResult dashes = RunCli({"dir", "--", "--yes.d64"}, root.string());
    EXPECT_EQ(dashes.status, 0) << dashes.err;
    EXPECT_NE(dashes.out.find("dashes"), std::string::npos);
}

TEST(CliConventionsTest, UsageErrorsSayWhatWasWrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no command given"},
        {{"list"}, "unknown command 'list'"},
        {{"dir", "--bogus", "x.d64"}, "unknown option '--bogus' for dir"},
        {{"ls", "--sort", "0", "."}, "unknown option '--sort' for ls"},
        {{"ls"}, "ls needs a PATH"},
        {{"ls", "--jobs", "0", "."}, "--jobs needs a number from 1 to 256, not '0'"},
        {{"ls", "."s, "--name"}, "option '--name' needs a value"},
        {{"cat", "x.d64", "-1"}, "ROW must be a number of 0 or more, not '-1'"},
        {{"dir", "x.d64", "extra"}, "unexpected argument 'extra'"},
        {{"view", "x.d64", "0"}, "view needs --as VIEW"},
    };
    for (const auto& [args, message] : cases) {
        const ProcessResult result = RunCli(args);
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("varnello-cli: " + message + "\n\nusage: ", 0), 0u)
            << result.err;
    }
}

}  // namespace
}  // namespace varnello::test
