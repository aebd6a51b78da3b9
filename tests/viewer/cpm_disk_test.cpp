// A CP/M disk in the window: its CP/M files are the list's rows, with no track and sector, and a
// row's bytes are the file's records.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/corpus.h"
#include "support/viewer_fixture.h"
#include "viewer/dir_rows.h"
#include "viewer/listed_file.h"
#include "viewer/resource_ids.h"

namespace varnello::viewer {
namespace {

TEST(CpmDiskTest, WindowListsAndReadsTheCpmFiles) {
    const std::string image = (std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() /
                               "corpus-formats/libsidplayfp_VICE-testprogs__cpm3.d81")
                                  .string();
    if (!std::filesystem::exists(image))
        GTEST_SKIP() << "no corpus-formats folder";
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
    EXPECT_TRUE(h.window.messages().empty());
    EXPECT_EQ(h.window.ControlText(IDC_STATUS), "CP/M disk");
    ASSERT_EQ(h.window.ListItemCount(), 72);
    EXPECT_EQ(h.window.ListItemText(25, kColumnFileName), "READ.ME");
    EXPECT_EQ(h.window.ListItemText(25, kColumnType), "cpm");
    EXPECT_EQ(h.window.ListItemText(25, kColumnTrack), "");
    EXPECT_EQ(h.window.ListItemText(25, kColumnSector), "");

    const std::optional<ListedFileBytes> readMe = ReadListedFile(h.dialog, 25, h.window);
    ASSERT_TRUE(readMe);
    ASSERT_EQ(readMe->bytes.size(), 6u * 128);
    EXPECT_EQ(readMe->bytes.back(), 0x1A);
    EXPECT_FALSE(readMe->readError);
}

}  // namespace
}  // namespace varnello::viewer
