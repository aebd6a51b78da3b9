// Restarting the disassembly at an address typed into the start-address box.
#include "viewer/start_address.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

using test::Bytes;
using test::FileDisk;
using test::ViewerHarness;
using test::WithLoadAddress;

TEST(StartAddressTest, ParsesDecimalAndDollarHexadecimal) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"49152", 49152},
        {"$C000", 0xC000},
        {"$c000", 0xC000},
        {"$$c010", 0xC010},
        {"$c0zz", 0xC0},
        {"$", 0},
        {"", 0},
        {"-5", -5},
        {"+12x", 12},
        {"x12", 0},
        {"$ -0x10", -16},
        {"$0x1f", 0x1F},
        {"C000", std::nullopt},
        {"4915a", std::nullopt},
        {"49160abc", std::nullopt},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"$ffffffffff", INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStartAddress(c.text), c.value) << c.text;
    }
}

// A program at C000 with 100 data bytes (C000 to C063), and a second file at 1000.
class StartAddressEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        FileDisk disk;
        std::string code(100, '\xea');
        code[99] = '\x60';
        disk.AddFile(WithLoadAddress(0xC000, code), {.name = "CODE"});
        disk.AddFile(WithLoadAddress(0x1000, "\x60"), {.name = "OTHER"});
        ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("code.d64")), OpenResult::Opened);
        h.Select(0);
    }

    // Types `text` into the box and presses Enter.
    bool Enter(const std::string& text) {
        h.window.SetControlText(IDC_START_ADDRESS, text);
        return h.dialog.OnStartAddressEnter();
    }

    std::string FirstLine() {
        const std::string text = h.Text(IDC_ASSEMBLY_TEXT);
        return text.substr(0, text.find("\r\n"));
    }

    ViewerHarness h;
};

TEST_F(StartAddressEntry, AcceptedAddressesRestartTheDisassembly) {
    const struct {
        const char* text;
        const char* firstLine;
    } cases[] = {
        {"$C000", "c000: ea        nop"}, {"$c000", "c000: ea        nop"},
        {"49152", "c000: ea        nop"}, {"$$c010", "c010: ea        nop"},
        {"$c063", "c063: 60        rts"}, {"49251", "c063: 60        rts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(Enter(c.text));
        EXPECT_EQ(FirstLine(), c.firstLine);
        EXPECT_EQ(h.Text(IDC_START_ADDRESS), c.text);  // the box keeps what was typed
        EXPECT_TRUE(h.window.messages().empty());
    }
    EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), "c063: 60        rts\r\n");
}

TEST_F(StartAddressEntry, RefusedEntries) {
    const std::string hint = "Precede hexadecimal numbers with a \"$\"\n\nFor example: $C000";
    const std::string range = "Address is out of range of the file.";
    const struct {
        const char* text;
        const std::string& message;
        const char* boxAfter;
    } cases[] = {
        {"C000", hint, "C000"},    {"4915a", hint, "4915a"},  {"49160abc", hint, "49160abc"},
        {"$C064", range, "49152"}, {"49252", range, "49152"}, {"0", range, "49152"},
        {"", range, "49152"},      {"$", range, "49152"},     {"-49152", range, "49152"},
        {"$c0zz", range, "49152"},
    };
    const std::string listing = h.Text(IDC_ASSEMBLY_TEXT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t before = h.window.messages().size();
        EXPECT_FALSE(Enter(c.text));
        ASSERT_EQ(h.window.messages().size(), before + 1);
        EXPECT_EQ(h.window.messages().back().text, c.message);
        EXPECT_EQ(h.window.messages().back().kind, platform::MessageBoxKind::OkError);
        EXPECT_EQ(h.Text(IDC_START_ADDRESS), c.boxAfter);
        EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), listing);
    }
}

TEST_F(StartAddressEntry, OnlyTheDisassemblyIsRenderedAgain) {
    h.Text(IDC_HEX_TEXT);  // read once, so rendered
    h.window.SetControlText(IDC_HEX_TEXT, "untouched");
    h.dialog.OnViewButton(IDC_VIEW_PETSCII);
    EXPECT_TRUE(Enter("$c010"));
    EXPECT_EQ(h.Text(IDC_HEX_TEXT), "untouched");
    EXPECT_EQ(h.dialog.shownView(), ViewPetscii);
    // The next selection disassembles from the first byte again.
    h.Select(1);
    EXPECT_EQ(FirstLine(), "1000: 60        rts");
    h.Select(0);
    EXPECT_EQ(FirstLine(), "c000: ea        nop");
    // Enter with the box untouched redraws the same listing.
    const std::string listing = h.Text(IDC_ASSEMBLY_TEXT);
    EXPECT_TRUE(h.dialog.OnStartAddressEnter());
    EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), listing);
}

TEST(StartAddressWithoutLoadAddress, ZeroRendersEveryViewAgain) {
    ViewerHarness h;
    FileDisk disk;
    disk.AddFile(Bytes("ABC"), {.type = 0x81, .name = "TEXT"});
    ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("seq.d64")), OpenResult::Opened);
    h.Select(0);
    h.dialog.OnViewButton(IDC_VIEW_HEX);
    h.window.SetControlText(IDC_PETSCII_TEXT, "stale");
    h.window.SetControlText(IDC_START_ADDRESS, "0");
    EXPECT_TRUE(h.dialog.OnStartAddressEnter());
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "abc");
    EXPECT_EQ(h.dialog.shownView(), ViewPetscii);  // chosen again, as by a new selection
}

}  // namespace
}  // namespace varnello::viewer
