// The picture view: whole steps of the picture's size with the PAL pixel shape, the largest
// step that fits, and pixels drawn crisp.
#include "shell/picture_view.h"

#include <QApplication>
#include <QTest>

namespace {

using varnello::platform::RgbPicture;
using varnello::shell::PictureView;

// A 320 x 200 picture of vertical stripes one pixel wide: red, then white.
RgbPicture Stripes() {
    RgbPicture picture;
    picture.width = 320;
    picture.height = 200;
    picture.pixelAspect = 0.9365;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool red = x % 2 == 0;
            picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(red ? 0x68 : 0xFF),
                                                   static_cast<uint8_t>(red ? 0x37 : 0xFF),
                                                   static_cast<uint8_t>(red ? 0x2B : 0xFF)});
        }
    }
    return picture;
}

}  // namespace

class PictureViewTest : public QObject {
    Q_OBJECT

  private slots:
    void wholeStepsAndTheLargestThatFits() {
        PictureView view;
        view.resize(700, 520);
        view.show();
        view.ShowPicture(Stripes());
        QApplication::processEvents();
        const struct {
            int scale;
            QSize drawn;
        } cases[] = {{1, {300, 200}}, {2, {599, 400}}, {3, {899, 600}}, {0, {599, 400}}};
        for (const auto& c : cases) {
            view.SetScale(c.scale);
            QCOMPARE(view.DrawnSize(), c.drawn);
        }
        // A view smaller than the picture shows it made smaller, whole.
        view.resize(200, 200);
        QApplication::processEvents();
        QVERIFY(view.DrawnSize().height() <= 200);
        QVERIFY(view.DrawnSize().width() < 300);
        // An empty picture clears the view.
        view.ShowPicture({});
        QVERIFY(view.image().isNull());
        QVERIFY(view.DrawnSize().isEmpty());
    }

    // Every pixel drawn at a whole step is one of the picture's two colours: nothing is
    // blended between them.
    void pixelsStayCrispAtWholeSteps() {
        PictureView view;
        view.resize(950, 700);
        view.show();
        view.ShowPicture(Stripes());
        view.SetScale(3);
        QApplication::processEvents();
        const QImage shown = view.grab().toImage();
        const QPoint centre = view.rect().center();
        int red = 0;
        int white = 0;
        for (int x = centre.x() - 440; x < centre.x() + 440; ++x) {
            const QColor colour = shown.pixelColor(x, centre.y());
            red += colour == QColor(0x68, 0x37, 0x2B);
            white += colour == QColor(Qt::white);
        }
        QCOMPARE(red + white, 880);
        QVERIFY(std::abs(red - white) < 20);
    }
};

int RunPictureViewTests(int argc, char** argv) {
    PictureViewTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "picture_view_test.moc"
