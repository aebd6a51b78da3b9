#include "render/text_views.h"

#include "platform/text.h"
#include "render/charset.h"

namespace varnello::render {

std::string ScreenCodeText(std::span<const uint8_t> data) {
    std::string out;
    out.reserve(data.size() * 2);
    for (const uint8_t byte : data) {
        if (byte == 0x1F) {
            out += "\r\n";
        } else {
            platform::AppendUtf8(out, ScreenCodeChar(byte));
        }
    }
    return out;
}

std::string PetsciiText(std::span<const uint8_t> data, bool swappedPetscii) {
    std::string out;
    out.reserve(data.size() * 2);
    for (const uint8_t byte : data) {
        if (byte == 0x09) {
            out += '\t';
        } else if (byte == 0x0D || byte == 0x8D) {
            out += "\r\n";
        } else {
            platform::AppendUtf8(out, PetsciiChar(byte, swappedPetscii));
        }
    }
    return out;
}

std::string ScreenCodeGlyphText(std::span<const uint8_t> data, CharacterSet set) {
    std::string out;
    out.reserve(data.size() * 4);
    GlyphWriter writer(out);
    for (const uint8_t byte : data) {
        if (byte == 0x1F) {
            writer.Close();
            out += "\r\n";
        } else {
            writer.Put(ScreenCodeGlyph(byte, set));
        }
    }
    writer.Close();
    return out;
}

std::string PetsciiGlyphText(std::span<const uint8_t> data, CharacterSet set) {
    std::string out;
    out.reserve(data.size() * 4);
    GlyphWriter writer(out);
    for (const uint8_t byte : data) {
        if (byte == 0x0D || byte == 0x8D) {
            writer.Close();
            out += "\r\n";
        } else {
            writer.Put(PetsciiGlyph(byte, set));
        }
    }
    writer.Close();
    return out;
}

}  // namespace varnello::render
