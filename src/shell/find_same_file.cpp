// The list's context menu, and Find This File in the Collection: the images of the open
// collection that hold a file with the same bytes as the selected row's.
#include <QCursor>
#include <QMenu>
#include <QTableWidget>

#include "platform/reverse_text.h"
#include "shell/collection_pane.h"
#include "shell/main_window.h"
#include "viewer/same_file_search.h"

namespace varnello::shell {

void MainWindow::ShowFileListMenu() {
    // The right button opens Rename File, unless a collection is open: then a menu offers it
    // beside finding the row's file in the collection.
    if (!pane_->HasCollection() || list_->rowCount() == 0) {
        dialog_->OnFileListRightClick();
        return;
    }
    QAction*& find = actions_[viewer::ID_FIND_SAME_FILE];
    if (!find) {
        find = new QAction("&Find This File in the Collection", this);
        connect(find, &QAction::triggered, this, &MainWindow::FindSameFile);
    }
    find->setEnabled(viewer::FingerprintOf(*dialog_, dialog_->lastSelection()).has_value());
    QMenu menu(this);
    connect(menu.addAction("&Rename File…"), &QAction::triggered, this,
            [this] { dialog_->OnFileListRightClick(); });
    menu.addAction(find);
    if (menuHook)
        menuHook(menu);
    else
        menu.exec(QCursor::pos());
}

void MainWindow::FindSameFile() {
    std::optional<viewer::FileFingerprint> file =
        viewer::FingerprintOf(*dialog_, dialog_->lastSelection());
    if (!file || !pane_->HasCollection())
        return;
    const QString name = QString::fromStdString(platform::WithoutReverseMarks(file->name));
    RevealPane();
    pane_->RunSearch(QString("with the bytes of \"%1\"").arg(name),
                     [file = std::move(*file)](const std::vector<std::string>& paths,
                                               viewer::SearchProgress& progress) {
                         return viewer::SearchSameFile(paths, file, 0, progress);
                     });
}

}  // namespace varnello::shell
