// Fixed-pitch text on any theme: the text font is chosen fixed-pitch whatever is offered first,
// and the line view keeps its columns even in a proportional font.
#include "shell/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

#include "shell/line_view.h"

namespace {

using varnello::shell::FixedPitchFont;
using varnello::shell::LineView;

// The rightmost column of ink in the band of rows [top, bottom) of `image`, or -1.
int RightmostInk(const QImage& image, int top, int bottom, QColor background) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = top; y < bottom; ++y) {
            if (image.pixelColor(x, y) != background)
                return x;
        }
    }
    return -1;
}

}  // namespace

class FontsTest : public QObject {
    Q_OBJECT

  private slots:
    // A theme whose fixed font is a proportional one: the window's own UI font stands in for it.
    void textFontIsFixedPitchWhateverIsOffered() {
        const QFont proportional = QApplication::font();
        if (QFontInfo(proportional).fixedPitch())
            QSKIP("the application font is fixed-pitch here");
        const QFont chosen = FixedPitchFont({proportional, proportional}, 11);
        QVERIFY(QFontInfo(chosen).fixedPitch());
        QCOMPARE(chosen.pointSizeF(), 11.0);
        // A fixed-pitch candidate is taken as it is.
        QCOMPARE(QFontInfo(FixedPitchFont({chosen}, 9)).family(), QFontInfo(chosen).family());
        QVERIFY(QFontInfo(varnello::shell::TextFont()).fixedPitch());
    }

    // The bar after four narrow and after four wide characters stands at the same x, on screen
    // and by the view's character boxes.
    void columnsHoldInAProportionalFont() {
        QFont proportional = QApplication::font();
        proportional.setPixelSize(16);
        const QFontMetrics metrics(proportional);
        QVERIFY(metrics.horizontalAdvance(u'i') < metrics.horizontalAdvance(u'W'));
        LineView view;
        view.setFont(proportional);
        view.resize(300, 120);
        view.SetText("iiii|\r\nWWWW|\r\n");
        view.show();
        QApplication::processEvents();
        const QImage shown = view.viewport()->grab().toImage();
        const QColor background = view.viewport()->palette().color(QPalette::Base);
        const QRect narrowBar = view.CharacterRect(4);
        const QRect wideBar = view.CharacterRect(10);
        QCOMPARE(narrowBar.x(), wideBar.x());
        const int narrowInk = RightmostInk(shown, narrowBar.top(), narrowBar.bottom(), background);
        const int wideInk = RightmostInk(shown, wideBar.top(), wideBar.bottom(), background);
        QCOMPARE(narrowInk, wideInk);
        QVERIFY(narrowInk >= narrowBar.left() && narrowInk <= narrowBar.right());
    }
};

int RunFontTests(int argc, char** argv) {
    FontsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "fonts_test.moc"
