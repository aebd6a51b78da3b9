// GEOS files through varnello-cli: their info in dir --json, a document's text in view.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include "support/geos_disk.h"

namespace varnello::test {
namespace {

using namespace std::literals;

// A record file of class "Write Image V2.1" (GeosDisk's application made Application data)
// beside a plain sequential file.
std::string DocumentDisk() {
    GeosDisk geos(1);
    geos.Entry()[2 + 22] = 7;
    uint8_t* info = geos.disk.BlockAt(17, 1) + 2;
    const auto set = [info](int at, int size, std::string_view text) {
        std::fill_n(info + at, size, 0);
        std::copy(text.begin(), text.end(), info + at);
    };
    set(0x4B, 19, "Write Image V2.1");
    set(0x5F, 20, "A \"quoted\", author");
    set(0x9E, 96, "two\rlines");
    const std::string page = "\x11"s + std::string(26, '\0') + "Dear reader,\r\tbye\x0C";
    geos.disk.WriteChain({{17, 2}},
                         std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
    geos.SetIndex({17, 2, 0x00, 0x00});
    geos.disk.WriteChain({{17, 5}}, Bytes("HELLO"));
    geos.disk.SetEntry(1, 1, {.type = 0x81, .first = {17, 5}, .name = "PLAIN"});
    return geos.disk.Save("geos.d64");
}

TEST(GeosCliTest, DirJsonCarriesTheInfoOfGeosFilesOnly) {
    const std::vector<std::string> rows = Lines(RunCli({"dir", "--json", DocumentDisk()}).out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find(",\"geos\":\"Application data\",\"geos_class\":\"Write Image V2.1\","
                           "\"geos_author\":\"A \\\"quoted\\\", author\","
                           "\"geos_info\":\"two\\u000alines\",\"geos_type\":7,"
                           "\"geos_structure\":\"vlir\",\"geos_date\":\"1993-04-30T12:05\","
                           "\"offset\":"),
              std::string::npos)
        << rows[0];
    EXPECT_EQ(rows[1].find("geos_class"), std::string::npos);
    EXPECT_NE(rows[1].find(",\"geos\":null,\"offset\":"), std::string::npos);
}

TEST(GeosCliTest, ViewAsTextPrintsADocumentsPlainText) {
    const std::string image = DocumentDisk();
    const ProcessResult text = RunCli({"view", "--as", "text", image, "0"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "Dear reader,\r\n\tbye\r\n");
    // Any other file's text is its PETSCII view.
    EXPECT_EQ(RunCli({"view", "--as", "text", image, "1"}).out,
              RunCli({"view", "--as", "petscii", image, "1"}).out);
    EXPECT_NE(RunCli({"--help"}).out.find("text (a GeoWrite document's plain text"),
              std::string::npos);
}

}  // namespace
}  // namespace varnello::test
