// The disk and container formats beyond the 1541's and 1571's, end to end through varnello-cli.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "disk/geometry.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/image_builder.h"
#include "support/nib_builder.h"

namespace varnello::test {
namespace {

// Runs varnello-cli on images from three sources: files that the external tool cbmconvert writes,
// images put together byte by byte in the tests, and real files from the corpus folders. For the
// first source, WriteNativeFiles and ExpectFilesReadBack share one table and generate the same
// bytes from its index, so no reference files are kept. For whole disks in two containers,
// ListedAndRead boils each image down to one text, and equal texts mean equal behaviour. Tests
// that depend on cbmconvert or on corpus files skip when these are absent.
constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found

// The bytes depend only on position and seed, so the expected content can be made again at any
// time. i * 7 alone would repeat every 256 bytes; i / 253 shifts the pattern as the file goes on.
// With seed 1, byte 0 is 29 and byte 253 is (1771 + 29 + 1) & 0xFF = 9.
std::string Content(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed * 29 + i / 253) & 0xFF);
    return bytes;
}

// Native files for cbmconvert: the extension gives the type.
struct NativeFile {
    std::string name;  // file name without extension, as it is listed
    std::string extension;
    size_t size;
};

// The sizes sit around the 254 data bytes of a block: 254 fills one, 255 spills a single byte into
// a second and 509 a single byte into a third. 30000 bytes take 119 blocks, more than a D81
// track's 40. The dot in "odd.name" checks that only the last extension is cut off. An entry's
// index is both its content seed and the row it is expected in, so the order matters.
const std::vector<NativeFile> kNativeFiles = {
    {"tiny", "prg", 2},     {"one block", "prg", 254}, {"two blocks", "prg", 255},
    {"text", "seq", 1000},  {"user data", "usr", 509}, {"large", "prg", 30000},
    {"odd.name", "prg", 3},
};

std::vector<std::string> WriteNativeFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (size_t i = 0; i < kNativeFiles.size(); ++i) {
        const std::string name = kNativeFiles[i].name + "." + kNativeFiles[i].extension;
        // The temporary stream is closed at the end of the statement, so cbmconvert finds a
        // complete file.
        std::ofstream(folder + "/" + name, std::ios::binary)
            << Content(kNativeFiles[i].size, static_cast<unsigned>(i));
        names.push_back(name);
    }
    return names;
}

// Every row's name, type and bytes equal the native file written.
void ExpectFilesReadBack(const std::string& image) {
    const ProcessResult dir = RunCli({"dir", image});
    ASSERT_EQ(dir.status, 0) << dir.err;
    const std::vector<std::string> lines = Lines(dir.out);
    // Six lines about the disk come before the rows. A wrong count ends the check here, before
    // lines[6 + i] could reach past the end.
    ASSERT_EQ(lines.size(), 6 + kNativeFiles.size()) << dir.out;
    for (size_t i = 0; i < kNativeFiles.size(); ++i) {
        SCOPED_TRACE(kNativeFiles[i].name);
        const std::string& row = lines[6 + i];
        // Both positions are just behind a tab. In "   1\ttiny\tprg" the name starts at 5 and the
        // type at 10, so the name is 10 - 1 - 5 = 4 characters long.
        const size_t nameAt = row.find('\t') + 1;
        const size_t typeAt = row.find('\t', nameAt) + 1;
        EXPECT_EQ(row.substr(nameAt, typeAt - 1 - nameAt), kNativeFiles[i].name);
        EXPECT_EQ(row.substr(typeAt, 3), kNativeFiles[i].extension);
        const ProcessResult cat = RunCli({"cat", image, std::to_string(i)});
        EXPECT_EQ(cat.status, 0) << cat.err;
        // Compared as a bool, so that a mismatch prints the two sizes and not up to 30000 raw
        // bytes.
        EXPECT_TRUE(cat.out == Content(kNativeFiles[i].size, static_cast<unsigned>(i)))
            << "read " << cat.out.size() << " of " << kNativeFiles[i].size;
    }
}

class CbmconvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so RunProcess is not called with an
        // empty program path.
        if (kCbmconvert[0] == '\0')
            GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    }
};

TEST_F(CbmconvertTest, D81WrittenByCbmconvertReadsBack) {
    const std::string folder = TempFolder();
    // The output file follows its option and the input files come after it, in the table's order,
    // which ExpectFilesReadBack expects of the rows. The names are relative because cbmconvert
    // runs inside the folder.
    std::vector<std::string> args = {"-n", "-D8", "files.d81"};
    for (const std::string& name : WriteNativeFiles(folder))
        args.push_back(name);
    ASSERT_EQ(RunProcess(kCbmconvert, args, folder).status, 0);
    ExpectFilesReadBack(folder + "/files.d81");
}

TEST_F(CbmconvertTest, LynxArchiveWrittenByCbmconvertReadsBack) {
    const std::string folder = TempFolder();
    std::vector<std::string> args = {"-n", "-L", "files.lnx"};
    for (const std::string& name : WriteNativeFiles(folder))
        args.push_back(name);
    ASSERT_EQ(RunProcess(kCbmconvert, args, folder).status, 0);
    ExpectFilesReadBack(folder + "/files.lnx");
}

// One PC64 file for each native file; each lists one row under the file's Commodore name.
TEST_F(CbmconvertTest, Pc64FilesWrittenByCbmconvertReadBack) {
    const std::string natives = TempFolder();
    const std::vector<std::string> names = WriteNativeFiles(natives);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string folder = TempFolder();
        // Each file is converted in a folder of its own and the copy then removed, so the one file
        // left there is the one cbmconvert wrote, whatever name it chose.
        std::filesystem::copy_file(natives + "/" + names[i], folder + "/" + names[i]);
        ASSERT_EQ(RunProcess(kCbmconvert, {"-n", "-P", names[i]}, folder).status, 0);
        std::filesystem::remove(folder + "/" + names[i]);
        const std::vector<std::string> written = FilesOf(folder);
        ASSERT_EQ(written.size(), 1u);
        const ProcessResult dir = RunCli({"dir", written[0]});
        ASSERT_EQ(dir.status, 0) << dir.err;
        const std::vector<std::string> lines = Lines(dir.out);
        ASSERT_EQ(lines.size(), 7u);
        // The size takes four columns and a tab, so the name begins at 5 and the search from there
        // finds the tab behind it. The expected size is rounded up to whole blocks: 255 bytes give
        // (255 + 253) / 254 = 2, and 254 give 1.
        EXPECT_EQ(lines[6].substr(0, lines[6].find('\t', 5)),
                  platform::Format("%4d\t%s", static_cast<int>((kNativeFiles[i].size + 253) / 254),
                                   kNativeFiles[i].name.c_str()));
        const ProcessResult cat = RunCli({"cat", written[0], "0"});
        EXPECT_TRUE(cat.out == Content(kNativeFiles[i].size, static_cast<unsigned>(i)));
    }
}

// Files of the real D81, tape and PC64 files come out as cbmconvert extracts them. cbmconvert
// names each file it writes NAME.TYPE after its directory entry.
TEST_F(CbmconvertTest, RealFilesGiveWhatCbmconvertExtracts) {
    int compared = 0;
    for (const std::string& file : CorpusFormatFiles()) {
        const std::string extension = std::filesystem::path(file).extension().string();
        const char* option = extension == ".t64"   ? "-t"
                             : extension == ".p00" ? "-p"
                             : extension == ".d81" ? "-d"
                                                   : nullptr;
        if (option == nullptr)
            continue;
        SCOPED_TRACE(file);
        const std::string folder = TempFolder();
        // The exit status is not looked at; a file that was not extracted drops out at the exists
        // check below.
        RunProcess(kCbmconvert, {option, "-N", file}, folder);
        const std::vector<std::string> rows = Lines(RunCli({"dir", file}).out);
        for (size_t row = 6; row < rows.size(); ++row) {
            // Splits the row at its tabs and keeps empty fields, so the positions stay fixed: 0 is
            // the size, 1 the name, 2 the type. A row "  16\tstart\tprg..." leads to the file
            // start.prg.
            const std::vector<std::string> texts = [&] {
                std::vector<std::string> fields;
                std::string_view rest = rows[row];
                for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
                     rest.remove_prefix(tab + 1))
                    fields.emplace_back(rest.substr(0, tab));
                fields.emplace_back(rest);
                return fields;
            }();
            const std::string extracted = folder + "/" + texts[1] + "." + texts[2];
            if (!std::filesystem::exists(extracted))
                continue;  // names cbmconvert writes otherwise
            const ProcessResult cat = RunCli({"cat", file, std::to_string(row - 6)});
            const std::string expected = ReadFileBytes(extracted);
            // A label entry with no blocks: cbmconvert writes an empty file, we nothing.
            EXPECT_EQ(cat.status, expected.empty() ? 1 : 0) << cat.err;
            EXPECT_TRUE(cat.out == expected) << extracted;
            ++compared;
        }
    }
    if (compared == 0)
        GTEST_SKIP() << "no corpus-formats folder";
}

// Many tapes carry a wrong end address: the length comes from the tape, and the list says so.
TEST(FormatsTest, T64EndAddressCorrectedFromTheTape) {
    // A 64-byte header, a directory of one 32-byte entry and 20 bytes of program, which therefore
    // begin at 64 + 32 = 96.
    std::vector<uint8_t> tape(64 + 32 + 20, 0);
    const std::string signature = "C64 tape image file";
    std::copy(signature.begin(), signature.end(), tape.begin());
    tape[32] = 0x01;  // version 1.1
    tape[33] = 0x01;
    tape[34] = 1;  // one directory slot, in use
    tape[36] = 1;
    std::fill_n(tape.begin() + 40, 24, ' ');
    // Start address $0801 and end address $C3C6, low byte first, claim 48069 bytes where the tape
    // has 20. The $60 is the data's offset, 96.
    const std::vector<uint8_t> entry = {1,    0x82, 0x01, 0x08, 0xC6, 0xC3, 0, 0,
                                        0x60, 0,    0,    0,    0,    0,    0, 0};
    std::copy(entry.begin(), entry.end(), tape.begin() + 64);
    const std::string name = "PROG            ";
    // The name fills the second half of the entry, 16 bytes from 80 up to the data at 96.
    std::copy(name.begin(), name.end(), tape.begin() + 80);
    for (size_t i = 0; i < 20; ++i)
        tape[96 + i] = static_cast<uint8_t>(i);
    const std::string file = WriteFile("wrong-end.t64", tape);

    const ProcessResult dir = RunCli({"dir", "--json", file});
    ASSERT_EQ(dir.status, 0) << dir.err;
    EXPECT_NE(dir.out.find("\"status\":\"1 file's end address corrected from the tape's size\""),
              std::string::npos)
        << dir.out;
    // A tape has no sectors, so the row gives null for them and the offset in the file instead.
    EXPECT_NE(dir.out.find("\"track\":null,\"sector\":null"), std::string::npos);
    EXPECT_NE(dir.out.find("\"offset\":96,\"end_corrected\":true"), std::string::npos);
    const ProcessResult cat = RunCli({"cat", file, "0"});
    // The tape keeps the load address in the directory entry and not with the data; `cat` puts it
    // in front, which makes 22 bytes.
    std::string expected = {'\x01', '\x08'};
    for (char i = 0; i < 20; ++i)
        expected += i;
    EXPECT_EQ(cat.out, expected);
}

// A loose program file's row shows its host file's name as typed, not read back as PETSCII nor
// cut to 16 characters; the machine output names it the same.
TEST(FormatsTest, LooseProgramIsListedUnderItsHostName) {
    // The host name has 29 characters, well past the 16 of a Commodore name, and mixes upper and
    // lower case.
    const std::string file = WriteFile("allenhuffman_VIC-20__kangaroo.prg", {0x01, 0x08, 0x60});
    const ProcessResult dir = RunCli({"dir", "--json", file});
    ASSERT_EQ(dir.status, 0) << dir.err;
    EXPECT_NE(dir.out.find("\"name\":\"allenhuffman_VIC-20__kangaroo\",\"type\":\"prg\""),
              std::string::npos)
        << dir.out;
    // The texts are the columns as they are shown; the name must be the same there as in the plain
    // field above.
    EXPECT_NE(dir.out.find("\"texts\":[\"   1\",\"allenhuffman_VIC-20__kangaroo\",\"prg\""),
              std::string::npos)
        << dir.out;
}

// A Lynx directory that counts no files: what the archive holds is listed, and the status line
// and standard error say so.
TEST(FormatsTest, LynxDirectoryWithAWrongCountListsTheArchiveAndSaysSo) {
    // 10 PRINT"A" at $0801, the directory padded to its one block, then two one-block files.
    std::string lynx("\x01\x08\x0a\x08\x0a\x00\x99\x22\x41\x22\x00\x00\x00\x0d", 14);
    // One directory block and a count of 0 files, though two follow. The 4 closing each entry is
    // the last byte used in a 256-byte sector, counted with its two link bytes, so each file has 4
    // - 1 = 3 bytes.
    lynx += " 1 LYNX\r 0 \rFIRST\r 1 \rP\r 4 \rSECOND\r 1 \rS\r 4 \r";
    lynx.resize(254, '\0');
    // The first file is filled up to its block of 254 bytes so that the second starts on a block
    // boundary; the last one may end without filler.
    lynx += std::string("\x01\x08\x60", 3) + std::string(251, '\0') + "xyz";
    const std::string file = WriteFile("uncounted.lnx", {lynx.begin(), lynx.end()});
    const std::string warning = "2 files listed beyond the Lynx directory's file count";

    const ProcessResult dir = RunCli({"dir", file});
    EXPECT_EQ(dir.status, 0);
    EXPECT_NE(dir.out.find("Status: " + warning + "\n"), std::string::npos) << dir.out;
    EXPECT_NE(dir.out.find("second\tseq"), std::string::npos) << dir.out;
    EXPECT_EQ(dir.err, "varnello-cli: " + file + ": " + warning + "\n");
    const ProcessResult json = RunCli({"dir", "--json", file});
    EXPECT_NE(json.out.find("\"status\":\"" + warning + "\""), std::string::npos) << json.out;
    const ProcessResult cat = RunCli({"cat", file, "1"});
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.out, "xyz");
    // `cat` gives the same warning as `dir` on standard error, which keeps it out of the file's
    // bytes on standard output.
    EXPECT_EQ(cat.err, dir.err);

    // Without its last byte the second file ends beyond the archive. Both findings must then be
    // reported, joined by a semicolon.
    lynx.pop_back();
    const std::string cut = WriteFile("uncounted-cut.lnx", {lynx.begin(), lynx.end()});
    EXPECT_EQ(RunCli({"dir", cut}).err, "varnello-cli: " + cut + ": " + warning +
                                            "; 1 file runs past the end of the Lynx archive\n");
}

// The real files of the corpus of other formats list without failing, and every row's file
// reads.
TEST(CorpusFormatsTest, EveryFileListsAndEveryRowReads) {
    const std::vector<std::string> files = CorpusFormatFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus-formats folder beside " << VARNELLO_CORPUS_DIR;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const ProcessResult dir = RunCli({"dir", "--yes", file});
        EXPECT_EQ(dir.status, 0) << dir.err;
        const size_t rows = Lines(dir.out).size() - 6;
        for (size_t row = 0; row < rows; ++row) {
            for (const char* view : {"basic", "asm", "hex", "petscii"}) {
                const ProcessResult shown =
                    RunCli({"view", "--yes", "--as", view, file, std::to_string(row)});
                // A view may end with an error status of its own and still pass; only -1 counts as
                // a failure here.
                EXPECT_NE(shown.status, -1) << view << " of row " << row;
            }
        }
    }
}

TEST(CorpusFormatsTest, HeadersAndFreeBlocksOfTheCbmDosDisks) {
    // The other formats are kept in a folder beside the main corpus, not inside it.
    const std::string folder =
        std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-formats";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no corpus-formats folder";
    // The values are whole texts as `dir` prints them, so the blanks that fill the disk names to
    // 16 characters count too.
    const struct {
        const char* file;
        const char* diskName;
        const char* blocksFree;
        const char* firstRow;
    } cases[] = {
        {"libsidplayfp_VICE-testprogs__Lorenz.d81", "Disk name: TEST SUITE 2.15+", "1802",
         "  16\tstart\tprg\t  2049 ($0801)\t27\t00\t\t400133"},
        // The 8050's 2052 free blocks of an empty disk, less the 22 of its three files.
        {"libsidplayfp_VICE-testprogs__cbm2-burnin.d80", "Disk name: CBM2 BURN TEST  ", "2030",
         "   1\tb-128/256 test\tprg\t     3 ($0003)\t26\t01\t\t282373"},
        {"libsidplayfp_VICE-testprogs__pet-pass.d82", "Disk name: PET PASS        ", "4132",
         "   1\tpet-pass\tprg\t  1025 ($0401)\t26\t01\t\t282373"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProcessResult dir = RunCli({"dir", folder + "/" + c.file});
        ASSERT_EQ(dir.status, 0) << dir.err;
        const std::vector<std::string> lines = Lines(dir.out);
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[0], c.diskName);
        EXPECT_EQ(lines[3], std::string("Blocks free: ") + c.blocksFree);
        EXPECT_EQ(lines[6], c.firstRow);
    }
}

// The rows of a CP/M disk are the files of its CP/M directory: listed, read and extracted as
// NAME.EXT, with no track and sector.
TEST(CorpusFormatsTest, CpmDiskListsReadsAndExtractsItsCpmFiles) {
    const std::string file = std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() /
                             "corpus-formats/libsidplayfp_VICE-testprogs__cpm3.d81";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no corpus-formats folder";
    const ProcessResult dir = RunCli({"dir", file});
    EXPECT_EQ(dir.status, 0);
    EXPECT_EQ(dir.err, "");
    const std::vector<std::string> lines = Lines(dir.out);
    ASSERT_EQ(lines.size(), 6u + 72u) << dir.out;
    EXPECT_EQ(lines[4], "Status: CP/M disk");
    EXPECT_EQ(lines[6], "  99\tCPM+.SYS\tcpm\t\t\t\t\t1");
    EXPECT_EQ(lines[31], "   4\tREAD.ME\tcpm\t\t\t\t\t1025");

    const ProcessResult json = RunCli({"dir", "--json", file});
    const std::vector<std::string> rows = Lines(json.out);
    ASSERT_EQ(rows.size(), 72u);
    // The JSON output has no lines before the rows, so the index is the row number itself:
    // CPM3.LIB is row 30.
    EXPECT_NE(rows[30].find("\"name\":\"CPM3.LIB\",\"type\":\"cpm\""), std::string::npos);
    EXPECT_NE(rows[30].find("\"track\":null,\"sector\":null"), std::string::npos);
    // A CP/M record is 128 bytes: 32 records make 4096 bytes, or 4 KB.
    EXPECT_NE(rows[30].find("\"cpm_user\":1,\"cpm_records\":32,\"cpm_bytes\":4096,\"cpm_kb\":4"),
              std::string::npos)
        << rows[30];

    // READ.ME: 6 records, its text and then ^Z to the end of the last record.
    const ProcessResult cat = RunCli({"cat", file, "25"});
    EXPECT_EQ(cat.status, 0);
    // 6 * 128 = 768. The last record begins at 640, so the filler from 656 on is 112 bytes long.
    ASSERT_EQ(cat.out.size(), 768u);
    EXPECT_EQ(cat.out.substr(656), std::string(112, '\x1A'));

    const std::string folder = TempFolder();
    const ProcessResult extract = RunCli({"extract", "--to", folder, file, "25", "30"});
    EXPECT_EQ(extract.status, 0) << extract.err;
    // CP/M counts a file's length in records here, so the extracted file keeps the ^Z filler and
    // has the size that `cat` writes.
    EXPECT_EQ(std::filesystem::file_size(folder + "/READ.ME"), 768u);
    EXPECT_EQ(std::filesystem::file_size(folder + "/CPM3.LIB"), 4096u);
}

// What `dir --json` and `ls --json` list and what `cat` writes of every row, with the image's
// path taken out, so that two files holding the same disk compare equal.
std::string ListedAndRead(const std::string& image) {
    std::string text = RunCli({"dir", "--json", "--yes", image}).out;
    // Counted before the ls output is added, while the text still has one line for each row.
    const size_t rows = Lines(text).size();
    text += RunCli({"ls", "--json", "--yes", image}).out;
    for (size_t row = 0; row < rows; ++row) {
        const ProcessResult cat = RunCli({"cat", "--yes", image, std::to_string(row)});
        // Status and error text go in beside the bytes, so a row that fails must fail in the same
        // way in both images.
        text += std::to_string(cat.status) + cat.out + cat.err;
    }
    // The search goes on from the replacement itself, which does not contain the path, so the loop
    // comes to an end. Messages that name the image become equal for both files this way.
    for (size_t at = 0; (at = text.find(image, at)) != std::string::npos;)
        text.replace(at, image.size(), "IMAGE");
    return text;
}

// An X64 holds a D64 behind a 64-byte header: it lists and reads as that D64.
TEST(FormatsTest, X64ListsAndReadsAsTheD64BehindItsHeader) {
    const std::vector<std::string> images = CorpusImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    std::vector<uint8_t> header(64, 0);
    const uint8_t start[] = {0x43, 0x15, 0x41, 0x64, 0x01, 0x02, 0x01, 35};
    std::copy(std::begin(start), std::end(start), header.begin());
    int compared = 0;
    // Every third image is a sample; each one costs a `cat` run per row, twice over.
    for (size_t i = 0; i < images.size(); i += 3) {
        // A D64 of another size asks about it, where an X64 with error bytes is sound.
        if (!images[i].ends_with(".d64") ||
            std::filesystem::file_size(images[i]) != static_cast<uintmax_t>(disk::kD64Size))
            continue;
        SCOPED_TRACE(images[i]);
        ++compared;
        const std::string d64 = ReadFileBytes(images[i]);
        std::vector<uint8_t> x64(header.size() + d64.size());
        std::copy(header.begin(), header.end(), x64.begin());
        std::copy(d64.begin(), d64.end(), x64.begin() + static_cast<ptrdiff_t>(header.size()));
        const std::string expected = ListedAndRead(images[i]);
        // Two runs that listed nothing would compare equal, so the reference must hold at least
        // one listed field.
        EXPECT_NE(expected.find("\"blocks\""), std::string::npos);
        EXPECT_EQ(ListedAndRead(WriteFile("disk.x64", x64)), expected);
    }
    // Fails the test if the size filter above let hardly any image through.
    EXPECT_GT(compared, 3);
}

// A NIB file of a G64's tracks, each read from the middle of a sector for more than a
// revolution, lists and reads as the G64.
TEST(FormatsTest, NibListsAndReadsAsTheG64OfItsTracks) {
    bool any = false;
    for (const std::string& file : CorpusFormatFiles()) {
        if (!file.ends_with(".g64"))
            continue;
        SCOPED_TRACE(file);
        any = true;
        const std::string g64 = ReadFileBytes(file);
        // The NIB is made from the tracks of the G64 itself, so the G64's own listing serves as
        // the expected result.
        const std::vector<uint8_t> nib = NibFile(NibTracksOf({g64.begin(), g64.end()}, true));
        EXPECT_EQ(ListedAndRead(WriteFile("disk.nib", nib)), ListedAndRead(file));
    }
    if (!any)
        GTEST_SKIP() << "no G64 files beside " << VARNELLO_CORPUS_DIR;
}

// Runs `dir` without --yes on one small or altered file per case. Status 2 covers both a refusal
// and a question that nobody answers; sound files give 0. The extension in the name decides which
// format's checks apply.
TEST(FormatChecksTest, TooSmallDoubtfulSizeAndWrongHeaderLink) {
    // All zeros, so the header sector has no link to the directory. The variants below are copied
    // from the linked version, and this one must stay as it is for the unlinked case.
    const std::vector<uint8_t> d81(disk::kD81Size, 0);
    std::vector<uint8_t> linked = d81;
    // Track 40, sector 0 lies at 39 * 40 * 256 = 399360. The two link bytes there must exist to be
    // checked, which gives the minimum size of 399362 in the first case.
    const int header = disk::SectorOffset(disk::Layout::C1581, 40, 0);
    linked[static_cast<size_t>(header)] = 40;
    linked[static_cast<size_t>(header) + 1] = 3;
    std::vector<uint8_t> withErrors = linked;
    // One error byte for each of the 80 * 40 = 3200 sectors is a regular D81 size, accepted
    // without a question; a single extra byte, as in `odd`, is not.
    withErrors.resize(disk::kD81Size + 3200, 0);
    std::vector<uint8_t> odd = linked;
    odd.resize(disk::kD81Size + 1);

    // The short files mark the limits: 63 of 64 bytes for a T64, 255 of 256 for a NIB. The X64
    // minimum is the D64's header link at 357 * 256 = 91392, plus its two bytes and the 64-byte
    // X64 header: 91458.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int status;       // without --yes
        const char* err;  // the start of the message
    } cases[] = {
        {"small.d81", std::vector<uint8_t>(1000), 2,
         "\"small.d81\"\n\nFile is too small to be a D81 file.\n\n          File size: 1000\n"
         "Minimum size: 399362"},
        {"unlinked.d81", d81, 2,
         "\"unlinked.d81\"\n\nInvalid bytes found at:\n\nTrack: 40\nSector: 0"},
        {"sound.d81", linked, 0, ""},
        {"errors.d81", withErrors, 0, ""},
        {"notgcr.g64", std::vector<uint8_t>(64, 'x'), 2,
         "\"notgcr.g64\"\n\nNot a G64 file: no \"GCR-1541\" signature.\n\nSelect another image."},
        {"short.t64", std::vector<uint8_t>(63, 'C'), 2,
         "\"short.t64\"\n\nFile is too small to be a T64 file.\n\n          File size: 63\n"
         "Minimum size: 64"},
        {"plain.p00", std::vector<uint8_t>(40, 'x'), 2,
         "\"plain.p00\"\n\nNot a P00 file: no \"C64File\" signature."},
        {"empty.prg", {}, 0, ""},
        {"plain.x64", std::vector<uint8_t>(64 + disk::kD64Size, 0), 2,
         "\"plain.x64\"\n\nNot a X64 file: no X64 signature.\n\nSelect another image."},
        {"short.x64", std::vector<uint8_t>(1000, 0), 2,
         "\"short.x64\"\n\nFile is too small to be a X64 file.\n\n          File size: 1000\n"
         "Minimum size: 91458"},
        {"plain.nib", std::vector<uint8_t>(300, 'x'), 2,
         "\"plain.nib\"\n\nNot a NIB file: no \"MNIB-1541-RAW\" signature."},
        {"short.nib", std::vector<uint8_t>(255, 'M'), 2,
         "\"short.nib\"\n\nFile is too small to be a NIB file.\n\n          File size: 255\n"
         "Minimum size: 256"},
        {"flux.p64",
         {'P', '6', '4', '-', '1', '5', '4', '1'},
         2,
         "\"flux.p64\"\n\nThis file is a P64 flux recording, not read.\n\nSelect another image."},
        {"odd.d81", odd, 2,
         "\"odd.d81\"\n\nFile is not the correct size\nfor a .D81 image file\n\n         "
         "File size: 819201\nExpected size: 819200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult dir = RunCli({"dir", WriteFile(c.name, c.bytes)});
        EXPECT_EQ(dir.status, c.status) << dir.err;
        // Only the start of the message is compared, as far as the expected text goes, so what
        // follows it is left open.
        EXPECT_EQ(dir.err.substr(0, std::string(c.err).size()), c.err);
    }
}

}  // namespace
}  // namespace varnello::test
