// The picture view: the selected file's picture drawn crisp, its pixels shaped as the machine's,
// at a whole step of its size or fitted to the view.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/rgb_picture.h"

class QComboBox;
class QScrollArea;

namespace varnello::shell {

class PictureCanvas;

class PictureView : public QWidget {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent = nullptr);

    void ShowPicture(const platform::RgbPicture& picture);
    const QImage& image() const { return image_; }
    // 0 fits the picture to the view; 1, 2 and 3 draw each pixel that many times as high.
    int scale() const { return scale_; }
    void SetScale(int scale);
    // The size the picture is drawn at now.
    QSize DrawnSize() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Relayout();

    QImage image_;
    double pixelAspect_ = 1.0;
    int scale_ = 0;
    QComboBox* scaleBox_;
    QScrollArea* scroll_;
    PictureCanvas* canvas_;
};

}  // namespace varnello::shell
