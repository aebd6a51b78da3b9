// A row of controls that wraps onto further lines when it is narrower than all of them side by
// side, so that a narrow column keeps every control in sight. The last control keeps to the
// right edge of its line.
#pragma once

#include <QLayout>
#include <QList>

namespace varnello::shell {

class WrappingRow : public QLayout {
  public:
    explicit WrappingRow(int spacing);
    ~WrappingRow() override;

    // Lines at least this high, to stay level with a row beside them.
    void SetLineHeight(int height) { lineHeight_ = height; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Places the items in `rect` when `apply`; returns the height they take.
    int Arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    int lineHeight_ = 0;
};

}  // namespace varnello::shell
