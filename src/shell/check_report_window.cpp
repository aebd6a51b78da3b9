#include "shell/check_report_window.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace varnello::shell {

CheckReportWindow::CheckReportWindow(const viewer::CMyVarnelloDlg& dialog, QWidget* parent)
    : QWidget(parent, Qt::Tool), dialog_(dialog) {
    setWindowTitle("Check Disk");
    lines_ = new QListWidget(this);
    // A finding is a sentence: it wraps rather than scroll sideways.
    lines_->setWordWrap(true);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->setResizeMode(QListView::Adjust);
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    lines_->setAlternatingRowColors(true);
    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines_, 1);
    layout->addWidget(summary_);
    // A click, the keys or a call: any line selected leads to what it names. The current line
    // the list sets itself when it takes the focus does not.
    connect(lines_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = lines_->selectedItems();
        if (!selected.isEmpty())
            emit findingChosen(lines_->row(selected.front()));
    });
    connect(lines_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit findingChosen(lines_->row(item)); });
    // Low enough to leave the block map's picture in sight above it on a small screen.
    resize(480, 170);
}

bool CheckReportWindow::Refresh() {
    const void* image = &dialog_.image();
    if (dialog_.imagePath() == checkedPath_ && image == checkedImage_ && !checkedPath_.empty())
        return false;
    checkedPath_ = dialog_.imagePath();
    checkedImage_ = image;
    report_ = viewer::CheckShownImage(dialog_);
    const QSignalBlocker quiet(lines_);
    lines_->clear();
    for (const viewer::ReportedFinding& finding : report_.findings) {
        lines_->addItem(QString::fromStdString(finding.text));
    }
    summary_->setText(QString::fromStdString(viewer::CheckSummary(report_)));
    return true;
}

void CheckReportWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit hidden();
}

QString CheckReportWindow::summary() const {
    return summary_->text();
}

}  // namespace varnello::shell
