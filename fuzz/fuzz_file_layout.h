// How fuzz_file reads its input, shared with the seed maker.
//
// Input: an option byte (bit 0: the GEOS character table; bits 1-7: the renderer, counted
// round the kFileRenderers of fuzz_file), two bytes of an entered start address, then the
// file, its load address first.
#pragma once

namespace varnello::fuzz {

constexpr int kFileRenderers = 11;

}  // namespace varnello::fuzz
