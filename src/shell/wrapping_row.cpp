#include "shell/wrapping_row.h"

#include <QWidget>
#include <algorithm>

namespace varnello::shell {

WrappingRow::WrappingRow(int spacing) : spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrappingRow::~WrappingRow() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrappingRow::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* WrappingRow::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrappingRow::heightForWidth(int width) const {
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRow::minimumSize() const {
    // As narrow as the widest control, which then has a line of its own.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    return size.expandedTo(QSize(0, lineHeight_));
}

QSize WrappingRow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? spacing_ : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, std::max(height, lineHeight_)};
}

void WrappingRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int WrappingRow::Arrange(const QRect& rect, bool apply) const {
    QList<QLayoutItem*> shown;
    int lineHeight =
        lineHeight_;  // every line as high as the highest control, each centred in its line
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            shown << item;
            lineHeight = std::max(lineHeight, item->sizeHint().height());
        }
    }
    int x = rect.x();
    int y = rect.y();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QSize size = shown[i]->sizeHint();
        if (x > rect.x() && x + size.width() > rect.x() + rect.width()) {
            x = rect.x();
            y += lineHeight + spacing_;
        }
        const bool last = i + 1 == shown.size();
        const int left = last ? std::max(x, rect.x() + rect.width() - size.width()) : x;
        if (apply)
            shown[i]->setGeometry(QRect(QPoint(left, y + (lineHeight - size.height()) / 2), size));
        x = left + size.width() + spacing_;
    }
    return y + lineHeight - rect.y();
}

}  // namespace varnello::shell
