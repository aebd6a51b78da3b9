#include "shell/reverse_text_delegate.h"

#include <QApplication>
#include <QPainter>

#include "platform/reverse_text.h"

namespace varnello::shell {

void ReverseTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QString marked = index.data(kMarkedTextRole).toString();
    if (marked.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget)
                           .adjusted(2, 0, -2, 0);
    const bool selected = (cell.state & QStyle::State_Selected) != 0;
    const QColor text = cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor back =
        selected ? cell.palette.color(QPalette::Highlight) : cell.palette.color(QPalette::Base);
    const QFontMetrics metrics(cell.font);
    painter->save();
    painter->setClipRect(area);
    painter->setFont(cell.font);
    int x = area.left();
    const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
    bool reverse = false;
    QString run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        const int width = metrics.horizontalAdvance(run);
        if (reverse)
            painter->fillRect(x, area.top(), width, area.height(), text);
        painter->setPen(reverse ? back : text);
        painter->drawText(x, baseline, run);
        x += width;
        run.clear();
    };
    for (const QChar c : marked) {
        if (c == QChar(platform::kReverseOn) || c == QChar(platform::kReverseOff)) {
            flush();
            reverse = c == QChar(platform::kReverseOn);
        } else {
            run += c;
        }
    }
    flush();
    painter->restore();
}

}  // namespace varnello::shell
