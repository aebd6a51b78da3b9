// Every file of every real disk image goes through the whole dispatch: all views rendered.
#include "support/corpus.h"

#include <gtest/gtest.h>

#include "render/basic_tables.h"
#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

bool IsBasicAddress(int address) {
    for (int basic : {0x0401, 0x0801, 0x1001, 0x1201, 0x1C01, 0x2001, 0x4001}) {
        if (address == basic)
            return true;
    }
    return false;
}

TEST(CorpusTest, EveryFileRendersAndBasicProgramsList) {
    const std::vector<std::string> images = test::CorpusImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    int files = 0;
    int basicPrograms = 0;
    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        test::ViewerHarness h;
        ASSERT_NE(h.dialog.OpenImageFile(image), OpenResult::Refused);
        for (int row = 0; row < h.window.ListItemCount(); ++row) {
            SCOPED_TRACE(h.window.ListItemText(row, kColumnFileName));
            h.Select(row);
            ++files;
            const EntryValues entry = ReadEntryValues(h.dialog.sortRows()[row]);
            if (entry.geos.empty() && IsBasicAddress(entry.loadAddress)) {
                ++basicPrograms;
                EXPECT_NE(h.Page(), render::BasicFailurePage);
                EXPECT_NE(h.dialog.status(), "Ok");
            }
        }
    }
    EXPECT_GT(files, 500);
    EXPECT_GT(basicPrograms, 300);
}

}  // namespace
}  // namespace varnello::viewer
