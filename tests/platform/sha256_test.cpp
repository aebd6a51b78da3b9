// SHA-256 through Nettle, against the published test vectors.
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string_view>

namespace varnello::platform {
namespace {

TEST(Sha256, MatchesKnownVectors) {
    struct Case {
        std::string_view input;
        std::string_view hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto* data = reinterpret_cast<const uint8_t*>(c.input.data());
        EXPECT_EQ(HexDigest(Sha256({data, c.input.size()})), c.hex);
    }
}

}  // namespace
}  // namespace varnello::platform
