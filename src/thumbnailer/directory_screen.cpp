#include "thumbnailer/directory_screen.h"

#include <algorithm>
#include <string>

namespace varnello::thumbnailer {

namespace {

constexpr uint8_t kShiftedSpace = 0xA0;  // pads names on disk

// Plain text of the listing ("BLOCKS FREE.", digits, quotes): ASCII upper case and PETSCII
// agree on these bytes.
void PutText(ScreenLine& line, const std::string& text, bool reverse = false) {
    for (const char c : text) {
        viewer::CharacterGlyph glyph = viewer::PetsciiCharacter(static_cast<uint8_t>(c), false);
        glyph.reverse = glyph.reverse != reverse;
        line.push_back(glyph);
    }
}

void PutBytes(ScreenLine& line, const std::vector<uint8_t>& bytes, bool reverse = false) {
    for (const uint8_t byte : bytes) {
        viewer::CharacterGlyph glyph = viewer::PetsciiCharacter(byte, false);
        glyph.reverse = glyph.reverse != reverse;
        line.push_back(glyph);
    }
}

// The ID and DOS type come as UTF-8 of their bytes taken as Latin-1; the screen wants the bytes.
std::vector<uint8_t> Latin1Bytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            bytes.push_back(static_cast<uint8_t>((byte & 0x1F) << 6 | (text[i + 1] & 0x3F)));
            ++i;
        } else {
            bytes.push_back(byte);
        }
    }
    return bytes;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

ScreenLine HeaderLine(const viewer::ImageListing& listing) {
    ScreenLine line;
    PutText(line, "0 ");
    std::vector<uint8_t> name = listing.rawDiskName;
    name.resize(16, kShiftedSpace);
    PutText(line, "\"", true);
    PutBytes(line, name, true);
    PutText(line, "\" ", true);
    std::vector<uint8_t> id = Latin1Bytes(listing.diskId);
    id.resize(2, ' ');
    PutBytes(line, id, true);
    PutText(line, " ", true);
    std::vector<uint8_t> dos = Latin1Bytes(listing.dosType);
    dos.resize(2, ' ');
    PutBytes(line, dos, true);
    return line;
}

// `13   "NAME"            PRG`: the quote stands in column 5 up to 9999 blocks, the closing
// quote right after the name, the rest of the 16 places blank, then `*` for a file left open,
// the type, and `<` for a locked one.
ScreenLine EntryLine(const viewer::ListedEntry& entry) {
    ScreenLine line;
    const std::string blocks = std::to_string(entry.blocks);
    PutText(line, blocks + std::string(blocks.size() < 4 ? 5 - blocks.size() : 1, ' ') + "\"");
    const auto end = std::find(entry.rawName.begin(), entry.rawName.end(), kShiftedSpace);
    PutBytes(line, std::vector<uint8_t>(entry.rawName.begin(), end));
    PutText(line, "\"" + std::string(static_cast<size_t>(entry.rawName.end() - end), ' '));
    PutText(line, entry.closed ? " " : "*");
    PutText(line, entry.type ? Upper(*entry.type) : "???");
    PutText(line, entry.locked ? "<" : " ");
    return line;
}

}  // namespace

std::vector<ScreenLine> DirectoryScreen(const viewer::ImageListing& listing) {
    std::vector<ScreenLine> lines{HeaderLine(listing)};
    for (const viewer::ListedEntry& entry : listing.entries) {
        if (lines.size() == kScreenLines)
            return lines;
        lines.push_back(EntryLine(entry));
    }
    if (lines.size() < kScreenLines) {
        ScreenLine free;
        PutText(free, std::to_string(listing.blocksFree) + " BLOCKS FREE.");
        lines.push_back(free);
    }
    return lines;
}

}  // namespace varnello::thumbnailer
