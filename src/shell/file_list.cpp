#include "shell/file_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace varnello::shell {

FileListHeader::FileListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setMouseTracking(true);
}

FileListHeader::Opening FileListHeader::ClosedColumnAt(int x) const {
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    for (int visual = 0; visual + 1 < count(); ++visual) {
        const int left = logicalIndex(visual);
        const int right = logicalIndex(visual + 1);
        if (isSectionHidden(left) || sectionSize(left) == 0 || sectionSize(right) != 0)
            continue;
        const int divider = sectionViewportPosition(left) + sectionSize(left);
        const bool atEdge = divider >= viewport()->width() - grip;
        const int from = atEdge ? std::min(divider, viewport()->width()) - grip : divider;
        if (x >= from && x <= divider + grip)
            return {right, std::min(divider, x)};
    }
    return {};
}

void FileListHeader::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton) {
        dragging_ = ClosedColumnAt(x);
        if (dragging_.section >= 0) {
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void FileListHeader::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (dragging_.section >= 0) {
        resizeSection(dragging_.section, std::max(0, x - dragging_.divider));
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        return;
    const bool overClosed = ClosedColumnAt(x).section >= 0;
    if (overClosed)
        setCursor(Qt::SplitHCursor);
    else if (splitCursorSet_)
        unsetCursor();
    splitCursorSet_ = overClosed;
}

void FileListHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_.section >= 0) {
        dragging_ = {};
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

FileList::FileList(int columns, QWidget* parent)
    : QTableWidget(0, columns, parent), closedWidths_(columns, 0) {
    setHorizontalHeader(new FileListHeader(this));
    // Tab moves between the window's controls; the arrow keys move inside the list.
    setTabKeyNavigation(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QMenu* menu = ColumnMenu(this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(horizontalHeader()->mapToGlobal(at));
            });
}

QMenu* FileList::ColumnMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* item = horizontalHeaderItem(column);
        QAction* action = menu->addAction(item ? item->text() : QString::number(column + 1));
        action->setCheckable(true);
        action->setChecked(horizontalHeader()->sectionSize(column) > 0);
        connect(action, &QAction::toggled, this,
                [this, column](bool open) { SetColumnOpen(column, open); });
    }
    return menu;
}

void FileList::SetColumnOpen(int column, bool open) {
    QHeaderView* header = horizontalHeader();
    const int width = header->sectionSize(column);
    if (!open) {
        if (width > 0)
            closedWidths_[column] = width;
        header->resizeSection(column, 0);
    } else if (width == 0) {
        // A column that never had a width gets room for its title and its texts.
        const int fit = std::max(header->sectionSizeHint(column), sizeHintForColumn(column));
        header->resizeSection(column, closedWidths_[column] > 0 ? closedWidths_[column] : fit);
    }
}

void FileList::mousePressEvent(QMouseEvent* event) {
    pressedRow_ = -1;
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        pressedRow_ = indexAt(pressedAt_).row();
    }
    QTableWidget::mousePressEvent(event);
}

void FileList::mouseMoveEvent(QMouseEvent* event) {
    // A press selects as a click does; only moving past the drag distance with the button
    // still held starts a drag, and then no other row gets selected on the way.
    if (pressedRow_ >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        const int row = pressedRow_;
        pressedRow_ = -1;
        emit rowDragged(row);
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void FileList::keyPressEvent(QKeyEvent* event) {
    // The keys that move through the rows bring the new row into view by scrolling up or down
    // only: scrolling to the cell they land on (End's is the last column) would take File Name
    // out of sight.
    constexpr int kRowKeys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const bool rowKey =
        std::find(std::begin(kRowKeys), std::end(kRowKeys), event->key()) != std::end(kRowKeys);
    const int sideways = horizontalScrollBar()->value();
    QTableWidget::keyPressEvent(event);
    if (rowKey)
        horizontalScrollBar()->setValue(sideways);
}

QModelIndex FileList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Rows are selected whole, so Home and End go to the first and last row.
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

}  // namespace varnello::shell
