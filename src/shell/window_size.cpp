#include "shell/window_size.h"

namespace varnello::shell {

QSize OpeningSize(QSize wanted, QSize needed, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(needed);
}

}  // namespace varnello::shell
