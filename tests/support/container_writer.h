// Writes the simple container files a test needs: a T64 tape image and a PC64 (P00) file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnello::test {

struct TapeFile {
    std::vector<uint8_t> name;  // PETSCII, at most 16 bytes
    uint8_t type = 0x82;        // closed PRG
    std::string bytes;          // the program with its two-byte load address first
    int sameDataAs = -1;        // an earlier file whose stored bytes this entry names as well
};

// A T64 tape image holding `files` one after another, their names padded with spaces as most
// tape tools write them.
std::string T64Bytes(const std::string& tapeName, const std::vector<TapeFile>& files);

// A PC64 file: the 26-byte header with the Commodore name, padded with shifted spaces as
// cbmconvert pads it, then the file's bytes.
std::string P00Bytes(const std::vector<uint8_t>& name, const std::string& bytes);

}  // namespace varnello::test
