#include "platform/glyph_font.h"

#include <ft2build.h>

#include <cstdlib>
#include FT_FREETYPE_H

namespace varnello::platform {

const char* const kDefaultUnifontFolder = VARNELLO_UNIFONT_DIR;

std::string UnifontFolder() {
    const char* folder = std::getenv("VARNELLO_UNIFONT_DIR");
    return folder && *folder ? folder : kDefaultUnifontFolder;
}

struct GlyphFont::Face {
    FT_Face face = nullptr;
    int baseline = 0;  // pixels from the top of the cell
};

GlyphFont::GlyphFont()
    : GlyphFont(UnifontFolder() + "/unifont.otf", UnifontFolder() + "/unifont_upper.otf") {}

GlyphFont::GlyphFont(std::string basic, std::string upper)
    : paths_{std::move(basic), std::move(upper)} {}

GlyphFont::~GlyphFont() {
    for (auto& face : faces_) {
        if (face)
            FT_Done_Face(face->face);
    }
    if (library_)
        FT_Done_FreeType(static_cast<FT_Library>(library_));
}

GlyphFont::Face* GlyphFont::FaceFor(int which) {
    const auto index = static_cast<size_t>(which);
    if (!tried_[index]) {
        tried_[index] = true;
        if (!libraryTried_) {
            libraryTried_ = true;
            FT_Library library = nullptr;
            if (FT_Init_FreeType(&library) == 0)
                library_ = library;
        }
        FT_Face face = nullptr;
        if (library_ &&
            FT_New_Face(static_cast<FT_Library>(library_), paths_[index].c_str(), 0, &face) == 0) {
            if (FT_Set_Pixel_Sizes(face, 0, kGlyphHeight) == 0) {
                faces_[index] = std::make_unique<Face>();
                faces_[index]->face = face;
                faces_[index]->baseline = static_cast<int>(face->size->metrics.ascender >> 6);
            } else {
                FT_Done_Face(face);
            }
        }
    }
    return faces_[index].get();
}

bool GlyphFont::Render(Face& face, char32_t code, GlyphCell& cell) {
    if (FT_Get_Char_Index(face.face, code) == 0 ||
        FT_Load_Char(face.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Unifont's wide glyphs are 16 pixels wide: two columns make one.
    const int step = (slot->advance.x >> 6) > kGlyphWidth ? 2 : 1;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = face.baseline - slot->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= kGlyphHeight)
            continue;
        const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? (bits[column / 8] >> (7 - column % 8) & 1) != 0
                                 : bits[column] >= 128;
            const int x = (slot->bitmap_left + static_cast<int>(column)) / step;
            if (ink && x >= 0 && x < kGlyphWidth)
                cell.set(static_cast<size_t>(y) * kGlyphWidth + static_cast<size_t>(x));
        }
    }
    return true;
}

const GlyphCell& GlyphFont::Glyph(char32_t code) {
    const auto found = cells_.find(code);
    if (found != cells_.end())
        return found->second;
    GlyphCell& cell = cells_[code];
    if (code == U' ')
        return cell;
    // Characters above the Basic Multilingual Plane are in the upper font only.
    const int first = code > 0xFFFF ? 1 : 0;
    for (int which = first; which < 2; ++which) {
        Face* face = FaceFor(which);
        if (face && Render(*face, code, cell))
            return cell;
    }
    cell.set();
    return cell;
}

GlyphCellRows GlyphFont::Rows(char32_t code) {
    const GlyphCell& cell = Glyph(code);
    GlyphCellRows rows{};
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < kGlyphWidth; ++x) {
            if (cell[y * kGlyphWidth + x])
                rows[y] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    return rows;
}

}  // namespace varnello::platform
