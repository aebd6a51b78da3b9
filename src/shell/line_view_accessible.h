// What a screen reader sees of a LineView: a read-only multi-line text with its caret and its
// selection, through Qt's accessibility interfaces.
#pragma once

#include <QAccessibleWidget>

namespace varnello::shell {

class LineView;

class LineViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit LineViewAccessible(LineView* view);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    LineView* view() const;
};

// Registers the factory that gives every LineView its interface; later calls do nothing.
void InstallLineViewAccessibility();

}  // namespace varnello::shell
