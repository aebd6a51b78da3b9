// SHA-256 digests, computed by Nettle: the small, maintained hash library of GnuTLS that
// libarchive already links, with the processor's SHA instructions where it has them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace varnello::platform {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::span<const uint8_t> bytes);

// The digest as 64 lower-case hex digits.
std::string HexDigest(const Sha256Digest& digest);

}  // namespace varnello::platform
