// Steps the container readers share in building their entries.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "disk/containers.h"

namespace varnello::disk {

// The name's bytes, cut to 16 and padded with shifted spaces.
std::array<uint8_t, 16> PaddedName(std::span<const uint8_t> raw);

// The 254-byte blocks `bytes` take on a disk, at least one.
int BlocksOf(uint64_t bytes);

// Fills in what follows from an entry's place and type once both are known: the length cut
// to the container, the load address of a program kept in its data, and the blocks.
void FinishEntry(ContainerEntry& entry, std::span<const uint8_t> file);

Container Failed(Container container, ContainerCheck check);

}  // namespace varnello::disk
