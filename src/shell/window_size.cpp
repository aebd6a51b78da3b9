#include "shell/window_size.h"

#include <algorithm>

namespace varnello::shell {

QSize OpeningSize(QSize wanted, QSize needed, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize twoThirds = available.size() * 2 / 3;
    return wanted.expandedTo(twoThirds).boundedTo(room).expandedTo(needed);
}

QRect MovedInside(const QRect& frame, const QRect& area) {
    QRect moved = frame;
    if (moved.right() > area.right())
        moved.moveRight(area.right());
    if (moved.bottom() > area.bottom())
        moved.moveBottom(area.bottom());
    if (moved.left() < area.left())
        moved.moveLeft(area.left());
    if (moved.top() < area.top())
        moved.moveTop(area.top());
    return moved;
}

QPoint PlaceBeside(const QRect& main, QSize tool, const QRect& area) {
    // Level with the main window's top, moved up or down only as far as the area needs.
    const int top = MovedInside(QRect(QPoint(area.left(), main.top()), tool), area).top();
    if (main.right() + tool.width() <= area.right())
        return {main.right() + 1, top};
    if (main.left() - tool.width() >= area.left())
        return {main.left() - tool.width(), top};
    // No room on either side: the edge beside the wider strip of screen covers least.
    const int roomRight = area.right() - main.right();
    const int roomLeft = main.left() - area.left();
    const int left = roomRight >= roomLeft ? area.right() + 1 - tool.width() : area.left();
    return MovedInside(QRect(QPoint(left, top), tool), area).topLeft();
}

}  // namespace varnello::shell
