// The picture documents of GEOS: GeoPaint pages, Photo Scraps (the clipboard's pictures) and
// Photo Albums (records of Photo Scraps). Each card of 8x8 pixels has an ink colour (set bits)
// and a paper colour; where a file keeps no colours its cards are black on white.
#pragma once

#include <cstdint>
#include <span>

#include "render/picture.h"

namespace varnello::render {

// A GeoPaint page, 640x720, from its records: record i is the page's i-th strip of two card
// rows (16 lines), an empty span a blank strip; records past the 45th are not drawn. A record
// unpacks to 1280 bitmap bytes (each card row's 80 cards, eight bytes a card), 8 spare bytes,
// then 160 colour bytes (ink in the high nibble, paper in the low). A record whose bitmap is
// cut short draws what it holds and sets `complete = false`; one that ends after its bitmap
// draws the cards it has no colours for black on white.
IndexedPicture DecodeGeoPaint(std::span<const std::span<const uint8_t>> records);

// A Photo Scrap: its width in cards (1 byte), its height in lines (2 bytes, low first), then
// its bitmap line by line and, when the scrap has them, one colour byte a card, card row after
// card row, all in one compacted stream. A scrap taller than kMaxScrapLines is drawn to that
// height and counts as incomplete, like one whose bytes end early.
IndexedPicture DecodePhotoScrap(std::span<const uint8_t> scrap);
constexpr int kMaxScrapLines = 2048;

// A Photo Album: each record a Photo Scrap; newer albums add a last record of the scraps'
// names, which is recognised by holding only text and is not drawn. The scraps are drawn one
// under the other in record order, left-aligned, with kAlbumGap lines between them; what no
// scrap covers is light grey. Only the first scraps that fit in kMaxAlbumPixels are drawn: an
// album with more is drawn that far and counts as incomplete, as it does when a scrap is.
IndexedPicture DecodePhotoAlbum(std::span<const std::span<const uint8_t>> records);
constexpr int kAlbumGap = 8;
constexpr int kMaxAlbumPixels = 1 << 23;

}  // namespace varnello::render
