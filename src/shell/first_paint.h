// Work that the first frame of a window does not need, done once that frame is on the screen.
#pragma once

#include <functional>

class QWidget;

namespace varnello::shell {

// Runs `work` once, as soon as the event loop is free after the first paint of `window` at which
// `ready` holds (always, when empty).
void AfterFirstPaint(QWidget& window, std::function<void()> work, std::function<bool()> ready = {});

}  // namespace varnello::shell
