#include "platform/text_find.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varnello::platform {

namespace {

// The small letter of a capital whose small letter also takes two bytes in UTF-8.
char32_t SmallLetter(char32_t c) {
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) ||     // Latin-1, without the multiplication sign
        (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||  // Greek, without the unused U+03A2
        (c >= 0x410 && c <= 0x42F))                  // Cyrillic А to Я
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)  // Ѐ to Џ
        return c + 0x50;
    return c;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The number of UTF-16 code units of the UTF-8 bytes [from, to).
size_t Utf16Units(const unsigned char* from, const unsigned char* to) {
    size_t units = 0;
    // Runs of ASCII eight bytes at a time: most of a listing is ASCII.
    while (to - from >= 8) {
        uint64_t word;
        std::memcpy(&word, from, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
        units += 8;
        from += 8;
    }
    for (; from < to; ++from) {
        if (!IsContinuation(*from))
            units += *from >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    const size_t n = folded.size();
    for (size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte < 0x80) {
            if (byte >= 'A' && byte <= 'Z')
                folded[i] = static_cast<char>(byte + ('a' - 'A'));
            continue;
        }
        // Capitals that fold are all two-byte characters with a lead byte below 0xD1.
        if (byte < 0xC3 || byte > 0xD0 || i + 1 >= n ||
            !IsContinuation(static_cast<unsigned char>(folded[i + 1])))
            continue;
        const char32_t c = (char32_t(byte & 0x1F) << 6) | (folded[i + 1] & 0x3F);
        const char32_t small = SmallLetter(c);
        folded[i] = static_cast<char>(0xC0 | (small >> 6));
        folded[i + 1] = static_cast<char>(0x80 | (small & 0x3F));
        ++i;
    }
    return folded;
}

std::vector<TextMatch> FindAll(std::string_view text, std::string_view needle, bool caseSensitive) {
    std::vector<TextMatch> matches;
    if (needle.empty() || needle.size() > text.size())
        return matches;
    std::string foldedText;
    std::string foldedNeedle;
    if (!caseSensitive) {
        foldedText = FoldCase(text);
        foldedNeedle = FoldCase(needle);
        text = foldedText;
        needle = foldedNeedle;
    }
    for (size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        matches.push_back({at, needle.size()});
    }
    return matches;
}

void ToUtf16Offsets(std::string_view text, std::vector<TextMatch>& matches) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t byteAt = 0;
    size_t unitAt = 0;
    for (TextMatch& match : matches) {
        match.offset = std::min(match.offset, text.size());
        match.length = std::min(match.length, text.size() - match.offset);
        unitAt += Utf16Units(bytes + byteAt, bytes + match.offset);
        const size_t length = Utf16Units(bytes + match.offset, bytes + match.offset + match.length);
        byteAt = match.offset;
        match.offset = unitAt;
        match.length = length;
    }
}

}  // namespace varnello::platform
