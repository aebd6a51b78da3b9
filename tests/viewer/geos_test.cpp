#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/directory.h"
#include "render/geos_info.h"
#include "render/geowrite.h"
#include "support/corpus.h"
#include "support/geos_disk.h"
#include "support/viewer_fixture.h"
#include "viewer/geos_file.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {
namespace {

using namespace std::literals;
using test::GeosDisk;
using test::ViewerHarness;

std::vector<uint8_t> Raw(std::string_view text) {
    return {text.begin(), text.end()};
}

// The GEOS application of GeosDisk with its info block's texts set.
class GeosViewTest : public ::testing::Test {
  protected:
    // A sequential file's data starts on 17/2; a record file's index block is 17/0.
    explicit GeosViewTest(uint8_t structure = 0)
        : geos_(structure, structure == 0 ? test::Block{17, 2} : test::Block{17, 0}) {}

    void SetText(int at, int size, std::string_view text) {
        uint8_t* info = geos_.disk.BlockAt(17, 1) + 2;
        std::fill_n(info + at, size, 0);
        std::copy(text.begin(), text.end(), info + at);
    }
    void SetGeosType(uint8_t type) { geos_.Entry()[2 + 22] = type; }
    void Open() {
        ASSERT_EQ(h_.dialog.OpenImageFile(geos_.disk.Save("geos.d64")), OpenResult::Opened);
    }

    GeosDisk geos_;
    ViewerHarness h_;
};

TEST_F(GeosViewTest, InfoPageShowsTheIconAndEscapedTexts) {
    geos_.disk.WriteChain({{17, 2}}, Raw("code"));
    geos_.SetBlocks(2);  // the info block and the data
    SetText(0x4B, 19, "Tool <b> & \"V1\"");
    SetText(0x5F, 20, "Someone");
    SetText(0x73, 20, "");
    SetText(0x9E, 96, "first\rsecond <i>");
    Open();
    const std::string status = h_.Text(IDC_STATUS);
    h_.Select(0);
    const std::string page = h_.Page();
    EXPECT_NE(page.find("<img src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
    for (const char* text : {"<td>Tool &lt;b&gt; &amp; \"V1\"</td>", "<td>Someone</td>",
                             "<td>first<br>second &lt;i&gt;</td>", "<td>Application</td>",
                             "<td>Sequential</td>", "<td>1993-04-30 12:05</td>"}) {
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(page.find("Parent application"), std::string::npos);  // none is set
    EXPECT_EQ(h_.dialog.viewMode(), ViewBasic);  // the browser, where the page is
    EXPECT_EQ(h_.dialog.shownView(), ViewBasic);
    EXPECT_EQ(h_.Text(IDC_PETSCII_TEXT), "GEOS File (Application). Unable to display.");
    EXPECT_EQ(h_.Text(IDC_STATUS), status);
}

class GeoWriteViewTest : public GeosViewTest {
  protected:
    GeoWriteViewTest() : GeosViewTest(1) {}
};

TEST_F(GeoWriteViewTest, DocumentsOpenAsTextInThePetsciiView) {
    SetGeosType(7);
    SetText(0x4B, 19, "Write Image V2.1");
    SetText(0x73, 20, "geoWrite    V2.1");
    const std::string page = "\x11"s + std::string(26, '\0') + "\x17\x09\x00\x40Hello GEOS\r"s +
                             "\x10\x28\x64\x00\x40\x0C"s;
    geos_.disk.WriteChain({{17, 2}}, Raw(page));
    geos_.disk.WriteChain({{17, 3}}, Raw("second"));
    geos_.SetIndex({17, 2, 17, 3, 0x00, 0x00});
    Open();
    h_.dialog.OnCommodoreChars();  // a document is ASCII whatever the setting
    h_.Select(0);
    EXPECT_EQ(h_.dialog.viewMode(), ViewPetscii);
    EXPECT_EQ(h_.Text(IDC_PETSCII_TEXT),
              "Hello GEOS\r\n[picture: record 64, 320x100]\r\n--- page 2 ---\r\nsecond\r\n");
    EXPECT_NE(h_.Page().find("<td>geoWrite    V2.1</td>"), std::string::npos);
    EXPECT_NE(h_.Page().find("<td>VLIR</td>"), std::string::npos);
    // The hex dump shows the records.
    EXPECT_NE(h_.Text(IDC_HEX_TEXT).find("0000: 11 00 00"), std::string::npos);
}

// GEOS text is ASCII: View > Commodore Characters neither draws it as graphics nor swaps its
// case, in the PETSCII view and the hex dump alike; other files' text is drawn.
TEST_F(GeoWriteViewTest, CommodoreCharactersLeaveGeosTextAscii) {
    SetGeosType(4);  // a System file: its records shown as text
    geos_.disk.WriteChain({{17, 2}}, Raw("Supporting"));
    geos_.SetIndex({17, 2, 0x00, 0x00});
    geos_.disk.WriteChain({{17, 5}}, Raw("Supporting"));
    geos_.disk.SetEntry(1, 1, {.type = 0x81, .first = {17, 5}, .name = "PLAIN"});
    Open();
    h_.Select(0);
    const std::string petscii = h_.Text(IDC_PETSCII_TEXT);
    const std::string hex = h_.Text(IDC_HEX_TEXT);
    EXPECT_EQ(petscii, "Supporting");
    h_.Select(1);
    const std::string plain = h_.Text(IDC_PETSCII_TEXT);
    for (const bool lowerUpper : {false, true}) {
        SCOPED_TRACE(lowerUpper);
        if (!h_.dialog.commodoreChars())
            h_.dialog.OnCommodoreChars();
        h_.dialog.OnCharacterSet(lowerUpper);
        h_.Select(0);
        EXPECT_EQ(h_.Text(IDC_PETSCII_TEXT), petscii);
        EXPECT_EQ(h_.Text(IDC_HEX_TEXT), hex);
        h_.Select(1);
        if (!lowerUpper) {
            EXPECT_NE(h_.Text(IDC_PETSCII_TEXT), plain);
        }
    }
}

TEST(GeosCorpusTest, RealDocumentsAndInfoBlocksRead) {
    const std::vector<std::string> images = test::CorpusImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    int documents = 0;
    int infos = 0;
    for (const std::string& path : images) {
        ViewerHarness h;
        if (h.dialog.OpenImageFile(path) != OpenResult::Opened)
            continue;
        const disk::Directory& dir = h.dialog.directory();
        for (size_t i = 0; i < dir.entries.size(); ++i) {
            if (!h.dialog.listing().entries[i].geos)
                continue;
            const std::optional<GeosFile> file = ReadGeosFile(h.dialog.image(), dir.entries[i]);
            if (!file)
                continue;
            const std::optional<render::GeosInfo> info =
                render::ReadGeosInfo(file->parts.entry, file->parts.info);
            ASSERT_TRUE(info);
            ++infos;
            EXPECT_EQ(info->icon.width, 24) << path << " " << i;
            if (!render::IsGeoWriteClass(info->className))
                continue;
            SCOPED_TRACE(path + " " + std::to_string(i));
            ++documents;
            const render::GeoWriteDocument document =
                render::DecodeGeoWrite(file->parts.recordList, info->className);
            EXPECT_TRUE(document.complete);
            EXPECT_FALSE(document.pages.empty());
            EXPECT_GT(render::GeoWritePlainText(document).size(), 100u);
        }
    }
    EXPECT_GE(documents, 8);
    EXPECT_GE(infos, 40);
}

TEST(GeosCorpusTest, DeskTopReadmeIconClassAndText) {
    const std::string path =
        std::string(VARNELLO_CORPUS_DIR) +
        "/NeoGameDevelopmentNetwork_area10_geos_apps_development__desktop21en.d64";
    ViewerHarness h;
    if (h.dialog.OpenImageFile(path) != OpenResult::Opened)
        GTEST_SKIP() << "no " << path;
    const std::optional<GeosFile> file =
        ReadGeosFile(h.dialog.image(), h.dialog.directory().entries.at(1));
    ASSERT_TRUE(file);
    const std::optional<render::GeosInfo> info =
        render::ReadGeosInfo(file->parts.entry, file->parts.info);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->className, "Write Image V2.0");
    EXPECT_EQ(info->author, "Markus Kanet");
    EXPECT_EQ(info->parent, "geoWrite    V2.2");
    EXPECT_EQ(info->description, "Some notes for DeskTop64 V2.1...");
    // The icon's frame: its top row and its left column are ink, 217 pixels of ink in all.
    ASSERT_EQ(info->icon.pixels.size(), 24u * 21u);
    EXPECT_EQ(std::count(info->icon.pixels.begin(), info->icon.pixels.begin() + 24, 0), 24);
    EXPECT_EQ(std::count(info->icon.pixels.begin(), info->icon.pixels.end(), 0), 217);
    h.Select(1);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT).substr(0, 46),
              "DeskTop 64 V2.1\r\n\r\nReassembled (w)2020-2023:\r\n");
}

}  // namespace
}  // namespace varnello::viewer
