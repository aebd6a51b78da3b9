// Where the main window and its tool windows go on the screen: the opening size, a saved place
// brought back on screen, the block map beside the main window.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace varnello::shell {

// `wanted`, or two thirds of `available` where that is larger, bounded by `available` less the
// window manager's `frame`, and never below `needed`, the least the layout can show every
// control in.
QSize OpeningSize(QSize wanted, QSize needed, const QRect& available, const QMargins& frame);

// `frame` moved the shortest way that puts it wholly inside `area`; one larger than the area
// keeps to the area's top left corner.
QRect MovedInside(const QRect& frame, const QRect& area);

// The top left corner for a tool window of frame size `tool` beside the window framed by `main`:
// right of it where there is room, else left of it, else against the edge of `area` on the side
// where it covers least of `main`. Always inside `area` where the tool window fits in it.
QPoint PlaceBeside(const QRect& main, QSize tool, const QRect& area);

}  // namespace varnello::shell
