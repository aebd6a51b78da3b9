// varnello-cli extract: the files it writes hold what `cat` writes, under safe names that never
// replace a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/geos_disk.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

using namespace std::literals;

// Extracts disk images into temporary folders with varnello-cli and checks the files, their names,
// the messages and the exit status. The messages on standard error double as the index of what was
// written: WrittenPaths turns them back into paths, and the corpus test pairs these with the
// directory's rows by position, taking `cat` as the reference for the bytes. The other tests build
// small disks in memory, save them and compare whole messages, so a change in wording or row order
// shows up here.
constexpr const char* kWrote = "varnello-cli: wrote ";

// The paths of the "wrote PATH (N bytes)" lines of an extract's messages, in order.
std::vector<std::string> WrittenPaths(const std::string& err) {
    std::vector<std::string> paths;
    for (const std::string& line : Lines(err)) {
        // A path may itself hold " (", so the last one in the line marks its end: "varnello-cli:
        // wrote same (1).prg (3 bytes)" gives "same (1).prg". Lines without the prefix, such as
        // the error for an unreadable row, are passed over.
        if (line.starts_with(kWrote))
            paths.push_back(line.substr(strlen(kWrote), line.rfind(" (") - strlen(kWrote)));
    }
    return paths;
}

// The names of the files in `folder`.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& path : FilesOf(folder))
        names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

// GEOS files excepted: they leave the image as Convert files (name.cvt).
TEST(ExtractTest, EveryRowOfEveryCorpusFileHoldsWhatCatWrites) {
    std::vector<std::string> files = CorpusFiles();
    for (const std::string& file : CorpusFormatFiles())
        files.push_back(file);
    if (files.empty())
        GTEST_SKIP() << "no corpus files in " << VARNELLO_CORPUS_DIR;
    int compared = 0;
    int geos = 0;
    for (const std::string& image : files) {
        SCOPED_TRACE(image);
        const std::string folder = TempFolder();
        // --yes goes to extract, dir and cat alike, so that an image the program would ask about
        // is read on the same terms by the three commands.
        const ProcessResult extract = RunCli({"extract", "--yes", "--to", folder, image});
        const ProcessResult dir = RunCli({"dir", "--yes", image});
        // dir prints six lines about the disk before its first row.
        const size_t rows = Lines(dir.out).size() - 6;
        const std::vector<std::string> written = WrittenPaths(extract.err);
        // Index into `written`, moved on only for rows that `cat` can read. If row 1 of three
        // fails, row 0 pairs with written[0] and row 2 with written[1], so the messages must come
        // in row order.
        size_t next = 0;
        bool failed = false;
        for (size_t row = 0; row < rows; ++row) {
            const ProcessResult cat = RunCli({"cat", "--yes", image, std::to_string(row)});
            if (cat.status != 0) {
                failed = true;
                continue;
            }
            // Stops the test before written[next] would reach past the end.
            ASSERT_LT(next, written.size()) << "row " << row;
            const std::string bytes = ReadFileBytes(written[next]);
            // A Convert file wraps the entry's data, so its bytes differ from the chain `cat`
            // writes. Its signature is checked instead, which follows the 30 bytes taken from the
            // directory entry.
            if (written[next].ends_with(".cvt")) {
                EXPECT_EQ(bytes.substr(30, 28), "PRG formatted GEOS file V1.0") << written[next];
                ++geos;
            } else {
                EXPECT_TRUE(bytes == cat.out) << written[next];
            }
            EXPECT_EQ(std::filesystem::path(written[next]).parent_path(), folder);
            ++next;
            ++compared;
        }
        EXPECT_EQ(next, written.size());
        EXPECT_EQ(FilesOf(folder).size(), written.size());  // no name written twice
        // A single unreadable row makes the exit status 1, although the rows around it are still
        // written.
        EXPECT_EQ(extract.status, failed ? 1 : 0) << extract.err;
    }
    // The test skips only when no file at all was found; these floors make a run over a small part
    // of the corpus fail instead of passing on little evidence.
    EXPECT_GT(compared, 600);
    EXPECT_GT(geos, 50);
}

// Names that clash or are unsafe on some file system.
ImageBuilder AwkwardNames() {
    ImageBuilder disk = ImageBuilder::D64();
    const std::string_view names[] = {"SAME", "SAME", "A/B", "*", "..", "-RF", "CON", "SAME"};
    for (int slot = 0; slot < 8; ++slot) {
        // Each file is a load address and one letter that tells its slot, so the content shows
        // which row landed under which name: slot 1 holds 'b' and slot 7 holds 'h'.
        disk.WriteChain({{17, slot}}, Bytes("\x01\x08"s + static_cast<char>('a' + slot)));
        // Slot 7 is a SEQ file, the others are PRG; its name SAME therefore clashes with the first
        // two only until the extension is added.
        disk.SetEntry(1, slot,
                      {.type = static_cast<uint8_t>(slot == 7 ? 0x81 : 0x82),
                       .first = {17, slot},
                       .name = names[slot]});
    }
    return disk;
}

TEST(ExtractTest, NamesAreSafeUniqueAndNeverReplaceAFile) {
    const std::string image = AwkwardNames().Save("awkward.d64");
    const std::string folder = TempFolder();
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before extract runs.
    std::ofstream(folder + "/same.prg") << "mine";
    const ProcessResult result = RunCli({"extract", image}, folder);  // into the current folder
    EXPECT_EQ(result.status, 0) << result.err;
    // The file already there holds same.prg, so the two SAME programs move on to (1) and (2),
    // while same.seq is still free. The name ".." becomes "_." and then "_..prg"; CON gets an
    // underscore because Windows reserves it as a device name. The paths carry no folder because
    // none was given with --to.
    EXPECT_EQ(result.err,
              "varnello-cli: wrote same (1).prg (3 bytes)\n"
              "varnello-cli: wrote same (2).prg (3 bytes)\n"
              "varnello-cli: wrote a_b.prg (3 bytes)\n"
              "varnello-cli: wrote _.prg (3 bytes)\n"
              "varnello-cli: wrote _..prg (3 bytes)\n"
              "varnello-cli: wrote _rf.prg (3 bytes)\n"
              "varnello-cli: wrote con_.prg (3 bytes)\n"
              "varnello-cli: wrote same.seq (3 bytes)\n");
    EXPECT_EQ(ReadFileBytes(folder + "/same.prg"), "mine");
    // The literal is split because a hex escape takes in every hex digit after it: "\x08b" would
    // be the one character $8B.
    EXPECT_EQ(ReadFileBytes(folder + "/same (2).prg"),
              "\x01\x08"
              "b");
    EXPECT_EQ(ReadFileBytes(folder + "/same.seq"),
              "\x01\x08"
              "h");
}

TEST(ExtractTest, RowsGivenInTheListsOrderAndUnreadableRowsFail) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}}, Bytes("\x01\x08zz"));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "ZED"});
    // Track 5 of a D64 has sectors 0 to 20, so this entry can be listed but its chain cannot be
    // read.
    disk.SetEntry(1, 1, {.first = {5, 21}, .name = "BROKEN"});
    disk.WriteChain({{17, 1}}, Bytes("\x01\x08"
                                     "aa"));
    disk.SetEntry(1, 2, {.first = {17, 1}, .name = "ALPHA"});
    const std::string image = disk.Save("rows.d64");

    const std::string folder = TempFolder();
    // The broken row 1 is not asked for, so the status is 0. The files are written in name order,
    // alpha before zed, and the slash at the end of the folder is not doubled in the messages.
    const ProcessResult sorted =
        RunCli({"extract", "--sort", "name", "--to", folder + "/", image, "0", "2"});
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_EQ(sorted.err, "varnello-cli: wrote " + folder + "/alpha.prg (4 bytes)\n" +
                              "varnello-cli: wrote " + folder + "/zed.prg (4 bytes)\n");

    const std::string all = TempFolder();
    // The unreadable row puts its error between the two messages, in row order, and does not stop
    // the row after it.
    const ProcessResult broken = RunCli({"extract", "--to", all, image});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "varnello-cli: wrote " + all + "/zed.prg (4 bytes)\n" +
                              "Invalid track/sector!  Nothing to display\n" +
                              "varnello-cli: wrote " + all + "/alpha.prg (4 bytes)\n");

    // Row numbers are checked before any row is handled: row 1 would fail with its own error, yet
    // only the complaint about row 3 appears.
    const ProcessResult beyond = RunCli({"extract", "--to", all, image, "1", "3"});
    EXPECT_EQ(beyond.status, 64);
    EXPECT_EQ(beyond.err, "varnello-cli: no row 3: the directory has 3 rows\n");
    EXPECT_EQ(NamesIn(all), (std::vector<std::string>{"alpha.prg", "zed.prg"}));
}

// A PC64 file keeps the exact Commodore name, shifted letters and blanks included, and reads
// back as the entry it came from.
TEST(ExtractTest, Pc64FilesReadBackWithTheExactName) {
    ImageBuilder disk = ImageBuilder::D64();
    // 602 bytes with the load address, which take three blocks of 254, 254 and 94 bytes.
    const std::string program = "\x01\x08" + std::string(600, 'p');
    disk.WriteChain({{17, 0}, {17, 1}, {17, 2}}, Bytes(program));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "MY \xC1/PROG", .blocks = 3});
    disk.WriteChain({{17, 3}}, Bytes("TEXT\r"));
    disk.SetEntry(1, 1, {.type = 0x81, .first = {17, 3}, .name = "MY \xC1/PROG"});
    // Same name, type and chain as row 0, so its file has to take the next number, p01. The SEQ
    // entry gets the letter s and starts again at 00.
    disk.SetEntry(1, 2, {.first = {17, 0}, .name = "MY \xC1/PROG", .blocks = 3});
    const std::string image = disk.Save("pc64.d64");
    const std::string folder = TempFolder();
    const ProcessResult result = RunCli({"extract", "--p00", "--to", folder, image});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"my A_prog.p00", "my A_prog.p01", "my A_prog.s00"}));
    const std::string p00 = ReadFileBytes(folder + "/my A_prog.p00");
    // The 26-byte header is the signature with its zero, 16 bytes of name filled up with zeros,
    // and two more zeros. The slash survives here though the host name has "_" for it. The s
    // suffix keeps the literal from ending at its first zero.
    EXPECT_EQ(p00.substr(0, 26), "C64File\0MY \xC1/PROG\0\0\0\0\0\0\0\0\0"s);

    const std::vector<std::string> diskRows = Lines(RunCli({"dir", image}).out);
    const std::pair<const char*, int> files[] = {{"my A_prog.p00", 0}, {"my A_prog.s00", 1}};
    for (const auto& [name, row] : files) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        const std::vector<std::string> rows = Lines(RunCli({"dir", path}).out);
        ASSERT_EQ(rows.size(), 7u);
        // Size, name and type as the disk lists them.
        const auto firstThree = [](const std::string& line) {
            // Cuts the line at its third tab. The columns after it, such as track and sector,
            // belong to the disk and cannot match those of a loose file.
            return line.substr(0, line.find('\t', line.find('\t', line.find('\t') + 1) + 1));
        };
        EXPECT_EQ(firstThree(rows[6]), firstThree(diskRows[6 + row]));
        const std::string bytes = RunCli({"cat", image, std::to_string(row)}).out;
        EXPECT_EQ(RunCli({"cat", path, "0"}).out, bytes);
    }
}

// A GEOS file is written whole as name.cvt, or inside a PC64 file as name.p00; `cat` keeps
// writing the entry's own chain, a record file's index block.
TEST(ExtractTest, GeosFilesAreWrittenAsConvertFiles) {
    GeosDisk geos = RecordFile();
    const std::string image = geos.disk.Save("geos.d64");
    const std::string folder = TempFolder();
    const ProcessResult result = RunCli({"extract", "--to", folder, image});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "varnello-cli: wrote " + folder + "/geos file.cvt (1280 bytes)\n");
    const std::string convert = ReadFileBytes(folder + "/geos file.cvt");
    // The start is the directory entry without its first two sector bytes: the name is filled with
    // $A0 to 16 characters, and the track and sector pairs are zero.
    EXPECT_EQ(convert.substr(0, 30),
              "\x83\0\0GEOS FILE\xa0\xa0\xa0\xa0\xa0\xa0\xa0\0\0\x01\x06"
              "\x5d\x04\x1e\x0c\x05\x05\0"s);
    // 254 bytes are what one full 256-byte sector holds behind its two link bytes.
    EXPECT_EQ(RunCli({"cat", image, "0"}).out.size(), 254u);

    const ProcessResult pc64 = RunCli({"extract", "--p00", "--to", folder, image});
    ASSERT_EQ(pc64.status, 0) << pc64.err;
    // Behind the 26-byte PC64 header comes the same Convert file, byte for byte.
    EXPECT_EQ(ReadFileBytes(folder + "/geos file.p00").substr(26), convert);
}

TEST(ExtractTest, AFolderThatTakesNoFilesIsAClearError) {
    const std::string image = AwkwardNames().Save("awkward.d64");
    const std::string missing = TempFolder() + "/missing";
    const ProcessResult none = RunCli({"extract", "--to", missing, image});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err,
              "varnello-cli: cannot write into " + missing + ": No such file or directory\n");

    const ProcessResult file = RunCli({"extract", "--to", image, image});
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "varnello-cli: cannot write into " + image + ": Not a directory\n");

    if (geteuid() != 0) {  // permissions do not stop the superuser
        const std::string locked = TempFolder();
        // Read and execute let the folder be opened and listed, but creating a file in it needs
        // write permission.
        std::filesystem::permissions(
            locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const ProcessResult denied = RunCli({"extract", "--to", locked, image});
        EXPECT_EQ(denied.status, 1);
        EXPECT_EQ(denied.err,
                  "varnello-cli: cannot write into " + locked + ": Permission denied\n");
        // The checks above do not end the test when they fail, so the permissions are restored in
        // either case.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    }

    // Usage errors end with 64, unlike the 1 of a folder that cannot be written: no image, a row
    // that is no number, and --to without its folder.
    EXPECT_EQ(RunCli({"extract"}).status, 64);
    EXPECT_EQ(RunCli({"extract", image, "x"}).status, 64);
    EXPECT_EQ(RunCli({"extract", "--p00", "--to"}).status, 64);
}

}  // namespace
}  // namespace varnello::test
