// The picture view: chosen for a file of a picture format, drawn for any file on request, cleared
// by a message page, and saved as a PNG file of the file's own pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/png.h"
#include "support/corpus.h"
#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

using test::FileDisk;
using test::ViewerHarness;
using test::WithLoadAddress;

// A Koala Painter file: bitmap, screen, colour RAM and background after its load address. Every
// cell's pixels take colour bits 01 (the screen's high nibble: 7, yellow) on background 0.
std::vector<uint8_t> KoalaFile() {
    std::string body(10001, '\0');
    for (size_t i = 0; i < 8000; ++i)
        body[i] = 0x55;
    for (size_t i = 8000; i < 9000; ++i)
        body[i] = 0x70;
    return WithLoadAddress(0x6000, body);
}

struct PictureHarness : ViewerHarness {
    PictureHarness() {
        FileDisk disk;
        disk.AddFile(WithLoadAddress(0xC000, "\xff\x0f\xff"), {.name = "CODE"});
        // The picture's 40 blocks on tracks 19 to 21, its entry in the first slot's place.
        std::vector<test::Block> blocks;
        for (int i = 0; i < 40; ++i)
            blocks.push_back({19 + i / 19, i % 19});
        disk.disk.WriteChain(blocks, KoalaFile());
        disk.disk.SetEntry(1, 1, {.first = {19, 0}, .name = "\x81PIC A KOALA", .blocks = 40});
        files.folders.insert("/out");
        dialog.OpenImageFile(disk.disk.Save("pictures.d64"));
    }
};

TEST(PictureViewTest, PictureFormatsOpenInThePictureView) {
    PictureHarness h;
    h.Select(1);
    EXPECT_EQ(h.dialog.shownView(), ViewPicture);
    EXPECT_TRUE(h.window.IsVisible(IDC_PICTURE));
    EXPECT_TRUE(h.window.IsChecked(IDC_VIEW_PICTURE));
    EXPECT_FALSE(h.window.IsChecked(IDC_VIEW_BASIC));
    EXPECT_EQ(h.Text(IDC_STATUS), "Koala Painter");
    const platform::RgbPicture& picture = h.window.picture();
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_LT(picture.pixelAspect, 1.0);
    // Yellow (0xB8C76F) everywhere: a multicolour pixel 01 is drawn as two hires pixels.
    EXPECT_EQ(picture.rgb[0], 0xB8);
    EXPECT_EQ(picture.rgb[picture.rgb.size() - 1], 0x6F);
}

TEST(PictureViewTest, AnyFileCanBeLookedAtAsABitmapUntilAMessageClearsIt) {
    PictureHarness h;
    h.Select(0);
    EXPECT_EQ(h.dialog.shownView(), ViewAssembly);
    h.dialog.OnViewButton(IDC_VIEW_PICTURE);
    EXPECT_EQ(h.dialog.shownView(), ViewPicture);
    EXPECT_TRUE(h.window.IsVisible(IDC_PICTURE));
    EXPECT_FALSE(h.window.IsVisible(IDC_ASSEMBLY_TEXT));
    // Three bytes are the top three lines of the first cell: 0xFF white, 0x0F black on its left.
    const platform::RgbPicture& picture = h.window.picture();
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 8);
    EXPECT_EQ(picture.rgb[0], 0xFF);
    EXPECT_EQ(picture.rgb[320 * 3], 0x00);
    EXPECT_EQ(picture.rgb[2 * 320 * 3], 0xFF);

    h.dialog.OnFileClose();
    EXPECT_TRUE(h.window.picture().rgb.empty());
}

TEST(PictureViewTest, SaveViewAsWritesThePictureAsPngAtOnePixelAPixel) {
    PictureHarness h;
    h.Select(1);
    h.window.saveFileAnswers = {"/out/koala.png"};
    h.dialog.OnSaveViewAs();
    const platform::RgbPicture& picture = h.window.picture();
    EXPECT_EQ(h.files.files["/out/koala.png"],
              platform::EncodePng(picture.width, picture.height, picture.rgb,
                                  platform::kPicturePngLevel));
    ASSERT_EQ(h.window.saveFileDialogs().size(), 1u);
    EXPECT_EQ(h.window.saveFileDialogs()[0].filter,
              "PNG pictures (*.png)|*.png|All files (*.*)|*.*||");
    EXPECT_NE(h.window.saveFileDialogs()[0].defaultPath.find(".png"), std::string::npos);
}

// A PETSCII screen is drawn in the character set chosen, whether or not the list and the text
// views draw the machine's characters.
TEST(PictureViewTest, APetsciiScreenFollowsTheCharacterSet) {
    DialogOptions options;
    options.glyphs = [](char32_t code) {
        std::array<uint8_t, 16> rows{};
        rows.fill(static_cast<uint8_t>(code));  // a cell that tells which character it is
        return rows;
    };
    ViewerHarness h(true, options);
    FileDisk disk;
    // A screen of the letter A (screen code 1) at $0400: 1,000 codes in four blocks.
    std::vector<uint8_t> screen = {0x00, 0x04};
    screen.resize(2 + 1000, 0x01);
    std::vector<test::Block> chain;
    for (int i = 0; i < 4; ++i)
        chain.push_back({19, i});
    disk.disk.WriteChain(chain, screen);
    disk.disk.SetEntry(1, 0, {.first = {19, 0}, .name = "SCREEN", .blocks = 4});
    ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("screen.d64")), OpenResult::Opened);
    h.Select(0);
    ASSERT_EQ(h.dialog.shownView(), ViewPicture);
    // The first cell's top row: "A" (0x41) in the graphics set, "a" (0x61) in lower case.
    const auto firstRow = [&h] {
        const std::vector<uint8_t>& rgb = h.window.picture().rgb;
        return std::vector<uint8_t>(rgb.begin(), rgb.begin() + 8 * 3);
    };
    const std::vector<uint8_t> graphics = firstRow();
    h.dialog.OnCharacterSet(true);
    EXPECT_NE(firstRow(), graphics);
    h.dialog.OnCharacterSet(false);
    EXPECT_EQ(firstRow(), graphics);
}

// A GeoPaint document opens in the picture view as its 640 x 720 page; its info page is in the
// browser.
TEST(PictureViewTest, GeoPaintDocumentsOpenAsTheirPage) {
    const std::string image =
        std::string(VARNELLO_CORPUS_DIR) +
        "/NeoGameDevelopmentNetwork_area10_geos_apps_development__mp33r11be.d71";
    if (!std::filesystem::exists(image))
        GTEST_SKIP() << "no corpus image " << image;
    ViewerHarness h;
    h.Start();
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    h.Select(13);  // geosmp1-1999.pic
    EXPECT_EQ(h.dialog.shownView(), ViewPicture);
    EXPECT_EQ(h.Text(IDC_STATUS), "GeoPaint");
    EXPECT_EQ(h.window.picture().width, 640);
    EXPECT_EQ(h.window.picture().height, 720);
    EXPECT_NE(h.Page().find("Paint Image"), std::string::npos);
}

}  // namespace
}  // namespace varnello::viewer
