// Every file of every real disk image goes through the whole dispatch: all views rendered.
#include "support/corpus.h"

#include <gtest/gtest.h>

#include "render/basic_listing.h"
#include "render/basic_tables.h"
#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

// Opens each corpus image in a window of its own and selects its rows one by one, so that
// rendering runs as it would for a user, then checks the outcome for programs at a BASIC load
// address.
TEST(CorpusTest, EveryFileRendersAndBasicProgramsList) {
    const std::vector<std::string> images = test::CorpusImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    int files = 0;
    int basicPrograms = 0;
    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        test::ViewerHarness h;
        // A refused image ends the whole test here, so the images after it are not tried.
        ASSERT_NE(h.dialog.OpenImageFile(image), OpenResult::Refused);
        for (int row = 0; row < h.window.ListItemCount(); ++row) {
            SCOPED_TRACE(h.window.ListItemText(row, kColumnFileName));
            h.Select(row);
            ++files;
            // A row holds an index into the listing's entries; at() throws if that index is out of
            // range.
            const ListedEntry& entry =
                h.dialog.listing().entries.at(static_cast<size_t>(h.dialog.listRows()[row].entry));
            // An entry without a load address is tested as address 0.
            if (!entry.geos && render::IsBasicLoadAddress(entry.loadAddress.value_or(0))) {
                ++basicPrograms;
                EXPECT_NE(h.Page(), render::BasicFailurePage);
                EXPECT_NE(h.dialog.status(), "Ok");
            }
        }
    }
    // The totals run over all images and keep the loops from passing on too little: exactly 500
    // files still fails.
    EXPECT_GT(files, 500);
    EXPECT_GT(basicPrograms, 300);
}

}  // namespace
}  // namespace varnello::viewer
