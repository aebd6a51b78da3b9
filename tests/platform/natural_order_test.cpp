// Natural order of names: numbers by value, everything else as before, a total order.
#include "platform/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varnello::platform {
namespace {

TEST(NaturalOrder, ComparesNumbersByValueAndTheRestByByte) {
    struct Case {
        const char* a;
        const char* b;
        LetterCase letters;
        bool less;  // NaturalLess(a, b); the reverse must be the opposite unless a == b
    };
    constexpr LetterCase kExact = LetterCase::Sensitive;
    constexpr LetterCase kFolded = LetterCase::Folded;
    const Case cases[] = {
        // Numbers by value, wherever they stand, however long.
        {"d2", "d10", kExact, true},
        {"d10", "d9", kExact, false},
        {"disk2side1", "disk2side10", kExact, true},
        {"7.d64", "12.d64", kExact, true},
        {"x99999999999999999999999", "x100000000000000000000000", kExact, true},
        // Leading zeros: the value decides; names equal by value go in byte order.
        {"d01", "d2", kExact, true},
        {"d01", "d1", kExact, true},
        {"d1", "d01", kExact, false},
        {"d0", "d00", kExact, true},
        // A number against anything else compares by its first digit's byte, as bytes do.
        {"a-b", "a1b", kExact, true},
        {"a1b", "a_b", kExact, true},
        {"a9", "a:", kExact, true},
        // A prefix comes first.
        {"d1", "d1a", kExact, true},
        {"d", "d0", kExact, true},
        {"", "a", kExact, true},
        // Without digits the order is byte order (upper case before lower case) ...
        {"Zeta", "alpha", kExact, true},
        {"abc", "abd", kExact, true},
        {"caf\xc3\xa9", "cafe", kExact, false},
        // ... or, folded, the order of the lower-case names, ties in byte order.
        {"alpha", "Zeta", kFolded, true},
        {"Sub", "a", kFolded, false},
        {"File", "file", kFolded, true},
        {"file", "File", kFolded, false},
        {"D10", "d9", kFolded, false},
        {"a_b", "A[b", kFolded, false},  // '[' stays a bracket, before '_'
        // Equal names are not less.
        {"d10", "d10", kExact, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(NaturalLess(c.a, c.b, c.letters), c.less);
        if (std::string_view(c.a) != c.b) {
            EXPECT_EQ(NaturalLess(c.b, c.a, c.letters), !c.less);
        }
    }
}

// A sort gives one order whatever the order it starts from: the comparison is a strict total
// order over names that mix numbers, zeros, case and other bytes.
TEST(NaturalOrder, SortsToOneOrderFromAnyStart) {
    const std::vector<std::string> expected = {
        "",   "-",    "0",   "00", "000", "01",  "1",    "2",   "10",   "A",   "A1",
        "A2", "A10",  "B",   "_",  "a",   "a01", "a1",   "a1b", "a2",   "a10", "b",
        "d1", "d1/x", "d1x", "d2", "d9",  "d10", "d10a", "d11", "d100", "~",
    };
    std::vector<std::string> names = expected;
    const auto less = [](const std::string& a, const std::string& b) { return NaturalLess(a, b); };
    for (int round = 0; round < 20; ++round) {
        std::reverse(names.begin(), names.end());
        std::rotate(names.begin(), names.begin() + round % names.size(), names.end());
        std::sort(names.begin(), names.end(), less);
        ASSERT_EQ(names, expected);
    }
    // Folded, upper and lower case interleave by name; an exact tie puts upper case first, and
    // '_' stays before the letters as it is before lower case.
    const std::vector<std::string> folded = {"_", "a", "A1", "a1", "a2", "A10", "b", "B2"};
    names = {"_", "B2", "b", "A10", "a2", "a1", "A1", "a"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return NaturalLess(a, b, LetterCase::Folded);
    });
    EXPECT_EQ(names, folded);
}

}  // namespace
}  // namespace varnello::platform
