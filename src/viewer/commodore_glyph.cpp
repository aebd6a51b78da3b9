#include "viewer/commodore_glyph.h"

#include "render/commodore_chars.h"

namespace varnello::viewer {

CharacterGlyph PetsciiCharacter(uint8_t petscii, bool lowerUpper) {
    const render::CommodoreGlyph glyph = render::PetsciiGlyph(
        petscii, lowerUpper ? render::CharacterSet::LowerUpper : render::CharacterSet::Graphics);
    return {glyph.code, glyph.reverse};
}

}  // namespace varnello::viewer
