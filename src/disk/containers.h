// Commodore files kept in single host files: T64 tape images, Lynx archives, PC64 files
// (.P00 and its kin), GEOS Convert files (.cvt) and plain .PRG files. Each is read into a list of
// entries shaped like disk directory entries, with where each file's bytes lie in the container.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/cpm_directory.h"
#include "disk/image_format.h"

namespace varnello::disk {

// The kind named by a file name's extension, case ignored: .t64, .lnx, .prg, and the PC64
// family .p00-.p99, .s00-.s99, .u00-.u99, .r00-.r99, .d00-.d99. Nothing for any other name.
std::optional<ContainerKind> ContainerKindOf(std::string_view fileName);

enum class ContainerCheck {
    Read,
    TooSmall,        // shorter than the format's fixed header
    NoLoader,        // Lynx: no BASIC program in front of the directory
    BadSignature,    // the format's signature is missing
    NoFileCount,     // Lynx: the directory does not say how many files it holds
    NoEntries,       // the directory is empty or holds no usable entry
    RecordsPastEnd,  // GEOS Convert file: its record table names more bytes than the file holds
};

// How an ARC entry's stored bytes are coded.
struct ArcCoding {
    int version = 2;  // 1: the first ARC versions (methods 0-2, a plain sum as checksum)
    // 0 stored, 1 packed, 2 squeezed, 3 crunched, 4 squeezed and packed, 5 crunched in one pass
    int method = 0;
    uint16_t checksum = 0;
    uint32_t length = 0;  // of the decoded file
};

// One file of a container: its directory values, and where its bytes lie in the container.
struct ContainerEntry {
    std::array<uint8_t, 16> name{};  // raw PETSCII, padded with 0xA0 like a disk directory entry
    uint8_t type = 0x82;             // disk file type byte: kind in bits 0-2, 0x80 closed
    uint64_t dataOffset = 0;         // where the file's stored bytes start in the container
    uint64_t dataLength = 0;         // how many are stored there, cut to what the container holds
    // The start address of a program (type kind 2): T64 keeps it in its directory, the others
    // in the first two data bytes. None when a program holds fewer than two bytes.
    std::optional<int> loadAddress;
    // False for a T64 program, whose address is kept apart from its data: ContainerFileBytes
    // puts it in front.
    bool loadAddressInData = true;
    // T64: the directory's end address disagreed with the room the file has (before its start,
    // or beyond the next file's offset: a well-known fault of some tape converters); the length
    // was taken from the next file's offset or from the container's end instead. An end equal
    // to the start is no fault: the file is empty, a program its load address alone.
    bool endCorrected = false;
    int recordLength = 0;  // of a REL file (PC64 header, Lynx directory), else 0
    // 254-byte blocks the file's bytes would take on a disk (load address included, at least
    // one), counted the same way for every kind rather than taken from the container; but a
    // GEOS Convert file's, which keeps its disk's directory entry, is the count listed there.
    int blocks = 1;
    uint8_t geosType = 0;  // GEOS Convert file: the GEOS file type of its directory entry
    // An ARC entry, whose stored bytes are decoded on reading.
    std::optional<ArcCoding> arc;
    // A loose program file: its host file's name without ".prg", as typed. `name` holds the
    // first 16 characters as PETSCII, for the formats that keep a Commodore name.
    std::string hostName;
    // A file of a CP/M disk: its bytes come from its allocation blocks, not from dataOffset.
    std::optional<CpmFile> cpm;
};

// What a Lynx directory got wrong. Its files are listed all the same, as the archive holds them.
struct DirectoryFaults {
    int uncountedFiles = 0;  // whole entries found after the directory's file count ran out
    int filesPastEnd = 0;    // files whose blocks run past the archive's end: cut there, or empty
};

struct Container {
    ContainerCheck check = ContainerCheck::Read;
    ContainerKind kind = ContainerKind::Prg;
    // The container's title as raw PETSCII: the T64 tape name with its padding trimmed;
    // empty for the other kinds.
    std::vector<uint8_t> name;
    std::vector<ContainerEntry> entries;
    DirectoryFaults directoryFaults;
};

// Reads the directory of a container. `fileName` is the container's own name: a PC64 file's
// type comes from its extension letter, a PRG file's entry name from the name without its
// extension. Every offset and count in the file is bounds-checked; any bytes are safe.
Container ReadContainer(ContainerKind kind, std::span<const uint8_t> file,
                        std::string_view fileName);

// Whether a container's file could be read. Only coded files (ARC) can fail.
enum class FileDecode {
    Decoded,
    UnknownMethod,  // coded in a way that is not read (ARC's one-pass crunch, unknown methods)
    Damaged,        // the coded bytes end early or hold codes that do not decode
    TooLong,        // the stated length is beyond any file of a disk
    BadChecksum,    // decoded, but the checksum disagrees
};

struct ContainerFileRead {
    std::vector<uint8_t> bytes;  // empty unless read
    FileDecode check = FileDecode::Decoded;
};

// The most bytes a coded file is decoded to, whatever its header says: more than a file of
// the largest disk.
constexpr uint64_t kMaxDecodedFile = 1 << 20;

// The file's bytes as they come out of the container: for a T64 program its load address
// (low byte first) and then its data; an ARC entry decoded; a CP/M file from its blocks
// (cut short at a block that is not on the disk); otherwise the stored bytes as
// they are.
ContainerFileRead ReadContainerFile(std::span<const uint8_t> file, const ContainerEntry& entry);

// ReadContainerFile's bytes, empty when they could not be read.
std::vector<uint8_t> ContainerFileBytes(std::span<const uint8_t> file, const ContainerEntry& entry);

}  // namespace varnello::disk
