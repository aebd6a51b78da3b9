#include "render/hex_dump.h"

#include <optional>

#include "platform/reverse_text.h"
#include "platform/text.h"
#include "render/charset.h"
#include "render/hex_format.h"

namespace varnello::render {

namespace {

constexpr size_t kBytesPerLine = 8;
constexpr size_t kLineLength = 53;  // offset 6, bytes 24, "| ", 8, " | ", 8, "\r\n"

// "%04x: "
void AppendOffset(std::string& out, int offset) {
    char text[12];
    char* end = PutHexAddress(text, offset);
    *end++ = ':';
    *end++ = ' ';
    out.append(text, end);
}

// The dump with the two text columns written by `petsciiColumn(out, byte)` and
// `screenColumn(out, byte)`, each of which appends one character and is told the end of a
// column by a call with no byte.
template <typename PetsciiColumn, typename ScreenColumn>
std::string Dump(std::span<const uint8_t> data, int start, PetsciiColumn petsciiColumn,
                 ScreenColumn screenColumn) {
    std::string out;
    // Each character of the two columns takes at most three bytes of UTF-8.
    out.reserve(120 + (data.size() / kBytesPerLine + 1) * (kLineLength + size_t{2} * 8 * 2));
    out += "Offset Bytes                  | PETSCII  | ScrCode\r\n";
    out += "------------------------------+----------+---------\r\n";
    AppendOffset(out, start);

    std::string petscii;
    std::string screen;
    size_t inLine = 0;  // characters now in each column
    for (size_t i = 0; i < data.size(); ++i) {
        const uint8_t byte = data[i];
        char hex[3];
        *PutHexByte(hex, byte) = ' ';
        out.append(hex, 3);
        petsciiColumn(petscii, byte);
        screenColumn(screen, byte);
        if (++inLine == kBytesPerLine) {
            petsciiColumn(petscii, std::nullopt);
            screenColumn(screen, std::nullopt);
            out += "| ";
            out += petscii;
            out += " | ";
            out += screen;
            out += "\r\n";
            AppendOffset(out, start + static_cast<int>(i + 1));
            petscii.clear();
            screen.clear();
            inLine = 0;
        }
    }
    if (inLine != 0) {
        petsciiColumn(petscii, std::nullopt);
        screenColumn(screen, std::nullopt);
        // Pad the missing byte groups and the PETSCII column (by characters, not UTF-8 bytes).
        out.append((kBytesPerLine - inLine) * 3, ' ');
        out += "| ";
        out += petscii;
        out.append(kBytesPerLine - inLine, ' ');
        out += " | ";
        out += screen;
    }
    return out;
}

}  // namespace

std::string HexDumpText(std::span<const uint8_t> data, int start, bool swappedPetscii) {
    return Dump(
        data, start,
        [swappedPetscii](std::string& out, std::optional<uint8_t> byte) {
            if (byte)
                platform::AppendUtf8(out, PetsciiChar(*byte, swappedPetscii));
        },
        [](std::string& out, std::optional<uint8_t> byte) {
            if (byte)
                platform::AppendUtf8(out, ScreenCodeChar(*byte));
        });
}

std::string HexDumpGlyphText(std::span<const uint8_t> data, int start, CharacterSet set) {
    // A column is written afresh for each line, so a reverse run ends with its column.
    const auto column = [set](bool screenCodes) {
        return [set, screenCodes, reverse = false](std::string& out,
                                                   std::optional<uint8_t> byte) mutable {
            const CommodoreGlyph glyph =
                !byte ? CommodoreGlyph{}
                      : (screenCodes ? ScreenCodeGlyph(*byte, set) : PetsciiGlyph(*byte, set));
            if (glyph.reverse != reverse) {
                out += glyph.reverse ? platform::kReverseOn : platform::kReverseOff;
                reverse = glyph.reverse;
            }
            if (byte)
                platform::AppendUtf8(out, glyph.code);
        };
    };
    return Dump(data, start, column(false), column(true));
}

}  // namespace varnello::render
