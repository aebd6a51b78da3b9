#include "shell/picture_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace varnello::shell {

// Paints the image stretched to its own size, pixel for pixel: nearest pixels when drawn
// larger, so that the machine's pixels stay square-edged.
class PictureCanvas : public QWidget {
  public:
    explicit PictureCanvas(QWidget* parent) : QWidget(parent) {}

    void SetImage(const QImage* image, bool smooth) {
        image_ = image;
        smooth_ = smooth;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (image_ == nullptr || image_->isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
        painter.drawImage(rect(), *image_);
    }

  private:
    const QImage* image_ = nullptr;
    bool smooth_ = false;
};

namespace {

constexpr const char* kScaleNames[] = {"Fit", "1\u00d7", "2\u00d7", "3\u00d7"};

}  // namespace

PictureView::PictureView(QWidget* parent)
    : QWidget(parent),
      scaleBox_(new QComboBox(this)),
      scroll_(new QScrollArea(this)),
      canvas_(new PictureCanvas(scroll_)) {
    for (const char* name : kScaleNames) {
        scaleBox_->addItem(QString::fromUtf8(name));
    }
    scaleBox_->setAccessibleName("Picture size");
    connect(scaleBox_, &QComboBox::activated, this, [this](int index) { SetScale(index); });
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_->setAccessibleName("Picture");

    auto* bar = new QHBoxLayout;
    auto* caption = new QLabel("&Size:", this);
    caption->setBuddy(scaleBox_);
    bar->addWidget(caption);
    bar->addWidget(scaleBox_);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
}

void PictureView::ShowPicture(const platform::RgbPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
        image_ = QImage();
    } else {
        image_ = QImage(picture.rgb.data(), picture.width, picture.height,
                        static_cast<qsizetype>(picture.width) * 3, QImage::Format_RGB888)
                     .copy();
    }
    pixelAspect_ = picture.pixelAspect > 0 ? picture.pixelAspect : 1.0;
    Relayout();
}

void PictureView::SetScale(int scale) {
    scale_ = std::clamp(scale, 0, 3);
    scaleBox_->setCurrentIndex(scale_);
    Relayout();
}

QSize PictureView::DrawnSize() const {
    if (image_.isNull())
        return {};
    const auto sizeAt = [this](double step) {
        return QSize(
            std::max(1, static_cast<int>(std::lround(image_.width() * step * pixelAspect_))),
            std::max(1, static_cast<int>(std::lround(image_.height() * step))));
    };
    if (scale_ > 0)
        return sizeAt(scale_);
    // Fitted: the largest whole step that fits; a picture larger than the view is made smaller.
    const QSize room = scroll_->maximumViewportSize();
    const QSize one = sizeAt(1);
    if (one.width() > room.width() || one.height() > room.height()) {
        const double step = std::min(static_cast<double>(room.width()) / one.width(),
                                     static_cast<double>(room.height()) / one.height());
        return sizeAt(std::max(step, 0.05));
    }
    int step = 1;
    while (sizeAt(step + 1).width() <= room.width() && sizeAt(step + 1).height() <= room.height())
        ++step;
    return sizeAt(step);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (scale_ == 0)
        Relayout();
}

void PictureView::Relayout() {
    const QSize drawn = DrawnSize();
    canvas_->resize(drawn.isEmpty() ? QSize(0, 0) : drawn);
    // Only a picture made smaller than its pixels is smoothed: whole steps stay crisp.
    canvas_->SetImage(&image_, !image_.isNull() && drawn.height() < image_.height());
}

}  // namespace varnello::shell
