// The main window's opening size, which is also its smallest size: what the window wants,
// within the part of the screen it may use.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace varnello::shell {

// `wanted` bounded by `available` less the window manager's `frame`, and never below `needed`,
// the least the layout can show every control in.
QSize OpeningSize(QSize wanted, QSize needed, const QRect& available, const QMargins& frame);

}  // namespace varnello::shell
