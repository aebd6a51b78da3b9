#include "render/geos_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace varnello::render {
namespace {

// A directory entry's 30 bytes (no link) and an info block's 254 data bytes, filled with
// non-zero bytes so that a field read past its end shows.
struct GeosFixture {
    GeosFixture() : entry(30, 0x5A), info(254, 0x5A) {
        entry[21] = 1;  // records
        entry[22] = 7;  // Application data
        Date({88, 12, 24, 13, 5});
        info[0] = 3;
        info[1] = 21;
        info[2] = 0xBF;
        info[0x42] = 0x83;
        Word(0x45, 0x0400);
        Word(0x47, 0x1234);
        Word(0x49, 0xC000);
    }
    void Date(std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), entry.begin() + 23);
    }
    void Word(size_t at, int value) {
        info[at] = static_cast<uint8_t>(value & 0xFF);
        info[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    // Text into a field of `size` bytes, ended by a 0 when it is shorter.
    void Text(size_t at, size_t size, std::string_view text) {
        std::fill_n(info.begin() + static_cast<std::ptrdiff_t>(at), size, 0);
        std::copy(text.begin(), text.end(), info.begin() + static_cast<std::ptrdiff_t>(at));
    }
    std::vector<uint8_t> entry;
    std::vector<uint8_t> info;
};

TEST(GeosInfoTest, FieldsOfTheInfoBlockAndEntry) {
    GeosFixture f;
    f.Text(0x4B, 19, "Write Image V2.1");
    f.Text(0x5F, 20, "A <b>&amp; \x01\xC1");
    // A parent application that fills its field: the next field's bytes are not read.
    f.Text(0x73, 20, "geoWrite    V2.1abcd");
    f.Text(0x9E, 96, "line one\rline two");
    const std::optional<GeosInfo> info = ReadGeosInfo(f.entry, f.info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->className, "Write Image V2.1");
    EXPECT_EQ(info->author, "A <b>&amp; ??");  // ASCII as it is; other bytes as '?'
    EXPECT_EQ(info->parent, "geoWrite    V2.1abcd");
    EXPECT_EQ(info->description, "line one\nline two");
    EXPECT_EQ(info->fileType, 0x83);
    EXPECT_EQ(info->geosType, 7);
    EXPECT_TRUE(info->vlir);
    EXPECT_EQ(info->loadAddress, 0x0400);
    EXPECT_EQ(info->endAddress, 0x1234);
    EXPECT_EQ(info->startAddress, 0xC000);
    ASSERT_TRUE(info->date);
    EXPECT_EQ(GeosDateText(*info->date), "1988-12-24 13:05");

    // A class that fills its 19 bytes stops before the byte after it.
    f.Text(0x4B, 19, "0123456789012345678");
    f.info[0x5E] = 'X';
    EXPECT_EQ(ReadGeosInfo(f.entry, f.info)->className, "0123456789012345678");

    EXPECT_FALSE(ReadGeosInfo(std::span(f.entry).first(29), f.info));
    EXPECT_FALSE(ReadGeosInfo(f.entry, std::span(f.info).first(253)));
}

TEST(GeosInfoTest, IconIsDrawnFromItsBitmap) {
    GeosFixture f;
    // The picture the bitmap should give: ink (0) where (x + 2y) % 7 == 0 or on the border.
    std::vector<uint8_t> expected(24 * 21);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool ink = (x + 2 * y) % 7 == 0 || x == 0 || y == 20;
            expected[static_cast<size_t>(y * 24 + x)] = ink ? 0 : 1;
            if (ink)
                f.info[static_cast<size_t>(3 + y * 3 + x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
            else
                f.info[static_cast<size_t>(3 + y * 3 + x / 8)] &=
                    static_cast<uint8_t>(~(0x80 >> (x % 8)));
        }
    }
    const IndexedPicture icon = ReadGeosInfo(f.entry, f.info)->icon;
    EXPECT_EQ(icon.width, 24);
    EXPECT_EQ(icon.height, 21);
    EXPECT_EQ(icon.pixels, expected);
    EXPECT_TRUE(icon.complete);

    f.info[1] = 20;  // not the size of an icon: none
    EXPECT_EQ(ReadGeosInfo(f.entry, f.info)->icon.width, 0);
}

TEST(GeosInfoTest, DatesAndWhatIsNoDate) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;  // nullptr: no date
    } cases[] = {
        {{88, 12, 24, 13, 5}, "1988-12-24 13:05"},
        {{24, 1, 21, 20, 0}, "2024-01-21 20:00"},   // written since 2000
        {{124, 1, 21, 20, 0}, "2024-01-21 20:00"},  // counted from 1900
        {{80, 1, 1, 0, 0}, "1980-01-01 00:00"},
        {{88, 0, 24, 13, 5}, nullptr},
        {{88, 13, 24, 13, 5}, nullptr},
        {{88, 12, 0, 13, 5}, nullptr},
        {{88, 12, 32, 13, 5}, nullptr},
        {{88, 12, 24, 24, 5}, nullptr},
        {{88, 12, 24, 13, 60}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no date");
        GeosFixture f;
        f.Date(c.bytes);
        const std::optional<GeosDate> date = ReadGeosInfo(f.entry, f.info)->date;
        ASSERT_EQ(date.has_value(), c.text != nullptr);
        if (date) {
            EXPECT_EQ(GeosDateText(*date), c.text);
        }
    }
}

}  // namespace
}  // namespace varnello::render
