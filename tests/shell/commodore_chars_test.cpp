// View > Commodore Characters and View > Character Set in the window: the names and the text
// views drawn in the machine's characters, reverse video, the setting kept across a restart,
// and a font that has a glyph of one cell for every character of both sets.
#include "render/commodore_chars.h"

#include <QAction>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTest>

#include "shell/reverse_text_delegate.h"
#include "support/image_builder.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::WindowHarness;

namespace {

// A disk named "╭─╮ HI" with a sequential file "┌─┐ A" in the graphics set, holding a CLR
// code (a reverse heart in quote mode), A and shifted A; and a file named RVS ON (a reverse R)
// and "HI".
QString ArtDisk() {
    auto disk = test::ImageBuilder::D64("\xD5\xC0\xC9 HI");
    const uint8_t data[] = {0x93, 0x41, 0x61};
    disk.SetEntry(1, 0,
                  {.type = 0x81,
                   .first = {17, 0},
                   .name = "\xB0\xC0\xAE A",
                   .blocks = disk.WriteChain({{17, 0}}, data)});
    disk.SetEntry(1, 1,
                  {.type = 0x81,
                   .first = {17, 1},
                   .name = "\x12HI",
                   .blocks = disk.WriteChain({{17, 1}}, data)});
    return QString::fromStdString(disk.Save("art.d64"));
}

DialogOptions InFolder(const QString& folder) {
    DialogOptions options;
    options.dataFolder = folder.toStdString();
    return options;
}

}  // namespace

class CommodoreCharsTest : public QObject {
    Q_OBJECT

  private slots:
    void namesAndViewsFollowTheMenu() {
        const QString folder = QString::fromStdString(test::TempFolder());
        WindowHarness w(InFolder(folder));
        QAction* commodore = w->menuAction(ID_VIEW_COMMODORE_CHARS);
        QVERIFY(commodore->isCheckable() && !commodore->isChecked());
        QVERIFY(w->menuAction(ID_VIEW_CHARSET_GRAPHICS)->isChecked());

        w.Drop({ArtDisk()});
        w.ClickRow(0);
        // Off: the plain characters, as always.
        QCOMPARE(w.Text(IDC_DISK_NAME), "U-I HI" + QString(10, u' '));
        QCOMPARE(w.Column(1), (QStringList{".-. a", ".hi"}));
        QCOMPARE(w.VisibleView(), IDC_PETSCII_TEXT);
        QCOMPARE(w.ShownText(), ".aA");
        QVERIFY(w.textView(IDC_PETSCII_TEXT)->ReverseSpans().empty());

        commodore->trigger();
        QVERIFY(commodore->isChecked());
        // The padding is a shifted blank, a no-break space.
        QCOMPARE(w.Text(IDC_DISK_NAME), "\u256D\u2500\u256E HI" + QString(10, u'\u00A0'));
        QCOMPARE(w.Column(1), (QStringList{"\u250C\u2500\u2510 A", "RHI"}));
        // The list's delegate draws the reverse R from the name's marks.
        QCOMPARE(w.list()
                     ->item(1, kColumnFileName)
                     ->data(shell::ReverseTextDelegate::kMarkedTextRole)
                     .toString(),
                 "\x0eR\x0fHI");
        QVERIFY(w.list()
                    ->item(0, kColumnFileName)
                    ->data(shell::ReverseTextDelegate::kMarkedTextRole)
                    .toString()
                    .isEmpty());
        // The selection and the view stay; the view is drawn again, its CLR in reverse video.
        QCOMPARE(w.list()->currentRow(), 0);
        QCOMPARE(w.ShownText(), "\u2665A\u2660");
        const std::vector<shell::LineView::Span> reverse =
            w.textView(IDC_PETSCII_TEXT)->ReverseSpans();
        QCOMPARE(reverse.size(), size_t{1});
        QCOMPARE(reverse[0].start, 0);
        QCOMPARE(reverse[0].length, 1);
        // Drawn light on dark: the reverse cell's corner has the text's colour, the next cell's
        // the background's.
        shell::LineView* view = w.textView(IDC_PETSCII_TEXT);
        const QImage picture = view->viewport()->grab().toImage();
        const auto corner = [&](int offset) {
            return QColor(picture.pixel(view->CharacterRect(offset).topLeft() + QPoint(1, 1)));
        };
        QCOMPARE(corner(0), view->palette().color(QPalette::Text));
        QCOMPARE(corner(1), view->palette().color(QPalette::Base));
        w.Click(IDC_VIEW_HEX);
        QVERIFY(w.Text(IDC_HEX_TEXT).contains("| \u2665A\u2660      | S\u2660\u258C"));
        w.Click(IDC_VIEW_PETSCII);

        // The other set: letters change case, CLR shows as a reverse S.
        w->menuAction(ID_VIEW_CHARSET_LOWER)->trigger();
        QVERIFY(w->menuAction(ID_VIEW_CHARSET_LOWER)->isChecked());
        QVERIFY(!w->menuAction(ID_VIEW_CHARSET_GRAPHICS)->isChecked());
        QCOMPARE(w.Text(IDC_DISK_NAME), "U\u2500I hi" + QString(10, u'\u00A0'));
        QCOMPARE(w.Column(1), (QStringList{"\u250C\u2500\u2510 a", "rhi"}));
        QCOMPARE(w.ShownText(), "SaA");

        // Off again: the design's text, byte for byte.
        commodore->trigger();
        QCOMPARE(w.Text(IDC_DISK_NAME), "U-I HI" + QString(10, u' '));
        QCOMPARE(w.Column(1), (QStringList{".-. a", ".hi"}));
        QCOMPARE(w.ShownText(), ".aA");
        QVERIFY(w.messages.empty());
    }

    void settingSurvivesARestart() {
        const QString folder = QString::fromStdString(test::TempFolder());
        const QString image = ArtDisk();
        {
            WindowHarness w(InFolder(folder));
            w->menuAction(ID_VIEW_COMMODORE_CHARS)->trigger();
            w->menuAction(ID_VIEW_CHARSET_LOWER)->trigger();
        }
        {
            WindowHarness w(InFolder(folder));
            QVERIFY(w->menuAction(ID_VIEW_COMMODORE_CHARS)->isChecked());
            QVERIFY(w->menuAction(ID_VIEW_CHARSET_LOWER)->isChecked());
            w.Drop({image});
            QCOMPARE(w.Column(1), (QStringList{"\u250C\u2500\u2510 a", "rhi"}));
            w->menuAction(ID_VIEW_COMMODORE_CHARS)->trigger();
        }
        WindowHarness w(InFolder(folder));
        QVERIFY(!w->menuAction(ID_VIEW_COMMODORE_CHARS)->isChecked());
        w.Drop({image});
        QCOMPARE(w.Column(1), (QStringList{".-. a", ".hi"}));
    }

    // Every character of both sets has a glyph in one of Unifont's two faces, as wide as a
    // letter, so that the columns of the views line up; the check mark alone is drawn twice as
    // wide, and the line view narrows it into its cell.
    void unifontDrawsEveryCharacterInOneCell() {
        const QStringList families = QFontDatabase::families();
        if (!families.contains("Unifont") || !families.contains("Unifont Upper"))
            QSKIP("Unifont is not installed (package fonts-unifont)");
        QFont plane0("Unifont");
        plane0.setPixelSize(16);
        QFont upper("Unifont Upper");
        upper.setPixelSize(16);
        const QRawFont faces[] = {QRawFont::fromFont(plane0), QRawFont::fromFont(upper)};
        const auto cellOf = [](const QRawFont& face, char32_t code) {
            const QList<quint32> glyphs = face.glyphIndexesForString(
                QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
            return glyphs.size() == 1 ? face.advancesForGlyphIndexes(glyphs).value(0).x() : 0.0;
        };
        const double cell = cellOf(faces[0], U'M');
        QVERIFY(cell > 0);
        QStringList missing;
        QStringList wide;
        for (const char32_t* table : {render::kScreenGraphics, render::kScreenLowerUpper}) {
            for (int code = 0; code < 128; ++code) {
                const char32_t c = table[code];
                const QRawFont& face = c > 0xFFFF ? faces[1] : faces[0];
                const QString name = QString("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
                if (!face.supportsCharacter(c))
                    missing << name;
                else if (cellOf(face, c) != cell && c != U'\u2713')
                    wide << name;
            }
        }
        QCOMPARE(missing, QStringList());
        QVERIFY2(wide.isEmpty(), qPrintable(wide.join(' ')));
    }
};

int RunCommodoreCharsTests(int argc, char** argv) {
    CommodoreCharsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "commodore_chars_test.moc"
