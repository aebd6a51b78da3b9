#include "shell/fitted_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace varnello::shell {

FittedColumns::FittedColumns(QTreeView* view, QList<int> givingWay)
    : QObject(view),
      view_(view),
      viewport_(view->viewport()),
      givingWay_(std::move(givingWay)),
      timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &FittedColumns::Fit);
    QHeaderView* header = view_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!fitting_)
            userSized_ = true;
    });
    viewport_->installEventFilter(this);
    QAbstractItemModel* model = view_->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &FittedColumns::ContentsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FittedColumns::ContentsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &FittedColumns::ContentsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &FittedColumns::ContentsChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FittedColumns::ContentsChanged);
    connect(view_, &QTreeView::expanded, this, &FittedColumns::ContentsChanged);
    connect(view_, &QTreeView::collapsed, this, &FittedColumns::ContentsChanged);
}

void FittedColumns::Refit() {
    userSized_ = false;
    ContentsChanged();
}

bool FittedColumns::eventFilter(QObject* watched, QEvent* event) {
    // A new width shares out the widths measured before: dragging the splitter stays smooth.
    if (watched == viewport_ && event->type() == QEvent::Resize)
        Schedule();
    return QObject::eventFilter(watched, event);
}

void FittedColumns::ContentsChanged() {
    needed_.clear();
    Schedule();
}

void FittedColumns::Schedule() {
    if (!userSized_)
        timer_->start();
}

void FittedColumns::Fit() {
    QHeaderView* header = view_->header();
    const int columns = header->count();
    if (columns == 0)
        return;
    if (needed_.size() != static_cast<size_t>(columns)) {
        // What each column needs: its title, and its widest text among the rows the view
        // measures (at most a thousand about the rows in sight). QTreeView keeps its override
        // protected; QAbstractItemView's is public.
        const QAbstractItemView* view = view_;
        needed_.assign(static_cast<size_t>(columns), 0);
        for (int column = 0; column < columns; ++column) {
            needed_[column] =
                std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
        }
    }
    std::vector<int> widths = needed_;
    int total = std::accumulate(widths.begin(), widths.end(), 0);
    // The spare width goes to the first column; a shortfall is taken from the columns that
    // give way, one after the other, each down to a few characters (or its title).
    const int available = view_->viewport()->width();
    if (total <= available)
        widths[0] += available - total;
    const int floor = 8 * view_->fontMetrics().averageCharWidth();
    for (const int column : givingWay_) {
        if (total <= available)
            break;
        const int least =
            std::min(widths[column], std::max(floor, header->sectionSizeHint(column)));
        const int cut = std::min(total - available, widths[column] - least);
        widths[column] -= cut;
        total -= cut;
    }
    fitting_ = true;
    for (int column = 0; column < columns; ++column) {
        header->resizeSection(column, widths[column]);
    }
    fitting_ = false;
}

}  // namespace varnello::shell
