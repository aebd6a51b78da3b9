// Image > Check Disk: the report's window, and where choosing one of its lines leads.
#include <QListWidget>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

#include "shell/block_map_window.h"
#include "shell/check_report_window.h"
#include "shell/main_window.h"
#include "shell/window_size.h"
#include "viewer/check_disk.h"

namespace varnello::shell {

void MainWindow::BuildImageMenu() {
    QMenu* image = menuBar()->addMenu("&Image");
    QAction* check = image->addAction("&Check Disk", this, &MainWindow::ShowCheckReport);
    check->setEnabled(false);  // until an image is open
    actions_[viewer::ID_IMAGE_CHECK_DISK] = check;
}

void MainWindow::ShowCheckReport() {
    const bool opening = !checkReport_ || checkReport_->isHidden();
    if (!checkReport_) {
        checkReport_ = new CheckReportWindow(*dialog_, this);
        connect(checkReport_, &CheckReportWindow::findingChosen, this, &MainWindow::ChooseFinding);
        connect(checkReport_, &CheckReportWindow::hidden, this, [this] {
            PassReportedBlocks(std::nullopt);
            RefreshBlockMapSoon();
        });
    }
    checkReport_->Refresh();
    if (opening) {
        // Beside the main window where the screen has room; else at the foot of the screen on
        // that side, below the block map's picture of the first tracks.
        const QRect area = AvailableArea();
        const QRect main = frameGeometry();
        const QMargins frame = FrameMargins();
        const QSize size = checkReport_->size().boundedTo(area.size().shrunkBy(frame));
        const QSize framed = size.grownBy(frame);
        QPoint at = shell::PlaceBeside(main, framed, area);
        if (QRect(at, framed).intersects(main))
            at.setY(area.bottom() + 1 - framed.height());
        checkReport_->resize(size);
        checkReport_->move(at);
    }
    checkReport_->show();
    checkReport_->raise();
    checkReport_->activateWindow();
    PassReportedBlocks(std::nullopt);
    RefreshBlockMapSoon();
}

void MainWindow::PassReportedBlocks(std::optional<viewer::TrackSectorAt> chosen) {
    if (!blockMap_)
        return;
    if (checkReport_ && checkReport_->isVisible())
        blockMap_->SetReportedBlocks(viewer::ReportedBlocks(checkReport_->report()), chosen);
    else
        blockMap_->SetReportedBlocks({}, std::nullopt);
}

void MainWindow::ChooseFinding(int index) {
    const std::vector<viewer::ReportedFinding>& findings = checkReport_->report().findings;
    if (index < 0 || static_cast<size_t>(index) >= findings.size())
        return;
    const viewer::FindingTarget target =
        viewer::TargetOf(*dialog_, findings[static_cast<size_t>(index)]);
    if (target.row >= 0) {
        PassReportedBlocks(std::nullopt);
        list_->setCurrentCell(target.row, 0);
        RefreshBlockMapSoon();
    } else if (target.block) {
        ShowBlockMap();
        PassReportedBlocks(target.block);
        blockMap_->Refresh();
        // The report stays in sight and keeps the keys: the next line is a key press away. Once
        // the map is up, which the window manager may do after this event.
        QTimer::singleShot(50, checkReport_, [report = checkReport_] {
            report->raise();
            report->activateWindow();
        });
    }
}

}  // namespace varnello::shell
