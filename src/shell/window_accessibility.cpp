// Names for screen readers of the controls whose captions do not say what they are: boxes
// whose caption is a label beside them, and the views, which have none.
#include <QLineEdit>
#include <QTableWidget>
#include <QTextBrowser>

#include "shell/collection_pane.h"
#include "shell/explorer.h"
#include "shell/line_view.h"
#include "shell/main_window.h"

namespace varnello::shell {

using namespace viewer;

namespace {

struct ViewName {
    int id;
    const char* name;
};

constexpr ViewName kTextViewNames[] = {
    {IDC_ASSEMBLY_TEXT, "Disassembly"},
    {IDC_HEX_TEXT, "Hex dump"},
    {IDC_PETSCII_TEXT, "PETSCII text"},
    {IDC_SCRCODE_TEXT, "Screen codes"},
};

}  // namespace

void MainWindow::NameForAssistiveTools() {
    startAddress_->setAccessibleName("Start address");
    search_->setAccessibleName("Search");
    list_->setAccessibleName("Files");
    pane_->setAccessibleName("Collection");
    explorer_->setAccessibleName("BASIC view");
    explorer_->browser()->setAccessibleName("BASIC view");
    explorer_->listingView()->setAccessibleName("BASIC view");
    for (const ViewName& view : kTextViewNames) {
        textViews_.at(view.id)->setAccessibleName(view.name);
    }
}

}  // namespace varnello::shell
