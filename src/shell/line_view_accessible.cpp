/*
 * Answers a screen reader's questions about a LineView by asking the view on each call, keeping no
 * copy of its text or selection. The factory wraps a view when Qt wants an interface for it, and
 * interface_cast then hands out the text side. Offsets reach the view in its own numbering, while
 * points and boxes are converted between screen and viewport coordinates.
 */
#include "shell/line_view_accessible.h"

#include <QScrollBar>
#include <algorithm>

#include "shell/line_view.h"

namespace varnello::shell {

namespace {

// Null tells Qt to try its other factories, so objects of other classes are unaffected. Qt takes
// ownership of the interface returned here.
QAccessibleInterface* LineViewFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<LineView*>(object))
        return new LineViewAccessible(view);
    return nullptr;
}

}  // namespace

LineViewAccessible::LineViewAccessible(LineView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

LineView* LineViewAccessible::view() const {
    // The cast holds because the constructor accepts nothing but a LineView.
    return static_cast<LineView*>(widget());
}

QAccessible::State LineViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString LineViewAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return view()->Text();
    return QAccessibleWidget::text(t);
}

void* LineViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The cast must come before the conversion to void*: with two base classes, the text interface
    // lies at a different address from the object's start.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = view()->SelectionStart();
        *endOffset = view()->SelectionEnd();
    }
}

int LineViewAccessible::selectionCount() const {
    return view()->SelectionStart() == view()->SelectionEnd() ? 0 : 1;
}

// One selection at most, as with the mouse and the keyboard.
void LineViewAccessible::addSelection(int startOffset, int endOffset) {
    view()->Select(startOffset, endOffset);
}

void LineViewAccessible::removeSelection(int selectionIndex) {
    // Selecting from the caret to itself empties the selection and leaves the caret where it was.
    if (selectionIndex == 0)
        view()->Select(view()->CursorPosition(), view()->CursorPosition());
}

void LineViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        view()->Select(startOffset, endOffset);
}

int LineViewAccessible::cursorPosition() const {
    return view()->CursorPosition();
}

void LineViewAccessible::setCursorPosition(int position) {
    view()->Select(position, position);
}

QString LineViewAccessible::text(int startOffset, int endOffset) const {
    const QString text = view()->Text();
    startOffset = std::clamp(startOffset, 0, static_cast<int>(text.size()));
    // The lower bound is the start already clamped, so the length cannot be negative: in a text of
    // 10 characters, 7 to 3 becomes 7 to 7 and gives an empty string.
    endOffset = std::clamp(endOffset, startOffset, static_cast<int>(text.size()));
    return text.mid(startOffset, endOffset - startOffset);
}

int LineViewAccessible::characterCount() const {
    return static_cast<int>(view()->Text().size());
}

QRect LineViewAccessible::characterRect(int offset) const {
    const QRect rect = view()->CharacterRect(offset);
    if (rect.isNull())
        return rect;
    return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int LineViewAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    // The view answers with the nearest offset, so a point outside has to be turned away first.
    if (!view()->viewport()->rect().contains(local))
        return -1;
    return view()->OffsetAtPoint(local);
}

void LineViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The end goes first so that the start has the last word when both do not fit in sight.
    view()->ScrollTo(endIndex);
    view()->ScrollTo(startIndex);
}

QString LineViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

void InstallLineViewAccessibility() {
    // The initialiser of a local static runs once, even if first calls coincide, so the factory is
    // not registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(LineViewFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace varnello::shell
