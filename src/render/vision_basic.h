// The listing of a Vision BASIC file: one table per bank with the file name and the four header
// texts, then the colour-coded program lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/styled_listing.h"

namespace varnello::render {

struct VisionListing {
    platform::StyledListing listing;  // ListingPage writes its page
    std::string status;               // the status line text: always "Vision BASIC program"
};

// `program` holds the file's bytes after its two-byte load address (empty when there are none);
// `fileName` is the name as listed, trailing blanks removed (UTF-8). Never fails: malformed bytes
// give a listing of whatever the walk reads.
VisionListing ListVisionBasicProgram(std::span<const uint8_t> program, std::string_view fileName);

}  // namespace varnello::render
