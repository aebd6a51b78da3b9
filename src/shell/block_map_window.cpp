#include "shell/block_map_window.h"

#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QVBoxLayout>

#include "shell/window_size.h"
#include "viewer/check_disk.h"

namespace varnello::shell {

BlockMapView::BlockMapView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
}

void BlockMapView::SetMap(viewer::BlockMap map) {
    map_ = std::move(map);
    const viewer::Picture picture = viewer::DrawBlockMap(map_);
    picture_ = QImage(picture.rgb.data(), picture.width, picture.height,
                      qsizetype{picture.width} * 3, QImage::Format_RGB888)
                   .copy();
    updateGeometry();
    update();
}

QSize BlockMapView::sizeHint() const {
    // Twice the picture's size, within what fits beside the main window on a small screen.
    return picture_.isNull() ? QSize(240, 360) : (picture_.size() * 2).boundedTo(QSize(640, 720));
}

QRect BlockMapView::PictureRect() const {
    if (picture_.isNull())
        return {};
    const QSize size = picture_.size();
    const double scale = std::min(static_cast<double>(width()) / size.width(),
                                  static_cast<double>(height()) / size.height());
    // Whole multiples keep the cells the same size and their gaps sharp.
    const double whole = scale >= 1 ? std::floor(scale) : scale;
    const QSize scaled(static_cast<int>(size.width() * whole),
                       static_cast<int>(size.height() * whole));
    return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

QString BlockMapView::ToolTipAt(QPoint point) const {
    const QRect rect = PictureRect();
    if (!rect.contains(point))
        return {};
    const int x = (point.x() - rect.x()) * picture_.width() / rect.width();
    const int y = (point.y() - rect.y()) * picture_.height() / rect.height();
    const std::optional<viewer::TrackSectorAt> block = viewer::BlockAt(map_, x, y);
    if (!block)
        return {};
    return QString::fromStdString(viewer::DescribeBlock(map_, block->track, block->sector));
}

bool BlockMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void BlockMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(PictureRect(), picture_);
}

namespace {

QLabel* Swatch(const viewer::LegendEntry& entry, QWidget* parent) {
    QPixmap colour(12, 12);
    colour.fill(QColor(entry.r, entry.g, entry.b));
    auto* label = new QLabel(parent);
    label->setPixmap(colour);
    return label;
}

}  // namespace

BlockMapWindow::BlockMapWindow(const viewer::CMyVarnelloDlg& dialog, QWidget* parent)
    : QWidget(parent, Qt::Tool), dialog_(dialog) {
    setWindowTitle("Block Map");
    view_ = new BlockMapView(this);
    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    auto* legend = new QGridLayout;
    const std::vector<viewer::LegendEntry> entries = viewer::BlockMapLegend();
    for (size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        legend->addWidget(Swatch(entries[i], this), row, column);
        legend->addWidget(new QLabel(entries[i].text, this), row, column + 1);
    }
    legend->setColumnStretch(1, 1);
    legend->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(summary_);
    layout->addLayout(legend);
}

void BlockMapWindow::PlaceBeside(const QRect& mainFrame, const QRect& area, const QMargins& frame) {
    // As large as the picture asks, narrowed to the wider side of the main window where the
    // map can still be drawn in that room.
    QSize wanted = sizeHint().boundedTo(area.size().shrunkBy(frame));
    const int side = std::max(area.right() - mainFrame.right(), mainFrame.left() - area.left()) -
                     frame.left() - frame.right();
    if (side >= minimumSizeHint().width())
        wanted.setWidth(std::min(wanted.width(), side));
    resize(wanted.expandedTo(minimumSizeHint()));
    move(shell::PlaceBeside(mainFrame, size().grownBy(frame), area));
}

void BlockMapWindow::SetReportedBlocks(std::vector<viewer::TrackSectorAt> blocks,
                                       std::optional<viewer::TrackSectorAt> chosen) {
    reported_ = std::move(blocks);
    chosen_ = chosen;
}

void BlockMapWindow::Refresh() {
    viewer::BlockMap map = viewer::MakeBlockMap(dialog_, dialog_.lastSelection());
    viewer::MarkReportedBlocks(map, reported_, chosen_);
    view_->SetMap(std::move(map));
    summary_->setText(QString::fromStdString(viewer::BlockMapSummary(view_->map())));
}

QString BlockMapWindow::summary() const {
    return summary_->text();
}

}  // namespace varnello::shell
