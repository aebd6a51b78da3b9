// ARC (every method, behind a self-dissolving loader too), Arkive and Library archives: the
// fixtures are first checked against what cbmconvert extracts from them, then read back byte
// for byte; damaged archives give one outcome each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "disk/arc_archive.h"
#include "disk/containers.h"
#include "support/archive_writer.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::disk {
namespace {

using test::ArchivedFile;

constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found

std::string Content(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Text with long runs (also of the run mark 0xFE) and repeats, which every method shrinks.
std::string Runs(size_t size) {
    std::string bytes;
    while (bytes.size() < size) {
        bytes += "\x01\x08HELLO WORLD, HELLO ARC ";
        bytes.append(300, ' ');
        bytes.append(5, '\xFE');
        bytes += '\xFE';
        bytes.append(bytes.size() % 7, '\x00');
    }
    bytes.resize(size);
    return bytes;
}

// Files of every method and type: empty, one byte, runs longer than 256, random bytes that
// fill the LZW table, a REL file.
std::vector<ArchivedFile> ArcFiles() {
    return {
        {"STORED", 'P', "\x01\x08" + Content(600, 1), 0},
        {"PACKED", 'P', Runs(2000), 1},
        {"SQUEEZED", 'S', Runs(3000), 2},
        {"CRUNCHED", 'P', Runs(5000), 3},
        {"SQUEEZED PACKED", 'U', Runs(4000), 4},
        {"CRUNCHED BIG", 'P', Content(20000, 2) + Runs(20000), 3},
        {"SQUEEZED RANDOM", 'S', Content(3000, 3), 2},
        {"ONE", 'S', "A", 3},
        {"EMPTY", 'S', "", 1},
        {"RECORDS", 'R', Runs(640), 0, 64},
        // Programs whose first run or string reaches past the load address.
        {"ZERO RUN", 'P', std::string(300, '\0') + Runs(500), 1},
        {"SAME", 'P', std::string(3000, 'A'), 3},
    };
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ArchiveOracleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kCbmconvert[0] == '\0')
            GTEST_SKIP() << "cbmconvert was not found when the build was configured";
    }

    // What cbmconvert extracts from `archive` as native files, by file name; fails on any
    // checksum error it reports.
    static std::map<std::string, std::string> Extract(const std::string& archive,
                                                      const std::string& option) {
        const std::string folder = test::TempFolder();
        Write(folder + "/archive", archive);
        const test::ProcessResult run =
            test::RunProcess(kCbmconvert, {"-v2", "-N", option, "archive"}, folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ((run.out + run.err).find("error"), std::string::npos) << run.out << run.err;
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            if (item.path().filename() != "archive")
                files[item.path().filename().string()] = test::ReadFileBytes(item.path().string());
        }
        return files;
    }
};

// cbmconvert names a native file after the entry in lower case, with the type as extension.
std::string NativeName(const ArchivedFile& file) {
    std::string name;
    for (const char c : file.name)
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    switch (file.type) {
        case 'P':
            return name + ".prg";
        case 'S':
            return name + ".seq";
        case 'U':
            return name + ".usr";
        default: {
            char extension[4];
            std::snprintf(extension, sizeof extension, "l%02x", file.recordLength);
            return name + "." + extension;
        }
    }
}

void ExpectReadBack(ContainerKind kind, const std::string& archive,
                    const std::vector<ArchivedFile>& files) {
    const std::vector<uint8_t> bytes = Bytes(archive);
    const Container container = ReadContainer(kind, bytes, "x");
    ASSERT_EQ(container.check, ContainerCheck::Read);
    ASSERT_EQ(container.entries.size(), files.size());
    EXPECT_EQ(container.directoryFaults.filesPastEnd, 0);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const ContainerEntry& entry = container.entries[i];
        std::string name = files[i].name;
        name.resize(16, '\xA0');
        EXPECT_EQ(std::string(entry.name.begin(), entry.name.end()), name);
        EXPECT_EQ("DSPUR"[entry.type & 7], files[i].type);
        EXPECT_EQ(entry.recordLength, files[i].recordLength);
        const std::string& plain = files[i].bytes;
        EXPECT_EQ(entry.blocks, std::max<int>(1, static_cast<int>((plain.size() + 253) / 254)));
        if (files[i].type == 'P' && plain.size() >= 2) {
            EXPECT_EQ(entry.loadAddress,
                      static_cast<uint8_t>(plain[0]) | static_cast<uint8_t>(plain[1]) << 8);
        }
        const ContainerFileRead read = ReadContainerFile(bytes, entry);
        EXPECT_EQ(read.check, FileDecode::Decoded);
        EXPECT_TRUE(read.bytes == Bytes(plain)) << read.bytes.size() << " of " << plain.size();
    }
}

TEST_F(ArchiveOracleTest, ArcOfEveryMethodReadsLikeCbmconvert) {
    const std::vector<ArchivedFile> files = ArcFiles();
    const std::string archive = test::ArcBytes(files);
    for (const auto& [name, wrapped] :
         {std::pair{"arc", archive}, std::pair{"sda", test::SdaBytes(archive, 9)}}) {
        SCOPED_TRACE(name);
        const std::map<std::string, std::string> extracted = Extract(wrapped, "-a");
        ASSERT_EQ(extracted.size(), files.size());
        for (const ArchivedFile& file : files) {
            ASSERT_TRUE(extracted.contains(NativeName(file))) << NativeName(file);
            EXPECT_TRUE(extracted.at(NativeName(file)) == file.bytes) << file.name;
        }
        ExpectReadBack(ContainerKind::Arc, wrapped, files);
    }
}

// The first ARC versions: a shorter header, a run mark of the packer's choice, a count of 0 for
// 255, and the checksum a plain sum.
TEST_F(ArchiveOracleTest, FirstVersionArcReadsLikeCbmconvert) {
    const std::string tail = Content(100, 17);
    const std::string plain = "\x01\x08" + std::string(255, 'Q') + "\x99" + tail;
    // The mark 0x99 first; a run is the mark, its count and its byte, even for the mark itself.
    std::string coded = std::string("\x99\x01\x08\x99\x00Q\x99\x01\x99", 9);
    for (const char c : tail)
        coded += c == '\x99' ? std::string("\x99\x01\x99") : std::string(1, c);
    uint16_t sum = 0;
    for (const char c : plain)
        sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(c));
    std::string archive = {1,
                           1,
                           static_cast<char>(sum & 0xFF),
                           static_cast<char>(sum >> 8),
                           static_cast<char>(plain.size()),
                           static_cast<char>(plain.size() >> 8),
                           0,
                           0,
                           0,
                           'P',
                           2};
    archive += "V1" + coded;
    archive[7] = static_cast<char>((archive.size() + 253) / 254);
    const std::map<std::string, std::string> extracted = Extract(archive, "-a");
    ASSERT_EQ(extracted.size(), 1u);
    EXPECT_TRUE(extracted.begin()->second == plain);
    ExpectReadBack(ContainerKind::Arc, archive, {{"V1", 'P', plain}});
}

TEST_F(ArchiveOracleTest, ArkiveReadsLikeCbmconvert) {
    const std::vector<ArchivedFile> files = {
        {"PROGRAM", 'P', "\x01\x08" + Content(1000, 4)},
        {"ONE BLOCK", 'S', Content(254, 5)},
        {"ONE BYTE", 'S', "Z"},
        {"TWO BLOCKS", 'P', "\x00\xC0" + Content(298, 6)},
    };
    const std::string archive = test::ArkiveBytes(files);
    const std::map<std::string, std::string> extracted = Extract(archive, "-k");
    ASSERT_EQ(extracted.size(), files.size());
    for (const ArchivedFile& file : files)
        EXPECT_TRUE(extracted.at(NativeName(file)) == file.bytes) << file.name;
    ExpectReadBack(ContainerKind::Arkive, archive, files);
}

// Cases cbmconvert reads otherwise: a last block of one or two bytes (it gives two bytes
// less), and a REL file, whose side sectors it does not skip.
TEST(ArchiveTest, ArkiveRelFilesAndShortLastBlocksReadBack) {
    const std::vector<ArchivedFile> files = {
        {"LAST ONE", 'P', "\x01\x08" + Content(253, 14)},
        {"LAST TWO", 'S', Content(256, 15)},
        {"RECORDS", 'R', Content(300, 12), 0, 30},
        {"BIG RECORDS", 'R', Content(121 * 254, 16), 0, 254},
        {"AFTER", 'S', Content(10, 13)},
    };
    ExpectReadBack(ContainerKind::Arkive, test::ArkiveBytes(files), files);
}

TEST(ArchiveTest, LibraryReadsBack) {
    const std::vector<ArchivedFile> files = {
        {"HASHMON", 'P', "\x00\x10" + Content(4098, 7)},
        {"NOTES", 'S', "LINE ONE\rLINE TWO\r"},
        {"EMPTY", 'U', ""},
    };
    ExpectReadBack(ContainerKind::Lbr, test::LibraryBytes(files), files);
}

// --- Damaged archives --------------------------------------------------------------------

std::string WithByte(std::string bytes, size_t at, uint8_t value) {
    bytes[at] = static_cast<char>(value);
    return bytes;
}

TEST(ArchiveTest, DamagedArchivesGiveOneOutcomeEach) {
    const ArchivedFile crunched{"C", 'P', Runs(3000), 3};
    const ArchivedFile squeezed{"S", 'S', Runs(3000), 2};
    const ArchivedFile stored{"T", 'S', Content(700, 8), 0};
    const std::string arc = test::ArcEntry(crunched);
    // Header of a one-letter name: the data starts at byte 15.
    constexpr size_t kData = 15;
    const std::string crunchedCode = test::ArcCrunch(test::ArcPack(crunched.bytes));
    struct Case {
        const char* what;
        ContainerKind kind;
        std::string file;
        ContainerCheck check;
        size_t entries;
        FileDecode first;  // reading the first entry
        int filesPastEnd;
    };
    using enum ContainerCheck;
    using enum FileDecode;
    const Case cases[] = {
        {"arc cut in its header", ContainerKind::Arc, arc.substr(0, 10), TooSmall, 0, Decoded, 0},
        {"arc of no header", ContainerKind::Arc, Content(1000, 9), BadSignature, 0, Decoded, 0},
        {"arc cut in its data", ContainerKind::Arc, arc.substr(0, kData + crunchedCode.size() / 2),
         Read, 1, Damaged, 0},
        {"arc checksum wrong", ContainerKind::Arc, WithByte(arc, 2, arc[2] ^ 1), Read, 1,
         BadChecksum, 0},
        {"arc length beyond a disk", ContainerKind::Arc, WithByte(arc, 6, 0x40), Read, 1, TooLong,
         0},
        {"arc length longer than coded", ContainerKind::Arc, WithByte(arc, 5, arc[5] + 1), Read, 1,
         Damaged, 0},
        {"arc stored length past the end", ContainerKind::Arc,
         WithByte(test::ArcEntry(stored), 5, 9), Read, 1, Damaged, 1},
        {"arc blocks too few", ContainerKind::Arc,
         WithByte(test::ArcEntry({"R", 'P', Content(3000, 11), 3}), 7, 1), Read, 1, Damaged, 0},
        {"arc method of one pass", ContainerKind::Arc, WithByte(arc, 1, 5), Read, 1, UnknownMethod,
         0},
        {"arc squeezed codes broken", ContainerKind::Arc,
         WithByte(test::ArcEntry(squeezed), kData, 0xFF), Read, 1, Damaged, 0},
        {"arc crunched code undefined", ContainerKind::Arc, WithByte(arc, kData + 1, 0xFF), Read, 1,
         Damaged, 0},
        {"arkive empty", ContainerKind::Arkive, "", TooSmall, 0, Decoded, 0},
        {"arkive directory cut", ContainerKind::Arkive, "\x02" + std::string(40, 'A'), TooSmall, 0,
         Decoded, 0},
        {"arkive of no files", ContainerKind::Arkive, std::string(254, '\0'), NoEntries, 0, Decoded,
         0},
        {"arkive file past the end", ContainerKind::Arkive,
         test::ArkiveBytes({{"A", 'P', Content(600, 10)}}).substr(0, 600), Read, 1, Decoded, 1},
        {"library signature", ContainerKind::Lbr, "DWX 1 \rA\rP\r 1 \rZ", BadSignature, 0, Decoded,
         0},
        {"library without count", ContainerKind::Lbr, "DWB\rA", NoFileCount, 0, Decoded, 0},
        {"library length past the end", ContainerKind::Lbr, "DWB 1 \rA\rP\r 9999 \rZZ", Read, 1,
         Decoded, 1},
        {"library of an unknown type", ContainerKind::Lbr, "DWB 1 \rA\rQ\r 1 \rZ", NoEntries, 0,
         Decoded, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file = Bytes(c.file);
        const Container container = ReadContainer(c.kind, file, "x");
        EXPECT_EQ(container.check, c.check);
        ASSERT_EQ(container.entries.size(), c.entries);
        EXPECT_EQ(container.directoryFaults.filesPastEnd, c.filesPastEnd);
        if (c.entries > 0) {
            const ContainerFileRead read = ReadContainerFile(file, container.entries[0]);
            EXPECT_EQ(read.check, c.first);
            EXPECT_EQ(read.bytes.empty(), c.first != Decoded);
        }
    }
}

}  // namespace
}  // namespace varnello::disk
