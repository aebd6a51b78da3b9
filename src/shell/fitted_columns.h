// Column widths of a tree view that follow what it shows: each column as wide as its widest text
// and its title while they all fit in the view, the spare width to the first column. When they do
// not fit, the columns that give way shrink (their texts elided) so that the others stay in sight.
#pragma once

#include <QList>
#include <QObject>
#include <vector>

class QTimer;
class QTreeView;
class QWidget;

namespace varnello::shell {

class FittedColumns : public QObject {
    Q_OBJECT

  public:
    // `givingWay`: the columns that shrink when the view is too narrow, in that order, each down
    // to a few characters before the next one shrinks.
    FittedColumns(QTreeView* view, QList<int> givingWay);

    // Fits the columns to new contents, also where the user had sized them by hand.
    void Refit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Measures the columns again at the next fit.
    void ContentsChanged();
    // Fits at the next turn of the event loop, once for any number of changes.
    void Schedule();
    void Fit();

    QTreeView* view_;
    // Kept apart from the view: its events still come while the view is being destroyed.
    QWidget* viewport_;
    QList<int> givingWay_;
    QTimer* timer_;
    std::vector<int> needed_;  // the width each column's contents need; empty until measured
    bool fitting_ = false;
    bool userSized_ = false;  // a column was sized by hand: kept until the contents change
};

}  // namespace varnello::shell
