#include "render/hex_dump.h"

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

}  // namespace

std::string HexDumpText(std::span<const uint8_t> data, int start, bool swappedPetscii) {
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
        platform::AppendUtf8(petscii, PetsciiChar(byte, swappedPetscii));
        platform::AppendUtf8(screen, ScreenCodeChar(byte));
        if (++inLine == kBytesPerLine) {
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

}  // namespace varnello::render
