// The disk images the window benchmarks select files from: the largest file a selection can
// gather, and a long BASIC program.
#pragma once

#include <string>

namespace varnello::bench {

// Each image also holds a one-block SEQ file "note" as its second entry.

// A D71 whose first file fills the whole file buffer (669 blocks): random bytes loading at
// $1000, so the hex view is chosen. Returns the image's path.
std::string SaveLargestFileImage();

// A D64 whose first file is a Koala Painter picture of random pixels, 10,003 bytes at $6000.
std::string SavePictureImage();

// A D64 whose first file is a 170-block BASIC V2 program loading at $0801.
std::string SaveLargeBasicImage();

// The same with the up arrow, the left arrow, the pound sign and pi in every line.
std::string SaveSymbolBasicImage();

}  // namespace varnello::bench
