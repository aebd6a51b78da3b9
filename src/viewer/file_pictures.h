// The picture a file holds, for the picture view: each decoder of file contents tried in turn.
#pragma once

#include <optional>
#include <string>

#include "platform/rgb_picture.h"
#include "render/picture.h"

namespace varnello::viewer {

// The picture when the file is one of the picture formats read (by its load address, its length
// and the name hints of the formats); `lowerUpper` picks the character set of a PETSCII screen.
std::optional<render::IndexedPicture> RecognisedPicture(const render::PictureInput& file,
                                                        bool lowerUpper,
                                                        const render::GlyphSource& glyphs);

// The recognised picture, or else the file's bytes drawn as a hires bitmap: any file can be
// looked at as a picture.
render::IndexedPicture PictureOfAnyFile(const render::PictureInput& file, bool lowerUpper,
                                        const render::GlyphSource& glyphs);

// The glyphs a front end gave, or filled cells where it gave none.
render::GlyphSource GlyphsOrFilledCells(render::GlyphSource glyphs);

// The status line of a recognised picture: its format, and whether the file held all of it.
std::string PictureStatus(const render::IndexedPicture& picture);

// The picture in the machine's colours, its pixels shaped as a PAL screen's.
platform::RgbPicture RgbOf(const render::IndexedPicture& picture);

// The picture as a PNG file, one pixel a picture pixel.
std::string PicturePng(const render::IndexedPicture& picture);

}  // namespace varnello::viewer
