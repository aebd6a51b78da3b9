#include "support/png_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace varnello::test {

namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

}  // namespace

void ExpectPng(const std::string& png, uint32_t* widthOut, uint32_t* heightOut,
               std::vector<uint8_t>* rgbOut) {
    ASSERT_GE(png.size(), 8u);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    uint32_t width = 0;
    uint32_t height = 0;
    std::string idat;
    std::vector<std::string> types;
    for (size_t at = 8; at < png.size();) {
        const uint32_t length = BigEndian(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const auto* crcBytes = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        EXPECT_EQ(BigEndian(png, at + 8 + length), crc32(0, crcBytes, 4 + length)) << type;
        types.push_back(type);
        if (type == "IHDR") {
            ASSERT_EQ(length, 13u);
            width = BigEndian(data, 0);
            height = BigEndian(data, 4);
            EXPECT_EQ(data.substr(8), std::string("\x08\x02\0\0\0", 5));
        } else if (type == "IDAT") {
            idat += data;
        }
        at += 12 + length;
    }
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    if (widthOut)
        *widthOut = width;
    if (heightOut)
        *heightOut = height;
    ASSERT_GT(width, 0u);
    ASSERT_GT(height, 0u);
    const size_t expected = height * (1 + 3 * static_cast<size_t>(width));
    std::vector<uint8_t> raw(expected + 1);
    uLongf rawSize = raw.size();
    ASSERT_EQ(
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
        Z_OK);
    ASSERT_EQ(rawSize, expected);
    if (!rgbOut)
        return;
    // Unfiltered rows only, as EncodePng writes them.
    const size_t rowBytes = 3 * static_cast<size_t>(width);
    rgbOut->clear();
    for (size_t row = 0; row < height; ++row) {
        const uint8_t* line = raw.data() + row * (rowBytes + 1);
        ASSERT_EQ(line[0], 0) << "row " << row << " is filtered";
        rgbOut->insert(rgbOut->end(), line + 1, line + 1 + rowBytes);
    }
}

}  // namespace varnello::test
