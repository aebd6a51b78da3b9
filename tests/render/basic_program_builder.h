// Builds tokenised BASIC programs as they lie in memory, for the listing tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/basic_listing.h"
#include "render/basic_tables.h"
#include "render/listing_page.h"

namespace varnello::render::test {

struct BasicLine {
    uint16_t number;
    std::vector<uint8_t> content;  // without the terminating 0
};

// The program bytes (no load address) of `lines` placed at `base`, with correct links and the
// closing zero link.
inline std::vector<uint8_t> BuildProgram(uint16_t base, const std::vector<BasicLine>& lines) {
    std::vector<uint8_t> bytes;
    for (const auto& line : lines) {
        const size_t next = base + bytes.size() + 4 + line.content.size() + 1;
        bytes.push_back(static_cast<uint8_t>(next));
        bytes.push_back(static_cast<uint8_t>(next >> 8));
        bytes.push_back(static_cast<uint8_t>(line.number));
        bytes.push_back(static_cast<uint8_t>(line.number >> 8));
        bytes.insert(bytes.end(), line.content.begin(), line.content.end());
        bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Bytes from text: each character stands for its own byte value.
inline std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The lines of a successful listing, between the page head and the page end.
inline std::string Body(const BasicListing& listing) {
    const std::string head = std::string(BasicPageHead) + "<p>";
    const std::string tail = "</p></body></html>";
    const std::string page = ListingPage(listing.listing);
    if (listing.failed || !page.starts_with(head) || !page.ends_with(tail)) {
        return "<not a listing page>";
    }
    return page.substr(head.size(), page.size() - head.size() - tail.size());
}

// The listing of one line numbered 10 holding `content`.
inline std::string ListOneLine(uint16_t base, const std::vector<uint8_t>& content,
                               bool epyxMode = false) {
    const auto program = BuildProgram(base, {{10, content}});
    return Body(ListBasicProgram(program, epyxMode));
}

inline std::string Blue(std::string_view text) {
    return "<font color=\"blue\">" + std::string(text) + "</font>";
}
inline std::string Red(std::string_view text) {
    return "<font color=\"red\">" + std::string(text) + "</font>";
}

}  // namespace varnello::render::test
