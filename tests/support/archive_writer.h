// Writes the Commodore archives a test needs: ARC archives (every method, with our own packer,
// squeezer and cruncher), a self-dissolving ARC behind a BASIC loader, Arkive and Library
// archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnello::test {

struct ArchivedFile {
    std::string name;  // PETSCII, at most 16 bytes
    char type = 'P';   // P, S, U or R
    std::string bytes;
    // ARC: 0 stored, 1 packed, 2 squeezed, 3 crunched, 4 squeezed and packed
    int method = 0;
    int recordLength = 0;  // of a REL file
};

// One ARC entry of version 2: header and coded bytes, padded to its last block.
std::string ArcEntry(const ArchivedFile& file);
// The entries one after the other.
std::string ArcBytes(const std::vector<ArchivedFile>& files);
// A self-dissolving archive: a BASIC line "`line` SYS(2063)" and filler, the archive starting at
// block `line` - 6 of the program file.
std::string SdaBytes(const std::string& archive, int line);

// The coders themselves, for damaging their output in tests.
std::string ArcPack(const std::string& bytes);     // runs of a byte as 0xFE, count, byte
std::string ArcSqueeze(const std::string& bytes);  // code table and Huffman codes
std::string ArcCrunch(const std::string& bytes);   // LZW codes and the end code

// An Arkive: the count, a 29-byte entry per file, then each file from a block boundary.
std::string ArkiveBytes(const std::vector<ArchivedFile>& files);
// A Library: "DWB", the count, name, type and length of each file, then the files.
std::string LibraryBytes(const std::vector<ArchivedFile>& files);

}  // namespace varnello::test
