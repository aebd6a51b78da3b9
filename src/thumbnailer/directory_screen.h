// A directory as the machine lists it after LOAD"$",8 and LIST: a screen of character cells.
#pragma once

#include <vector>

#include "viewer/commodore_glyph.h"
#include "viewer/image_listing.h"

namespace varnello::thumbnailer {

using ScreenLine = std::vector<viewer::CharacterGlyph>;

// The machine's screen is 25 lines high; a longer listing shows its first screenful.
constexpr size_t kScreenLines = 25;

// The header line (reverse from its opening quote), one line per entry and "N BLOCKS FREE.",
// at most kScreenLines of them.
std::vector<ScreenLine> DirectoryScreen(const viewer::ImageListing& listing);

}  // namespace varnello::thumbnailer
