// Bitmap pictures of the C64 painting programs (Koala Painter, Art Studio, Doodle, Amica Paint,
// FLI and others), each told by its load address, its length and, where the program marks its
// files by name, its name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "render/picture.h"

namespace varnello::render {

// The picture a file holds when it is one of the bitmap formats read; nothing when its load
// address, length and name fit none of them. A file cut short that its address and name still
// tell, or a packed picture whose stream ends early, gives what it holds with `complete` false.
std::optional<IndexedPicture> DecodeBitmapPicture(const PictureInput& file);

// The file's bytes drawn as a plain hires bitmap (320 wide, 8x8 cells, ink white on black), for
// a file that is not a picture but is looked at as one; as many rows of cells as it holds, at
// most 200 lines.
IndexedPicture RawHiresBitmap(std::span<const uint8_t> data);

}  // namespace varnello::render
