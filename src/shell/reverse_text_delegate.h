// Draws a list cell whose text has reverse-video runs (platform::kReverseOn ... kReverseOff):
// those characters light on dark, the rest as usual. A cell without such runs is drawn by the
// style as any other.
#pragma once

#include <QStyledItemDelegate>

namespace varnello::shell {

class ReverseTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The item data role that holds the text with its marks; the display text has none.
    static constexpr int kMarkedTextRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace varnello::shell
