// Every row of every image against programs written by others. cc1541 lists a D64, D71 or D81
// (block counts, types, free blocks); cbmconvert extracts the files of a disk image, T64, Lynx
// or PC64 file (names and bytes). Images this test writes itself are held against the files it
// put in. A case that fails for a fault already known carries the fault's name and is skipped,
// saying whether it still fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>

#include "platform/text.h"
#include "render/charset.h"
#include "support/cli_runner.h"
#include "support/container_writer.h"
#include "support/corpus.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

constexpr const char* kCc1541 = VARNELLO_CC1541;          // empty when it was not found
constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found

constexpr size_t kBlock = 256;
constexpr size_t kD64Blocks = 683;
constexpr size_t kD64FortyBlocks = 768;
constexpr size_t kD64FortyTwoBlocks = 802;
constexpr size_t kD71Blocks = 1366;

// ---- what the oracles say ----

// The GEOS file a Convert file holds: cbmconvert writes each GEOS file of a disk as one.
struct GeosReading {
    std::vector<uint8_t> name;
    std::string type;
    std::string bytes;  // a sequential file's bytes
    bool vlir = false;  // records: cat gives only the index block, nothing to compare
};

// One file as an oracle has it.
struct OracleFile {
    std::vector<uint8_t> name;             // PETSCII, without padding
    std::string type;                      // "prg", "seq", "usr", "rel", "del"
    std::string bytes;                     // empty when the oracle could not read the file
    std::optional<GeosReading> geos = {};  // when the bytes are a Convert file
};

// One line of cc1541's directory listing.
struct ListedLine {
    int blocks = 0;
    std::string type;  // "prg", "*seq", "usr<", ...
};

struct Cc1541Listing {
    std::vector<ListedLine> lines;
    std::optional<int> blocksFree;
};

std::string ExtensionOf(const std::string& path) {
    return platform::ToLowerAscii(std::filesystem::path(path).extension().string());
}

// Copies `path` into a fresh folder under a plain name; both programs may change an image they
// are given, and cbmconvert tells formats apart by size.
std::string PlainCopy(const std::string& path, const std::string& bytes) {
    const std::string copy = TempFolder() + "/image" + ExtensionOf(path);
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy;
}

Cc1541Listing ListWithCc1541(const std::string& image, const std::vector<std::string>& options) {
    std::vector<std::string> args = options;
    args.push_back("-m");  // lists disks whose names a fast loader could not tell apart
    args.push_back(PlainCopy(image, ReadFileBytes(image)));
    const ProcessResult run = RunProcess(kCc1541, args);
    Cc1541Listing listing;
    // `1    "name"             prg `: blocks, the name in quotes, the type; the name may itself
    // hold quotes, so the type is what follows the last one.
    static const std::regex kEntry(R"re(^(\d+) +".*"\s*(\S*)\s*$)re");
    static const std::regex kFree(R"re(^(\d+) blocks free\.$)re");
    for (const std::string& line : Lines(run.out)) {
        std::smatch match;
        if (std::regex_match(line, match, kEntry))
            listing.lines.push_back({std::stoi(match[1]), match[2]});
        else if (std::regex_match(line, match, kFree))
            listing.blocksFree = std::stoi(match[1]);
    }
    return listing;
}

// The part of `bytes` cbmconvert can read: it takes only images of the standard sizes, so
// error bytes are cut off and a 40- or 42-track disk is cut to its 35 tracks (a file that runs
// past track 35 then reads wrong, which the comparison shows).
std::string ForCbmconvert(std::string bytes) {
    if (bytes.size() == kD71Blocks * (kBlock + 1)) {
        bytes.resize(kD71Blocks * kBlock);
        return bytes;
    }
    for (const size_t blocks : {kD64Blocks, kD64FortyBlocks, kD64FortyTwoBlocks}) {
        if (bytes.size() == blocks * kBlock || bytes.size() == blocks * (kBlock + 1))
            bytes.resize(kD64Blocks * kBlock);
    }
    return bytes;
}

// A Convert file, as cbmconvert writes a GEOS file: the directory entry and signature, the info
// block, then the data (a sequential file's bytes, or a record table and the records).
bool IsConvertFile(const std::string& bytes) {
    return bytes.size() >= 2 * 254 && bytes.compare(34, 19, "formatted GEOS file") == 0;
}

// A PC64 file cbmconvert wrote: its type from the extension (.p00, .s00, ...), the name and
// the bytes after the 26-byte header.
OracleFile FromPc64(const std::string& file, const std::string& extension) {
    static const char* const kTypes[][2] = {
        {"p", "prg"}, {"s", "seq"}, {"u", "usr"}, {"r", "rel"}, {"d", "del"}};
    constexpr size_t kHeader = 26;
    OracleFile oracle;
    for (const auto& [letter, type] : kTypes) {
        if (extension.compare(1, 1, letter) == 0)
            oracle.type = type;
    }
    if (file.size() < kHeader)
        return oracle;
    const std::string name = file.substr(8, 16);
    oracle.name.assign(name.begin(),
                       name.begin() + static_cast<std::ptrdiff_t>(name.find_last_not_of('\0') + 1));
    oracle.bytes = file.substr(kHeader);
    if (IsConvertFile(oracle.bytes)) {
        // The name and type of the Convert file's directory entry; cbmconvert changes a GEOS
        // file's name in the PC64 header.
        const std::string& cvt = oracle.bytes;
        GeosReading geos;
        geos.name.assign(cvt.begin() + 3, cvt.begin() + 19);
        while (!geos.name.empty() && geos.name.back() == 0xA0)
            geos.name.pop_back();
        static const char* const kKinds[] = {"del", "seq", "prg", "usr", "rel"};
        const int kind = cvt[0] & 7;
        geos.type = kind < 5 ? kKinds[kind] : "?";
        geos.vlir = cvt[21] == 1;
        geos.bytes = cvt.substr(2 * 254);
        oracle.geos = geos;
    }
    return oracle;
}

// The files cbmconvert extracts from `image` (input option `input`: -d, -t, -l or -p), in the
// order it extracts them, as PC64 files that keep the exact Commodore name. `log` gets what it
// printed, `ok` whether it read the image.
std::vector<OracleFile> ExtractWithCbmconvert(const std::string& image, const std::string& input,
                                              std::string& log, bool& ok) {
    const std::string copy = PlainCopy(image, ForCbmconvert(ReadFileBytes(image)));
    const std::string folder = TempFolder();
    const ProcessResult run = RunProcess(kCbmconvert, {"-v2", "-P", input, copy}, folder);
    log = run.out + run.err;
    ok = run.status == 0;
    std::vector<OracleFile> files;
    static const std::regex kWriting(R"re(^ *Writing \d+ bytes to "(.*)"$)re");
    for (const std::string& line : Lines(log)) {
        std::smatch match;
        if (std::regex_match(line, match, kWriting)) {
            const std::string name = match[1];
            files.push_back(FromPc64(ReadFileBytes(folder + "/" + name), ExtensionOf(name)));
        }
    }
    return files;
}

// ---- what varnello-cli says ----

// A value of `dir --json`'s line; keys are found as `,"key":`, which no string value can hold
// unescaped.
std::string JsonValue(const std::string& line, const std::string& key) {
    const std::string marker = ",\"" + key + "\":";
    const size_t at = line.find(marker);
    if (at == std::string::npos)
        return "";
    size_t i = at + marker.size();
    if (line[i] != '"')
        return line.substr(i, line.find_first_of(",}", i) - i);
    std::string text;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\') {
            ++i;
            if (line[i] == 'u') {
                text += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
                i += 4;
                continue;
            }
        }
        text += line[i];
    }
    return text;
}

struct Row {
    int blocks = 0;
    std::string name;
    std::string type;  // as cc1541 writes it: "*" when not closed, "<" when locked
    std::string plainType;
    int track = 0;
    int sector = 0;
};

struct Listing {
    std::vector<Row> rows;
    int blocksFree = 0;
    bool geosDisk = false;
};

Listing ListWithCli(const std::string& image) {
    Listing listing;
    for (const std::string& line : Lines(RunCli({"dir", "--json", "--yes", image}).out)) {
        Row row;
        row.blocks = std::stoi(JsonValue(line, "blocks"));
        row.name = JsonValue(line, "name");
        row.plainType = JsonValue(line, "type");
        row.type = (JsonValue(line, "closed") == "true" ? "" : "*") + row.plainType +
                   (JsonValue(line, "locked") == "true" ? "<" : "");
        const std::string track = JsonValue(line, "track");
        const std::string sector = JsonValue(line, "sector");
        row.track = track == "null" ? 0 : std::stoi(track);
        row.sector = sector == "null" ? 0 : std::stoi(sector);
        listing.blocksFree = std::stoi(JsonValue(line, "blocks_free"));
        listing.geosDisk = JsonValue(line, "geos_disk") == "true";
        listing.rows.push_back(row);
    }
    // With no rows there are no JSON lines: the free blocks are read from the header.
    if (listing.rows.empty()) {
        for (const std::string& line : Lines(RunCli({"dir", "--yes", image}).out)) {
            if (line.rfind("Blocks free: ", 0) == 0)
                listing.blocksFree = std::stoi(line.substr(13));
        }
    }
    return listing;
}

// A Commodore name as the list shows it: padding left out, the rest through the character
// table the list uses for the disk.
std::string ListedName(const std::vector<uint8_t>& name, bool geosDisk) {
    std::string text;
    for (const uint8_t byte : name) {
        if (byte != 0xA0)
            platform::AppendUtf8(
                text, geosDisk ? render::PetsciiSwappedTable[byte] : render::PetsciiTable[byte]);
    }
    return text;
}

// ---- error bytes ----

// The number of blocks of a D64 or D71 that carries an error byte per block; 0 for any other.
size_t BlocksBeforeErrorBytes(size_t imageSize) {
    for (const size_t blocks : {kD64Blocks, kD64FortyBlocks, kD71Blocks}) {
        if (imageSize == blocks * (kBlock + 1))
            return blocks;
    }
    return 0;
}

// The blocks, in image order, of the chain that starts at `track`/`sector` of a D64 or D71 of
// `blocks` blocks; the walk ends at the last block, a link off the disk or a repeated block.
std::vector<size_t> ChainBlocks(const std::string& image, size_t blocks, int track, int sector) {
    const bool doubleSided = blocks == kD71Blocks;
    const int tracks = doubleSided ? 70 : blocks == kD64Blocks ? 35 : 40;
    const auto sectorsOn = [doubleSided](int t) {
        const int onSide = doubleSided && t > 35 ? t - 35 : t;
        return onSide <= 17 ? 21 : onSide <= 24 ? 19 : onSide <= 30 ? 18 : 17;
    };
    std::vector<size_t> chain;
    while (track >= 1 && track <= tracks && sector >= 0 && sector < sectorsOn(track)) {
        size_t index = static_cast<size_t>(sector);
        for (int t = 1; t < track; ++t)
            index += static_cast<size_t>(sectorsOn(t));
        if (std::find(chain.begin(), chain.end(), index) != chain.end())
            break;
        chain.push_back(index);
        track = static_cast<uint8_t>(image[index * kBlock]);
        sector = static_cast<uint8_t>(image[index * kBlock + 1]);
    }
    return chain;
}

// Whether a file's chain runs into a block whose error byte says it could not be read: such a
// file cannot be read whole.
bool ChainMeetsBadBlock(const std::string& image, int track, int sector) {
    const size_t blocks = BlocksBeforeErrorBytes(image.size());
    if (blocks == 0)
        return false;
    for (const size_t index : ChainBlocks(image, blocks, track, sector)) {
        if (static_cast<uint8_t>(image[blocks * kBlock + index]) > 1)
            return true;
    }
    return false;
}

// ---- the cases ----

// What one case reads, and what its oracles read.
struct Subject {
    std::string image;        // what varnello-cli reads
    std::string oracleImage;  // what the oracles read; the image itself unless it was made from
                              // another (a G64 from its D64)
    std::vector<std::string> cc1541Options;  // empty and no listing when cc1541 cannot list it
    bool cc1541Lists = false;
    std::string cbmconvertInput;  // -d, -t, -l, -p; empty when the files written are the oracle
    std::vector<OracleFile> written;
    bool blocksFromSize = false;  // a container: a file's blocks are its size in 254-byte blocks
};

struct OracleCase {
    std::string label;
    std::function<Subject()> make;
    std::string knownFault;  // the name of a known fault this case still shows; empty when none
    std::string notCompared = "";  // why the oracles cannot judge this image; empty when they can
};

void PrintTo(const OracleCase& oracleCase, std::ostream* out) {
    *out << oracleCase.label;
}

std::string Content(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 251) & 0xFF);
    return bytes;
}

// Lower-case ASCII as the PETSCII letters that cc1541 writes for them and the list shows as the
// same letters.
std::vector<uint8_t> Petscii(const std::string& ascii) {
    std::vector<uint8_t> name;
    for (const char c : ascii)
        name.push_back(static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    return name;
}

struct FileToWrite {
    std::string name;  // lower-case ASCII
    std::string type;  // prg, seq, usr
    size_t size;
    std::vector<std::string> options = {};  // cc1541 options for this file: -P, -r 34, ...
};

OracleFile Written(const FileToWrite& file, unsigned seed) {
    return {Petscii(file.name), file.type, Content(file.size, seed)};
}

// Writes `files` with cc1541 into a new image named `imageName`; `options` come first.
Subject WriteWithCc1541(const std::string& imageName, const std::vector<FileToWrite>& files,
                        const std::vector<std::string>& options = {}) {
    const std::string folder = TempFolder();
    Subject subject;
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-m", "-n", "oracle", "-i", "42"});
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string local = folder + "/file" + std::to_string(i);
        const OracleFile written = Written(files[i], static_cast<unsigned>(i));
        std::ofstream(local, std::ios::binary) << written.bytes;
        args.insert(args.end(), files[i].options.begin(), files[i].options.end());
        args.insert(args.end(), {"-f", files[i].name, "-T", platform::ToUpperAscii(files[i].type),
                                 "-w", local});
        subject.written.push_back(written);
    }
    subject.image = folder + "/" + imageName;
    args.push_back(subject.image);
    const ProcessResult made = RunProcess(kCc1541, args, folder);
    EXPECT_EQ(made.status, 0) << made.out << made.err;
    subject.oracleImage = subject.image;
    subject.cc1541Lists = true;
    subject.cc1541Options = options;
    return subject;
}

std::vector<FileToWrite> SomeFiles() {
    return {
        {"first", "prg", 2},    {"one block", "prg", 254},      {"two blocks", "seq", 255},
        {"text", "seq", 1000},  {"locked", "prg", 508, {"-P"}}, {"user", "usr", 509},
        {"long", "prg", 20000},
    };
}

// The files of a 40-track disk: a chain that leaves track 35 for the tracks beyond, and a file
// wholly past track 35.
std::vector<FileToWrite> FortyTrackFiles() {
    std::vector<FileToWrite> files = SomeFiles();
    files.push_back({"across", "prg", 254 * 60, {"-r", "34"}});
    files.push_back({"beyond", "seq", 3000, {"-r", "38"}});
    files.push_back({"after", "usr", 700});
    return files;
}

// Files written with cbmconvert from PC64 files this test writes; `output` is its output
// option (-D8, -L), `imageName` the image it writes.
Subject WriteWithCbmconvert(const std::string& output, const std::string& imageName) {
    const std::vector<FileToWrite> files = {
        {"basic", "prg", 300},        {"notes", "seq", 4000},    {"empty row", "usr", 1},
        {"big", "prg", 254 * 40 + 7}, {"exact", "seq", 254 * 3},
    };
    const std::string folder = TempFolder();
    Subject subject;
    std::vector<std::string> args = {"-v0", "-p", output, folder + "/" + imageName};
    for (size_t i = 0; i < files.size(); ++i) {
        const OracleFile written = Written(files[i], static_cast<unsigned>(i));
        const std::string local =
            folder + "/in" + std::to_string(i) + "." + files[i].type.substr(0, 1) + "00";
        std::ofstream(local, std::ios::binary) << P00Bytes(written.name, written.bytes);
        args.push_back(local);
        subject.written.push_back(written);
    }
    const ProcessResult made = RunProcess(kCbmconvert, args, folder);
    EXPECT_EQ(made.status, 0) << made.out << made.err;
    subject.image = subject.oracleImage = folder + "/" + imageName;
    return subject;
}

// A subject for an image of the corpus, read by whichever oracle reads its format.
Subject CorpusSubject(const std::string& path) {
    Subject subject;
    subject.image = subject.oracleImage = path;
    const std::string extension = ExtensionOf(path);
    if (extension == ".d64" || extension == ".d71" || extension == ".d81") {
        subject.cc1541Lists = true;
        subject.cbmconvertInput = "-d";
    } else if (extension == ".t64") {
        subject.cbmconvertInput = "-t";
        subject.blocksFromSize = true;
    } else if (extension == ".lnx") {
        subject.cbmconvertInput = "-l";
        subject.blocksFromSize = true;
    } else if (std::regex_match(extension, std::regex(R"re(\.[psur]\d\d)re"))) {
        subject.cbmconvertInput = "-p";
        subject.blocksFromSize = true;
    }
    return subject;
}

// Corpus images with a known fault, by file name (none today); a generated case names its own.
const std::map<std::string, std::string>& CorpusFaults() {
    static const std::map<std::string, std::string> faults = {};
    return faults;
}

// Corpus images the oracles cannot judge, by file name.
const std::map<std::string, std::string>& CorpusNotCompared() {
    static const std::map<std::string, std::string> images = {
        {"libsidplayfp_VICE-testprogs__format.d64",
         "a fill pattern, no directory: cc1541 lists garbage, cbmconvert refuses it"},
        {"libsidplayfp_VICE-testprogs__cpm3.d81",
         "a CP/M disk, whose rows are its CP/M files (held against cbmconvert -m by the disk "
         "tests); cc1541 lists its CBM directory"},
    };
    return images;
}

std::string TestName(std::string label) {
    for (char& c : label) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return label;
}

std::vector<OracleCase> Cases() {
    std::vector<OracleCase> cases = {
        {"cc1541_d64", [] { return WriteWithCc1541("some.d64", SomeFiles()); }, ""},
        {"cc1541_speeddos_40_tracks",
         [] { return WriteWithCc1541("speed.d64", FortyTrackFiles(), {"-4"}); }, ""},
        {"cc1541_dolphindos_40_tracks",
         [] { return WriteWithCc1541("dolphin.d64", FortyTrackFiles(), {"-5"}); }, ""},
        {"cc1541_d71",
         [] {
             std::vector<FileToWrite> files = SomeFiles();
             files.push_back({"both sides", "prg", 254 * 900});
             return WriteWithCc1541("both.d71", files);
         },
         ""},
        {"cc1541_d71_with_error_bytes",
         [] {
             std::vector<FileToWrite> files = SomeFiles();
             files.push_back({"both sides", "prg", 254 * 900});
             Subject subject = WriteWithCc1541("errors.d71", files);
             // Every block read without error.
             std::ofstream(subject.image, std::ios::binary | std::ios::app)
                 << std::string(kD71Blocks, '\x01');
             return subject;
         },
         ""},
        {"cc1541_d81_many_files",
         [] {
             std::vector<FileToWrite> files;
             for (int i = 0; i < 260; ++i)
                 files.push_back({platform::Format("file %03d", i), i % 3 == 1 ? "seq" : "prg",
                                  static_cast<size_t>(2 + (i * 97) % 1500)});
             return WriteWithCc1541("many.d81", files);
         },
         ""},
        {"cc1541_g64",
         [] {
             // cc1541 writes the disk's GCR recording beside the D64: the D64 is the oracle.
             const std::string g64 = TempFolder() + "/some.g64";
             Subject subject = WriteWithCc1541("some.d64", SomeFiles(), {"-g", g64});
             subject.cc1541Options.clear();
             subject.image = g64;
             return subject;
         },
         ""},
        {"cbmconvert_d81", [] { return WriteWithCbmconvert("-D8", "written.d81"); }, ""},
        {"cbmconvert_lynx",
         [] {
             Subject subject = WriteWithCbmconvert("-L", "written.lnx");
             subject.blocksFromSize = true;
             return subject;
         },
         ""},
        {"cbmconvert_p00",
         [] {
             // cbmconvert writes one PC64 file per file it reads; the first is the case.
             Subject made = WriteWithCbmconvert("-D4", "source.d64");
             const std::string folder = TempFolder();
             RunProcess(kCbmconvert, {"-v0", "-P", "-d", made.image}, folder);
             Subject subject = CorpusSubject(folder + "/basic.p00");
             subject.written = {made.written.front()};
             subject.cbmconvertInput.clear();
             return subject;
         },
         ""},
        {"cc1541_d64_files_on_directory_track",
         [] {
             // cc1541 stores files on the directory track when told: one starts there, one
             // runs across it.
             return WriteWithCc1541("dirtrack.d64",
                                    {{"before", "prg", 1000},
                                     {"on track 18", "prg", 1000, {"-r", "18"}},
                                     {"across", "seq", 254 * 30, {"-r", "17"}}},
                                    {"-t"});
         },
         ""},
        {"cc1541_d64_with_bad_block",
         [] {
             Subject subject = WriteWithCc1541("bad.d64", SomeFiles());
             // The third block of "long" (the seventh entry) is marked as a checksum error.
             std::string image = ReadFileBytes(subject.image);
             const size_t entry = (357 + 1) * kBlock + 6 * 32;
             const std::vector<size_t> chain =
                 ChainBlocks(image, kD64Blocks, static_cast<uint8_t>(image[entry + 3]),
                             static_cast<uint8_t>(image[entry + 4]));
             std::string errors(kD64Blocks, '\x01');
             errors.at(chain.at(2)) = '\x05';
             std::ofstream(subject.image, std::ios::binary | std::ios::app) << errors;
             return subject;
         },
         ""},
        {"t64_empty_and_shared_entries",
         [] {
             // An entry whose end address is its start holds no data; the last entry names the
             // stored bytes of the first.
             const std::vector<TapeFile> files = {
                 {Petscii("first"), 0x82, Content(300, 1)},
                 {Petscii("empty"), 0x82, Content(2, 2)},
                 {Petscii("second"), 0x82, Content(500, 3)},
                 {Petscii("shared"), 0x82, Content(300, 1), 0},
             };
             const std::string tape = T64Bytes("ORACLE TAPE", files);
             Subject subject;
             subject.image = subject.oracleImage = TempFolder() + "/edges.t64";
             std::ofstream(subject.image, std::ios::binary) << tape;
             for (const TapeFile& file : files)
                 subject.written.push_back({file.name, "prg", file.bytes});
             subject.blocksFromSize = true;
             return subject;
         },
         ""},
        {"t64",
         [] {
             std::vector<TapeFile> files = {
                 {Petscii("loader"), 0x82, Content(300, 1)},
                 {Petscii("main part"), 0x82, Content(254 * 20, 2)},
                 {Petscii("x"), 0x82, Content(3, 3)},
             };
             Subject subject;
             subject.image = subject.oracleImage = TempFolder() + "/tape.t64";
             std::ofstream(subject.image, std::ios::binary) << T64Bytes("ORACLE TAPE", files);
             subject.cbmconvertInput = "-t";
             subject.blocksFromSize = true;
             return subject;
         },
         ""},
    };
    std::vector<std::string> corpus = CorpusImages();
    for (const std::string& file : CorpusFormatFiles()) {
        if (!CorpusSubject(file).cbmconvertInput.empty())
            corpus.push_back(file);
    }
    for (const std::string& path : corpus) {
        const std::string name = std::filesystem::path(path).filename().string();
        const auto fault = CorpusFaults().find(name);
        const auto notCompared = CorpusNotCompared().find(name);
        cases.push_back({name, [path] { return CorpusSubject(path); },
                         fault == CorpusFaults().end() ? "" : fault->second,
                         notCompared == CorpusNotCompared().end() ? "" : notCompared->second});
    }
    return cases;
}

// ---- the comparison ----

std::string Describe(const std::string& bytes) {
    return platform::Format("%zu bytes", bytes.size());
}

// Where the two byte strings first differ, for the report.
std::string FirstDifference(const std::string& ours, const std::string& theirs) {
    size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
        ++at;
    return platform::Format("first difference at byte %zu", at);
}

class OracleTest : public ::testing::TestWithParam<OracleCase> {
  protected:
    void SetUp() override {
        if (kCc1541[0] == '\0' || kCbmconvert[0] == '\0')
            GTEST_SKIP() << "cc1541 or cbmconvert was not found when the build was configured "
                            "(scripts/setup)";
    }
};

TEST_P(OracleTest, EveryRowAsTheOraclesHaveIt) {
    const OracleCase& oracleCase = GetParam();
    if (!oracleCase.notCompared.empty())
        GTEST_SKIP() << oracleCase.notCompared;
    const Subject subject = oracleCase.make();
    const Listing listing = ListWithCli(subject.image);
    std::vector<std::string> faults;
    const auto fault = [&faults](int row, const std::string& text) {
        faults.push_back(row < 0 ? text : platform::Format("row %d: ", row) + text);
    };

    // Block counts, types and free blocks as cc1541 lists them.
    if (subject.cc1541Lists) {
        const Cc1541Listing theirs = ListWithCc1541(subject.oracleImage, subject.cc1541Options);
        if (theirs.lines.size() != listing.rows.size())
            fault(-1, platform::Format("%zu rows, cc1541 lists %zu", listing.rows.size(),
                                       theirs.lines.size()));
        for (size_t i = 0; i < std::min(theirs.lines.size(), listing.rows.size()); ++i) {
            const Row& row = listing.rows[i];
            if (row.blocks != theirs.lines[i].blocks || row.type != theirs.lines[i].type)
                fault(static_cast<int>(i),
                      platform::Format("%d blocks %s, cc1541 lists %d blocks %s", row.blocks,
                                       row.type.c_str(), theirs.lines[i].blocks,
                                       theirs.lines[i].type.c_str()));
        }
        if (theirs.blocksFree != listing.blocksFree)
            fault(-1, platform::Format("%d blocks free, cc1541 lists %d", listing.blocksFree,
                                       theirs.blocksFree.value_or(-1)));
    }

    // Names, types and bytes of the files, paired with the rows by name in directory order:
    // cbmconvert leaves out files it cannot extract (no data, deleted).
    std::string log;
    bool oracleRead = true;
    const std::vector<OracleFile> files =
        subject.cbmconvertInput.empty()
            ? subject.written
            : ExtractWithCbmconvert(subject.oracleImage, subject.cbmconvertInput, log, oracleRead);
    if (!oracleRead || (files.empty() && !listing.rows.empty()))
        fault(-1, platform::Format("%zu rows, cbmconvert extracts %zu files", listing.rows.size(),
                                   files.size()));
    const std::string imageBytes = ReadFileBytes(subject.image);
    size_t next = 0;
    for (size_t i = 0; i < listing.rows.size() && next < files.size(); ++i) {
        const Row& row = listing.rows[i];
        const OracleFile& file = files[next];
        // The file as it is, or the GEOS file its Convert file holds.
        std::string type = file.type;
        std::string bytes = file.bytes;
        bool comparable = !bytes.empty();
        if (ListedName(file.name, listing.geosDisk) != row.name) {
            if (!file.geos || ListedName(file.geos->name, listing.geosDisk) != row.name)
                continue;
            type = file.geos->type;
            bytes = file.geos->bytes;
            comparable = !file.geos->vlir;
        }
        ++next;
        const int at = static_cast<int>(i);
        if (row.plainType != type)
            fault(at, "type " + row.plainType + ", the oracle's " + type);
        if (subject.blocksFromSize && row.blocks != static_cast<int>((bytes.size() + 253) / 254))
            fault(at, platform::Format("%d blocks for %s", row.blocks, Describe(bytes).c_str()));
        if (!comparable)
            continue;
        const ProcessResult cat = RunCli({"cat", "--yes", subject.image, std::to_string(i)});
        if (ChainMeetsBadBlock(imageBytes, row.track, row.sector)) {
            if (cat.status == 0)
                fault(at, "cat succeeds on a chain through a block marked bad");
        } else if (cat.status != 0) {
            fault(at, "cat fails: " + cat.err);
        } else if (cat.out != bytes) {
            fault(at, "cat gives " + Describe(cat.out) + ", the oracle " + Describe(bytes) + ", " +
                          FirstDifference(cat.out, bytes));
        }
    }
    for (; next < files.size(); ++next)
        fault(-1, "no row for the oracle's \"" + ListedName(files[next].name, listing.geosDisk) +
                      "\" (" + files[next].type + ", " + Describe(files[next].bytes) + ")");

    std::string report;
    for (const std::string& text : faults)
        report += "\n  " + text;
    if (!oracleCase.knownFault.empty()) {
        if (faults.empty())
            GTEST_SKIP() << "known fault \"" << oracleCase.knownFault
                         << "\": this case passes now; remove its tag";
        GTEST_SKIP() << "known fault \"" << oracleCase.knownFault << "\" still shows:" << report;
    }
    EXPECT_TRUE(faults.empty()) << subject.image << report << (log.empty() ? "" : "\n" + log);
}

INSTANTIATE_TEST_SUITE_P(Images, OracleTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OracleCase>& info) {
                             return TestName(info.param.label);
                         });

}  // namespace
}  // namespace varnello::test
