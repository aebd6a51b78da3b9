// T64, Lynx, PC64 and PRG containers read into entries, checked against what cbmconvert
// writes and extracts, against hand-built tape images, and against damaged files.
#include "disk/containers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::disk {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempFolder;

constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found

std::vector<uint8_t> Content(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + seed * 17 + i / 251) & 0xFF);
    return bytes;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = test::ReadFileBytes(path);
    return {text.begin(), text.end()};
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A directory name: the PETSCII bytes padded with shifted spaces.
std::array<uint8_t, 16> Name16(std::string_view petscii) {
    std::array<uint8_t, 16> name;
    name.fill(0xA0);
    std::copy_n(petscii.begin(), std::min<size_t>(petscii.size(), 16), name.begin());
    return name;
}

int Blocks(size_t bytes) {
    return bytes == 0 ? 1 : static_cast<int>((bytes + 253) / 254);
}

// Every entry stays inside the file, and its bytes are its data with the address in front
// only where the address is kept apart.
void ExpectInside(const Container& container, std::span<const uint8_t> file) {
    for (const ContainerEntry& entry : container.entries) {
        ASSERT_LE(entry.dataOffset, file.size());
        ASSERT_LE(entry.dataLength, file.size() - entry.dataOffset);
        const size_t prefix = !entry.loadAddressInData && entry.loadAddress ? 2 : 0;
        EXPECT_EQ(ContainerFileBytes(file, entry).size(), entry.dataLength + prefix);
        EXPECT_GE(entry.blocks, 1);
    }
}

TEST(ContainerKindTest, FromTheExtension) {
    const std::vector<std::pair<std::string, std::optional<ContainerKind>>> cases = {
        {"game.t64", ContainerKind::T64},
        {"GAME.T64", ContainerKind::T64},
        {"dir/arch.LnX", ContainerKind::Lynx},
        {"a.b.prg", ContainerKind::Prg},
        {"x.p00", ContainerKind::P00},
        {"x.S99", ContainerKind::P00},
        {"x.u42", ContainerKind::P00},
        {"x.r07", ContainerKind::P00},
        {"x.D10", ContainerKind::P00},
        {"x.p0", std::nullopt},
        {"x.p000", std::nullopt},
        {"x.q00", std::nullopt},
        {"x.p0a", std::nullopt},
        {"x.d64", std::nullopt},
        {"x.D81", std::nullopt},
        {"x.d80", std::nullopt},
        {"x.p64", std::nullopt},  // a flux recording of a disk, not a PC64 file
        {"x.P64", std::nullopt},
        {"x.p65", ContainerKind::P00},
        {"t64", std::nullopt},
        {"folder.t64/file", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(ContainerKindOf(name), kind) << name;
}

// --- Lynx and PC64 files written by cbmconvert ----------------------------------------------

class ContainerCbmconvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kCbmconvert[0] == '\0')
            GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    }

    static void Run(const std::vector<std::string>& args, const std::string& folder) {
        const ProcessResult run = RunProcess(kCbmconvert, args, folder);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }
};

struct NativeFile {
    std::string hostName;  // cbmconvert takes the name and type from it
    size_t size;
    std::string petsciiName;  // the name as cbmconvert stores it
    uint8_t type;
};

// cbmconvert makes lower-case letters the letters of unshifted PETSCII and upper-case ones
// shifted letters.
const std::vector<NativeFile> kNativeFiles = {
    {"empty.prg", 0, "EMPTY", 0x82},
    {"one.prg", 1, "ONE", 0x82},
    {"Hi There!.prg", 2, "\xC8I \xD4HERE!", 0x82},
    {"a_b-c+d@.seq", 253, "A_B-C+D@", 0x81},
    {"x#1$(2).usr", 254, "X#1$(2)", 0x83},
    {"abcdefghijklmnopqrstu.prg", 255, "ABCDEFGHIJKLMNOP", 0x82},
    {"nothing.seq", 0, "NOTHING", 0x81},
    {"two blocks.usr", 508, "TWO BLOCKS", 0x83},
    {"and a byte.prg", 509, "AND A BYTE", 0x82},
    {"text.seq", 3000, "TEXT", 0x81},
    {"last.prg", 5000, "LAST", 0x82},
};

void ExpectNativeFile(std::span<const uint8_t> file, const ContainerEntry& entry,
                      const NativeFile& native, unsigned seed) {
    SCOPED_TRACE(native.hostName);
    const std::vector<uint8_t> content = Content(native.size, seed);
    EXPECT_EQ(entry.name, Name16(native.petsciiName));
    EXPECT_EQ(entry.type, native.type);
    EXPECT_TRUE(ContainerFileBytes(file, entry) == content)
        << "read " << ContainerFileBytes(file, entry).size() << " of " << content.size();
    EXPECT_EQ(entry.blocks, Blocks(native.size));
    if (native.type == 0x82 && native.size >= 2)
        EXPECT_EQ(entry.loadAddress, content[0] | content[1] << 8);
    else
        EXPECT_EQ(entry.loadAddress, std::nullopt);
}

TEST_F(ContainerCbmconvertTest, LynxArchiveGivesBackEveryFile) {
    const std::string folder = TempFolder();
    std::vector<std::string> args = {"-L", "all.lnx", "-n"};
    for (size_t i = 0; i < kNativeFiles.size(); ++i) {
        Write(folder + "/" + kNativeFiles[i].hostName,
              Content(kNativeFiles[i].size, static_cast<unsigned>(i)));
        args.push_back(kNativeFiles[i].hostName);
    }
    Run(args, folder);
    const std::vector<uint8_t> file = ReadBytes(folder + "/all.lnx");
    const Container lynx = ReadContainer(ContainerKind::Lynx, file, "all.lnx");
    ASSERT_EQ(lynx.check, ContainerCheck::Read);
    EXPECT_EQ(lynx.kind, ContainerKind::Lynx);
    EXPECT_TRUE(lynx.name.empty());
    ASSERT_EQ(lynx.entries.size(), kNativeFiles.size());
    for (size_t i = 0; i < kNativeFiles.size(); ++i)
        ExpectNativeFile(file, lynx.entries[i], kNativeFiles[i], static_cast<unsigned>(i));
}

TEST_F(ContainerCbmconvertTest, Pc64FilesGiveBackEveryFile) {
    for (size_t i = 0; i < kNativeFiles.size(); ++i) {
        const std::string folder = TempFolder();
        Write(folder + "/" + kNativeFiles[i].hostName,
              Content(kNativeFiles[i].size, static_cast<unsigned>(i)));
        Run({"-P", "-n", kNativeFiles[i].hostName}, folder);
        // cbmconvert picks the PC64 name; it is the one file of that kind in the folder.
        std::vector<std::string> written;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            if (ContainerKindOf(item.path().string()) == ContainerKind::P00)
                written.push_back(item.path().string());
        }
        ASSERT_EQ(written.size(), 1u) << kNativeFiles[i].hostName;
        const std::vector<uint8_t> file = ReadBytes(written[0]);
        const Container pc64 = ReadContainer(ContainerKind::P00, file, written[0]);
        ASSERT_EQ(pc64.check, ContainerCheck::Read);
        ASSERT_EQ(pc64.entries.size(), 1u);
        ExpectNativeFile(file, pc64.entries[0], kNativeFiles[i], static_cast<unsigned>(i));
    }
}

// A PC64 REL file as a test writes it: signature, zero-padded name, record length, data.
std::vector<uint8_t> Pc64(std::string_view name, uint8_t recordLength,
                          const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file = {'C', '6', '4', 'F', 'i', 'l', 'e', 0};
    file.resize(26, 0);
    std::copy(name.begin(), name.end(), file.begin() + 8);
    file[25] = recordLength;
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Lynx counts a REL file's side sectors among its blocks and stores them in front of the
// data: one for up to 120 data blocks, two for 121 to 240.
TEST_F(ContainerCbmconvertTest, RelativeFilesInLynxAndPc64) {
    struct Rel {
        std::string name;
        uint8_t recordLength;
        size_t size;
    };
    const std::vector<Rel> rels = {
        {"RECORDS", 20, 600},
        {"MANY", 50, 254 * 121 + 5},
        {"ONE BLOCK", 254, 254},
    };
    const std::string folder = TempFolder();
    std::vector<std::string> args = {"-L", "rel.lnx", "-p"};
    for (size_t i = 0; i < rels.size(); ++i) {
        const std::string pc64Name = "rel" + std::to_string(i) + ".r00";
        const std::vector<uint8_t> pc64File =
            Pc64(rels[i].name, rels[i].recordLength, Content(rels[i].size, 7 + i));
        Write(folder + "/" + pc64Name, pc64File);
        args.push_back(pc64Name);

        const Container pc64 = ReadContainer(ContainerKind::P00, pc64File, pc64Name);
        ASSERT_EQ(pc64.entries.size(), 1u);
        EXPECT_EQ(pc64.entries[0].type, 0x84);
        EXPECT_EQ(pc64.entries[0].recordLength, rels[i].recordLength);
        EXPECT_EQ(pc64.entries[0].name, Name16(rels[i].name));
    }
    Run(args, folder);
    const std::vector<uint8_t> file = ReadBytes(folder + "/rel.lnx");
    const Container lynx = ReadContainer(ContainerKind::Lynx, file, "rel.lnx");
    ASSERT_EQ(lynx.check, ContainerCheck::Read);
    ASSERT_EQ(lynx.entries.size(), rels.size());
    for (size_t i = 0; i < rels.size(); ++i) {
        SCOPED_TRACE(rels[i].name);
        const ContainerEntry& entry = lynx.entries[i];
        EXPECT_EQ(entry.type, 0x84);
        EXPECT_EQ(entry.recordLength, rels[i].recordLength);
        EXPECT_TRUE(ContainerFileBytes(file, entry) == Content(rels[i].size, 7 + i));
        EXPECT_EQ(entry.loadAddress, std::nullopt);
    }
}

// --- Real files, against what cbmconvert extracts from them -----------------------------------

std::vector<std::string> RealContainers() {
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-formats";
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const auto kind = ContainerKindOf(item.path().string());
        if (kind == ContainerKind::T64 || kind == ContainerKind::P00)
            files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// cbmconvert's native files keep a program's load address in front, as ContainerFileBytes does.
TEST_F(ContainerCbmconvertTest, RealFilesGiveWhatCbmconvertExtracts) {
    const std::vector<std::string> files = RealContainers();
    if (files.empty())
        GTEST_SKIP() << "no T64 or PC64 files next to the corpus";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const ContainerKind kind = *ContainerKindOf(path);
        const std::string folder = TempFolder();
        Run({"-N", kind == ContainerKind::T64 ? "-t" : "-p", path}, folder);
        std::vector<std::vector<uint8_t>> extracted;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            extracted.push_back(ReadBytes(item.path().string()));

        const std::vector<uint8_t> file = ReadBytes(path);
        const Container container = ReadContainer(kind, file, path);
        ASSERT_EQ(container.check, ContainerCheck::Read);
        std::vector<std::vector<uint8_t>> ours;
        for (const ContainerEntry& entry : container.entries) {
            ours.push_back(ContainerFileBytes(file, entry));
            EXPECT_FALSE(entry.endCorrected);
        }
        std::sort(extracted.begin(), extracted.end());
        std::sort(ours.begin(), ours.end());
        EXPECT_TRUE(ours == extracted) << ours.size() << " files against " << extracted.size();
    }
}

TEST(ContainerRealFileTest, WhatTheRealFilesHold) {
    const std::filesystem::path folder =
        std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-formats";
    const std::string tapePath =
        (folder / "libsidplayfp_VICE-testprogs__autostart-c64-none.t64").string();
    const std::string pc64Path = (folder / "libsidplayfp_VICE-testprogs__Templtsm.p00").string();
    if (!std::filesystem::exists(tapePath) || !std::filesystem::exists(pc64Path))
        GTEST_SKIP() << "the real T64 and PC64 files are not there";

    const std::vector<uint8_t> tapeFile = ReadBytes(tapePath);
    const Container tape = ReadContainer(ContainerKind::T64, tapeFile, tapePath);
    ASSERT_EQ(tape.check, ContainerCheck::Read);
    EXPECT_EQ(std::string(tape.name.begin(), tape.name.end()), "AUTOSTART-C64-NONE");
    ASSERT_EQ(tape.entries.size(), 1u);
    EXPECT_EQ(tape.entries[0].name, Name16("AUTOSTART-C64-NO"));
    EXPECT_EQ(tape.entries[0].type, 0x82);
    EXPECT_EQ(tape.entries[0].loadAddress, 0x0801);
    EXPECT_FALSE(tape.entries[0].loadAddressInData);
    EXPECT_EQ(tape.entries[0].dataOffset, 0x60u);
    EXPECT_EQ(tape.entries[0].dataLength, 0x1083u - 0x0801u);
    EXPECT_EQ(tape.entries[0].blocks, 9);  // 2180 bytes with the address

    const std::vector<uint8_t> pc64File = ReadBytes(pc64Path);
    const Container pc64 = ReadContainer(ContainerKind::P00, pc64File, pc64Path);
    ASSERT_EQ(pc64.check, ContainerCheck::Read);
    ASSERT_EQ(pc64.entries.size(), 1u);
    EXPECT_EQ(pc64.entries[0].name, Name16("TEMPLATE.ASM"));
    EXPECT_EQ(pc64.entries[0].type, 0x82);
    EXPECT_EQ(pc64.entries[0].dataLength, pc64File.size() - 26);
    EXPECT_EQ(pc64.entries[0].loadAddress, 0x8B0B);
}

// --- Plain program files ------------------------------------------------------------------

// The host name is kept as typed, whole; the Commodore name is its first 16 characters.
TEST(ContainerPrgTest, OneProgramNamedAfterTheFile) {
    const std::vector<uint8_t> file = {0x00, 0xC0, 0xA9, 0x00, 0x60};
    const struct {
        std::string fileName;
        std::string petscii;
        std::string hostName;
    } names[] = {
        {"/some/dir/My Game.PRG", "MY GAME", "My Game"},
        {"a.b.prg", "A.B", "a.b"},
        {"twenty characters!!.prg", "TWENTY CHARACTER", "twenty characters!!"},
        {"allenhuffman_VIC-20__kangaroo.prg", "ALLENHUFFMAN_VIC", "allenhuffman_VIC-20__kangaroo"},
        {"noextension", "NOEXTENSION", "noextension"},
        {".prg", "", ""},
    };
    for (const auto& [fileName, petscii, hostName] : names) {
        SCOPED_TRACE(fileName);
        const Container container = ReadContainer(ContainerKind::Prg, file, fileName);
        ASSERT_EQ(container.check, ContainerCheck::Read);
        EXPECT_TRUE(container.name.empty());
        ASSERT_EQ(container.entries.size(), 1u);
        const ContainerEntry& entry = container.entries[0];
        EXPECT_EQ(entry.name, Name16(petscii));
        EXPECT_EQ(entry.hostName, hostName);
        EXPECT_EQ(entry.type, 0x82);
        EXPECT_EQ(entry.loadAddress, 0xC000);
        EXPECT_TRUE(ContainerFileBytes(file, entry) == file);
        EXPECT_EQ(entry.blocks, 1);
    }
}

// --- T64 images built here ----------------------------------------------------------------

struct TapeSlot {
    uint8_t entryType = 1;
    uint8_t fileType = 0x82;
    uint16_t start = 0x0801;
    uint16_t end = 0;
    uint32_t offset = 0;
    std::string name;  // padded with spaces, as tape converters do
};

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> Tape(uint16_t maxEntries, uint16_t usedEntries,
                          const std::vector<TapeSlot>& slots) {
    std::vector<uint8_t> tape(64 + 32 * slots.size(), 0);
    const std::string signature = "C64S tape image file";
    std::copy(signature.begin(), signature.end(), tape.begin());
    Put16(tape, 32, 0x0101);
    Put16(tape, 34, maxEntries);
    Put16(tape, 36, usedEntries);
    const std::string tapeName = "MY TAPE                 ";
    std::copy(tapeName.begin(), tapeName.end(), tape.begin() + 40);
    for (size_t i = 0; i < slots.size(); ++i) {
        const size_t at = 64 + 32 * i;
        tape[at] = slots[i].entryType;
        tape[at + 1] = slots[i].fileType;
        Put16(tape, at + 2, slots[i].start);
        Put16(tape, at + 4, slots[i].end);
        Put16(tape, at + 8, slots[i].offset);
        Put16(tape, at + 10, slots[i].offset >> 16);
        std::string name = slots[i].name;
        name.resize(16, ' ');
        std::copy(name.begin(), name.end(), tape.begin() + static_cast<ptrdiff_t>(at + 16));
    }
    return tape;
}

TEST(ContainerTapeTest, WrongEndAddressesTakeTheRoomToTheNextFile) {
    // Data in the file: FIRST, LAST, SEQUENCE, WRONG; the directory lists them otherwise.
    const std::vector<uint8_t> first = Content(300, 1), wrong = Content(700, 2),
                               sequence = Content(40, 3), last = Content(90, 4);
    const uint32_t base = 64 + 32 * 6;
    const uint32_t firstAt = base, lastAt = firstAt + 300, sequenceAt = lastAt + 90,
                   wrongAt = sequenceAt + 40;
    const std::vector<TapeSlot> slots = {
        {1, 0x82, 0x0801, 0x0801 + 300, firstAt, "FIRST"},
        {0, 0x82, 0x1000, 0x2000, firstAt, "FREE"},
        // A converter's fixed end address, beyond the room to the container's end.
        {1, 0x01, 0x0801, 0xC3C6, wrongAt, "WRONG"},
        {1, 0x81, 0x0000, 40, sequenceAt, "SEQUENCE"},
        // The end address runs into SEQUENCE, which follows in the file.
        {1, 0x00, 0xC000, 0xC000 + 200, lastAt, "LAST"},
        // Up to $FFFF: its end address wraps to 0.
        {1, 0x82, 0xFFFF, 0x0000, lastAt + 89, "TOP"},
    };
    std::vector<uint8_t> tape = Tape(6, 0, slots);
    for (const auto* data : {&first, &last, &sequence, &wrong})
        tape.insert(tape.end(), data->begin(), data->end());

    const Container container = ReadContainer(ContainerKind::T64, tape, "x.t64");
    ASSERT_EQ(container.check, ContainerCheck::Read);
    EXPECT_EQ(std::string(container.name.begin(), container.name.end()), "MY TAPE");
    ASSERT_EQ(container.entries.size(), 5u);
    const auto withAddress = [](int address, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(address),
                                      static_cast<uint8_t>(address >> 8)};
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    };
    struct Expected {
        std::string name;
        uint8_t type;
        bool endCorrected;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Expected> expected = {
        {"FIRST", 0x82, false, withAddress(0x0801, first)},
        {"WRONG", 0x82, true, withAddress(0x0801, wrong)},
        {"SEQUENCE", 0x81, false, sequence},
        {"LAST", 0x82, true,
         withAddress(0xC000, std::vector<uint8_t>(last.begin(), last.end() - 1))},
        {"TOP", 0x82, false, withAddress(0xFFFF, {last.back()})},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const ContainerEntry& entry = container.entries[i];
        EXPECT_EQ(entry.name, Name16(expected[i].name));
        EXPECT_EQ(entry.type, expected[i].type);
        EXPECT_EQ(entry.endCorrected, expected[i].endCorrected);
        EXPECT_TRUE(ContainerFileBytes(tape, entry) == expected[i].bytes);
        EXPECT_EQ(entry.blocks, Blocks(expected[i].bytes.size()));
    }
    EXPECT_TRUE(container.entries[2].loadAddressInData);
    EXPECT_EQ(container.entries[2].loadAddress, std::nullopt);
}

// An end address equal to the start is an empty file, not a fault; files that share their
// data's offset each keep their own length and load address.
TEST(ContainerTapeTest, EmptyFilesAndSharedOffsetsKeepTheirOwnBytes) {
    const std::vector<uint8_t> data = Content(10, 9);
    const uint32_t at = 64 + 32 * 4;
    const std::vector<TapeSlot> slots = {
        {1, 0x82, 0xC000, 0xC000 + 4, at, "SHORT"},
        {1, 0x82, 0x1000, 0x1000 + 10, at, "LONG"},
        {1, 0x82, 0x0801, 0x0801, at, "EMPTY"},
        {1, 0x82, 0x2000, 0x1000, at, "BACKWARDS"},  // the end before the start: a fault
    };
    std::vector<uint8_t> tape = Tape(4, 4, slots);
    tape.insert(tape.end(), data.begin(), data.end());

    const Container container = ReadContainer(ContainerKind::T64, tape, "x.t64");
    ASSERT_EQ(container.entries.size(), 4u);
    const auto bytes = [&data](std::vector<uint8_t> address, size_t length) {
        address.insert(address.end(), data.begin(), data.begin() + static_cast<ptrdiff_t>(length));
        return address;
    };
    const struct {
        std::vector<uint8_t> bytes;
        bool endCorrected;
    } expected[] = {
        {bytes({0x00, 0xC0}, 4), false},
        {bytes({0x00, 0x10}, 10), false},
        {{0x01, 0x08}, false},
        {bytes({0x00, 0x20}, 10), true},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(slots[i].name);
        const ContainerEntry& entry = container.entries[i];
        EXPECT_EQ(entry.dataOffset, at);
        EXPECT_TRUE(ContainerFileBytes(tape, entry) == expected[i].bytes);
        EXPECT_EQ(entry.endCorrected, expected[i].endCorrected);
        EXPECT_EQ(entry.blocks, 1);
    }
}

// --- Damaged files ---------------------------------------------------------------------------

// A Lynx archive: a one-line BASIC program, the directory text, padding to `directoryBlocks`
// blocks and then `data`.
std::vector<uint8_t> Lynx(std::string_view directory, size_t directoryBlocks,
                          const std::vector<uint8_t>& data = {}) {
    // 10 PRINT"A" at $0801, then the zero link at $080A.
    static constexpr uint8_t kProgram[] = {0x01, 0x08, 0x0A, 0x08, 0x0A, 0x00, 0x99,
                                           0x22, 0x41, 0x22, 0x00, 0x00, 0x00, 0x0D};
    std::vector<uint8_t> file(std::begin(kProgram), std::end(kProgram));
    for (const char c : directory)
        file.push_back(static_cast<uint8_t>(c));
    if (file.size() < directoryBlocks * 254)
        file.resize(directoryBlocks * 254, 0);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(ContainerDamageTest, ChecksAndEntriesOfBrokenFiles) {
    const std::vector<uint8_t> program = {0x01, 0x08, 0x60};
    std::vector<uint8_t> hugeCount = Tape(0xFFFF, 0xFFFF, {{1, 0x82, 0x0801, 0x0804, 96, "A"}});
    hugeCount.insert(hugeCount.end(), program.begin(), program.end());
    std::vector<uint8_t> badSignature = hugeCount;
    badSignature[2] = '5';
    std::vector<uint8_t> truncatedTape = hugeCount;
    truncatedTape.resize(97);
    std::vector<uint8_t> loopingBasic = Lynx("1 LYNX\r1\rA\r1\rP\r4\r", 1, program);
    loopingBasic[2] = 0x01;  // the first line links to itself
    std::vector<uint8_t> pc64 = Pc64("NAME", 0, program);
    std::vector<uint8_t> pc64Signature = pc64;
    pc64Signature[4] = 'I';

    struct Case {
        std::string what;
        ContainerKind kind;
        std::vector<uint8_t> file;
        std::string fileName;
        ContainerCheck check;
        size_t entries;
    };
    const std::vector<Case> cases = {
        {"tape header cut", ContainerKind::T64,
         std::vector<uint8_t>(hugeCount.begin(), hugeCount.begin() + 63), "x.t64",
         ContainerCheck::TooSmall, 0},
        {"tape signature", ContainerKind::T64, badSignature, "x.t64", ContainerCheck::BadSignature,
         0},
        {"tape with no slot", ContainerKind::T64, Tape(0, 0, {}), "x.t64",
         ContainerCheck::NoEntries, 0},
        {"tape slots all free", ContainerKind::T64,
         Tape(2, 2, {{0, 0x82, 0x0801, 0x0900, 128, "A"}, {0, 0x82, 0x0801, 0x0900, 0, ""}}),
         "x.t64", ContainerCheck::NoEntries, 0},
        {"tape offset beyond the end", ContainerKind::T64,
         Tape(1, 1, {{1, 0x82, 0x0801, 0x0900, 97, "A"}}), "x.t64", ContainerCheck::NoEntries, 0},
        {"tape offset far beyond", ContainerKind::T64,
         Tape(1, 1, {{1, 0x82, 0x0801, 0x0900, 0xFFFFFFFF, "A"}}), "x.t64",
         ContainerCheck::NoEntries, 0},
        {"tape of 65535 slots", ContainerKind::T64, hugeCount, "x.t64", ContainerCheck::Read, 1},
        {"tape data cut", ContainerKind::T64, truncatedTape, "x.t64", ContainerCheck::Read, 1},
        {"lynx empty", ContainerKind::Lynx, {}, "x.lnx", ContainerCheck::TooSmall, 0},
        {"lynx without signature", ContainerKind::Lynx, Lynx(" 1 LINX\r 1 \r", 1), "x.lnx",
         ContainerCheck::BadSignature, 0},
        {"lynx ends in the loader",
         ContainerKind::Lynx,
         {0x01, 0x08, 0x0A, 0x08, 0x0A},
         "x.lnx",
         ContainerCheck::NoLoader,
         0},
        {"lynx loader loops", ContainerKind::Lynx, loopingBasic, "x.lnx", ContainerCheck::NoLoader,
         0},
        {"lynx without count", ContainerKind::Lynx, Lynx(" 1 LYNX\r", 1), "x.lnx",
         ContainerCheck::NoFileCount, 0},
        {"lynx of no files", ContainerKind::Lynx, Lynx(" 1 LYNX\r 0 \r", 1), "x.lnx",
         ContainerCheck::NoEntries, 0},
        {"lynx of 99999 files, one listed", ContainerKind::Lynx,
         Lynx(" 1 LYNX\r 99999 \rA\r 1 \rP\r 4 \r", 1, program), "x.lnx", ContainerCheck::Read, 1},
        {"lynx file beyond the end, listed empty", ContainerKind::Lynx,
         Lynx(" 1 LYNX\r 2 \rA\r 999999999999 \rP\r 4 \rB\r 1 \rP\r 4 \r", 1, program), "x.lnx",
         ContainerCheck::Read, 2},
        {"lynx unknown type", ContainerKind::Lynx,
         Lynx(" 1 LYNX\r 1 \rA\r 1 \rQ\r 4 \r", 1, program), "x.lnx", ContainerCheck::NoEntries, 0},
        {"lynx directory past its blocks", ContainerKind::Lynx,
         Lynx(" 0 LYNX\r 1 \rA\r 1 \rP\r 4 \r", 1, program), "x.lnx", ContainerCheck::Read, 1},
        {"lynx last field cut", ContainerKind::Lynx, Lynx(" 1 LYNX\r 1 \rA\r 1 \rP\r", 1, program),
         "x.lnx", ContainerCheck::Read, 1},
        {"pc64 header cut", ContainerKind::P00,
         std::vector<uint8_t>(pc64.begin(), pc64.begin() + 25), "x.p00", ContainerCheck::TooSmall,
         0},
        {"pc64 signature", ContainerKind::P00, pc64Signature, "x.p00", ContainerCheck::BadSignature,
         0},
        {"pc64 header only", ContainerKind::P00,
         std::vector<uint8_t>(pc64.begin(), pc64.begin() + 26), "x.s00", ContainerCheck::Read, 1},
        {"prg empty", ContainerKind::Prg, {}, "x.prg", ContainerCheck::Read, 1},
        {"prg of one byte", ContainerKind::Prg, {0x01}, "x.prg", ContainerCheck::Read, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Container container = ReadContainer(c.kind, c.file, c.fileName);
        EXPECT_EQ(container.check, c.check);
        EXPECT_EQ(container.entries.size(), c.entries);
        ExpectInside(container, c.file);
    }
}

// A Lynx directory that lies about its file count or a file's blocks: every file it holds is
// listed, none reaches past the archive's end, and what was wrong is counted.
TEST(ContainerDamageTest, LynxDirectoriesThatLieListWhatTheArchiveHolds) {
    const std::vector<uint8_t> a = Content(300, 1), b = Content(10, 2);
    std::vector<uint8_t> data = a;
    data.resize(2 * 254, 0);
    data.insert(data.end(), b.begin(), b.end());
    const std::string filesAB = "A\r 2 \rP\r 47 \rB\r 1 \rS\r 11 \r";
    // An entry's text at the start of the data, after the directory's zero padding.
    std::vector<uint8_t> entryLikeData = {'B', '\r', ' ', '1', '\r', 'S', '\r', '1', '1', '\r'};
    entryLikeData.insert(entryLikeData.end(), a.begin() + 10, a.end());
    const std::vector<uint8_t> none;

    struct Case {
        std::string what;
        std::string directory;
        std::vector<uint8_t> data;
        std::vector<std::vector<uint8_t>> files;
        DirectoryFaults faults;
    };
    const std::vector<Case> cases = {
        {"as written", " 1 LYNX\r 2 \r" + filesAB, data, {a, b}, {}},
        {"count of 0", " 1 LYNX\r 0 \r" + filesAB, data, {a, b}, {2, 0}},
        {"count too low", " 1 LYNX\r 1 \r" + filesAB, data, {a, b}, {1, 0}},
        {"blocks far too many: the file gets what remains, the next none",
         " 1 LYNX\r 2 \rA\r 999999999 \rP\r 47 \rB\r 1 \rS\r 11 \r",
         data,
         {data, none},
         {0, 2}},
        {"last file cut",
         " 1 LYNX\r 2 \r" + filesAB,
         std::vector<uint8_t>(data.begin(), data.end() - 5),
         {a, std::vector<uint8_t>(b.begin(), b.begin() + 5)},
         {0, 1}},
        {"empty files share an offset",
         " 1 LYNX\r 4 \rE\r 0 \rP\r 1 \r" + filesAB + "F\r 0 \rS\r 1 \r",
         data,
         {none, a, b, none},
         {}},
        {"no entry is taken from the data",
         " 1 LYNX\r 1 \rA\r 2 \rP\r 47 \r",
         entryLikeData,
         {std::vector<uint8_t>(entryLikeData.begin(), entryLikeData.begin() + 300)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file = Lynx(c.directory, 1, c.data);
        const Container lynx = ReadContainer(ContainerKind::Lynx, file, "x.lnx");
        ASSERT_EQ(lynx.check, ContainerCheck::Read);
        ASSERT_EQ(lynx.entries.size(), c.files.size());
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_TRUE(ContainerFileBytes(file, lynx.entries[i]) == c.files[i]) << i;
        EXPECT_EQ(lynx.directoryFaults.uncountedFiles, c.faults.uncountedFiles);
        EXPECT_EQ(lynx.directoryFaults.filesPastEnd, c.faults.filesPastEnd);
        ExpectInside(lynx, file);
    }
}

// Every prefix of a well-formed container, and each with one byte changed, reads without
// leaving the file.
TEST(ContainerDamageTest, CutAndChangedFilesStayInside) {
    std::vector<uint8_t> tape = Tape(3, 3,
                                     {{1, 0x82, 0x0801, 0x0901, 160, "A"},
                                      {1, 0x81, 0x1000, 0x1010, 416, "B"},
                                      {1, 0x82, 0x2000, 0x2100, 432, "C"}});
    const std::vector<uint8_t> data = Content(600, 5);
    tape.insert(tape.end(), data.begin(), data.end());
    const std::vector<uint8_t> lynx =
        Lynx(" 1  *LYNX*\r 3 \rA\r 2 \rP\r 10 \rB\r 2 \rR\r 20 \r 5 \rC\r 1 \rS\r 255 \r", 1,
             Content(1200, 6));
    const std::vector<std::pair<ContainerKind, std::vector<uint8_t>>> files = {
        {ContainerKind::T64, tape},
        {ContainerKind::Lynx, lynx},
        {ContainerKind::P00, Pc64("X", 10, Content(300, 8))},
    };
    for (const auto& [kind, whole] : files) {
        ASSERT_EQ(ReadContainer(kind, whole, "x.r00").check, ContainerCheck::Read);
        for (size_t size = 0; size <= whole.size(); ++size) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
            ExpectInside(ReadContainer(kind, cut, "x.r00"), cut);
            if (size > 0) {
                cut[size / 2] ^= 0xFF;
                cut[size - 1] = 0x0D;
                ExpectInside(ReadContainer(kind, cut, "x.r00"), cut);
            }
        }
    }
}

}  // namespace
}  // namespace varnello::disk
