// ARC archives of the C64 and C128, and their self-dissolving forms (SDA, SFX): a BASIC loader
// with the unpacker in front of the archive. Each file is stored, packed (runs of a byte),
// squeezed (Huffman codes), crunched (LZW codes) or squeezed or crunched and packed, and
// carries a checksum of its bytes.
#pragma once

#include <cstdint>
#include <span>

#include "disk/containers.h"

namespace varnello::disk {

// The entries of an ARC archive, wherever it starts in the file; their bytes stay coded
// (`ContainerEntry::arc`) until ReadContainerFile decodes them.
Container ReadArc(std::span<const uint8_t> file);

// Decodes an ARC entry's bytes and checks their checksum. At most `limit` bytes are decoded
// when it is smaller than the file (the checksum is then not checked).
ContainerFileRead DecodeArcEntry(std::span<const uint8_t> file, const ContainerEntry& entry,
                                 uint64_t limit);

// The checksum ARC keeps of a file's bytes: version 1 adds the bytes, version 2 adds each byte
// exclusive-or its position counted from 1, modulo 256.
uint16_t ArcChecksum(std::span<const uint8_t> bytes, int version);

}  // namespace varnello::disk
