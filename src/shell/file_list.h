// The directory list: a table of whole rows. Home and End go to the first and last row, the keys
// that move through the rows leave the sideways scroll alone, Tab leaves the list for the next
// control, and every column can be opened again, by dragging open a closed one or from the
// header's context menu.
#pragma once

#include <QHeaderView>
#include <QTableWidget>
#include <vector>

class QMenu;

namespace varnello::shell {

// A header whose closed (zero-width) columns can be dragged open: pressing just right of a
// divider that has closed columns after it widens the first of them. Where that divider is the
// header's right edge, its last pixels open the closed column instead of widening the one left
// of it, since nothing to its right can be grabbed.
class FileListHeader : public QHeaderView {
    Q_OBJECT

  public:
    explicit FileListHeader(QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Opening {
        int section = -1;  // logical index of the closed column, -1 when none
        int divider = 0;   // viewport x where it starts
    };
    Opening ClosedColumnAt(int x) const;

    Opening dragging_;
    bool splitCursorSet_ = false;  // the cursor was set here, not by the base class
};

class FileList : public QTableWidget {
    Q_OBJECT

  public:
    FileList(int columns, QWidget* parent = nullptr);

    // The header's context menu: one check item per column, checked while it is open.
    QMenu* ColumnMenu(QWidget* parent);
    void SetColumnOpen(int column, bool open);

  signals:
    // A row pressed with the left button and moved past the drag distance: to be dragged out.
    void rowDragged(int row);

  protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    std::vector<int> closedWidths_;
    QPoint pressedAt_;
    int pressedRow_ = -1;  // the row under a left-button press that may become a drag  // a
                           // column's width before it was closed from the menu
};

}  // namespace varnello::shell
