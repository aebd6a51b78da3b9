#include "shell/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace varnello::shell {

namespace {

class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget& window, std::function<void()> work, std::function<bool()> ready)
        : QObject(&window), work_(std::move(work)), ready_(std::move(ready)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && (!ready_ || ready_())) {
            watched->removeEventFilter(this);
            // The frame is painted and flushed to the screen before queued work runs.
            QTimer::singleShot(0, parent(), std::move(work_));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> work_;
    std::function<bool()> ready_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work, std::function<bool()> ready) {
    new FirstPaintWatch(window, std::move(work), std::move(ready));
}

}  // namespace varnello::shell
