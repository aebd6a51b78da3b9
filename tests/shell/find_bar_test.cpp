// Find in a view: Ctrl+F opens the bar on the view in sight, typing marks and counts the
// matches, F3, Shift+F3 and Enter step round them, Escape closes the bar.
#include "shell/find_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "shell/line_view.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

namespace {

// 400 lines; every 50th says "Target" (upper case in every 100th), so there are eight matches
// of "target" from row 7 down to row 357, most of them out of sight.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "c" + std::to_string(1000 + i) + ": a9 00     lda #$00";
        if (i % 50 == 7)
            text += i % 100 == 7 ? "\t; TARGET" : "\t; target";
        text += "\r\n";
    }
    return text;
}

}  // namespace

class FindBarTest : public QObject {
    Q_OBJECT

  private:
    // The demo shown in the assembly view with LongText in place of its disassembly.
    static void ShowLongText(WindowHarness& w) {
        w.Drop({kDemoImage});
        w.ClickRow(1);
        w->SetControlText(IDC_ASSEMBLY_TEXT, LongText());
        QApplication::processEvents();
    }

    static void OpenAndType(WindowHarness& w, const QString& needle) {
        QTest::keyClick(w.window.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(w->findBar()->field(), needle);
    }

    // The current match as the view shows it: its text, and whether it is in sight.
    static QString CurrentText(shell::LineView* view) {
        const shell::LineView::Span match = view->Matches().at(view->CurrentMatch());
        return view->Text().mid(match.start, match.length);
    }
    static bool CurrentInSight(shell::LineView* view) {
        const shell::LineView::Span match = view->Matches().at(view->CurrentMatch());
        return view->viewport()->rect().contains(view->CharacterRect(match.start)) &&
               view->viewport()->rect().contains(
                   view->CharacterRect(match.start + match.length - 1));
    }

  private slots:
    // The bar searches whichever view is in sight: the BASIC listing and the disassembly in
    // line views, the instructions page in the browser.
    void searchesTheViewInSight_data() {
        QTest::addColumn<int>("row");  // -1: no image, the instructions page
        QTest::addColumn<QString>("needle");
        QTest::newRow("BASIC listing") << 0 << "DEMO";
        QTest::newRow("disassembly") << 1 << "JSR";
        QTest::newRow("instructions page") << -1 << "basic";
    }

    void searchesTheViewInSight() {
        QFETCH(int, row);
        QFETCH(QString, needle);
        WindowHarness w;
        if (row >= 0) {
            w.Drop({kDemoImage});
            w.ClickRow(row);
        }
        shell::FindBar* bar = w->findBar();
        QVERIFY(bar->isHidden());
        OpenAndType(w, needle);
        QVERIFY(bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), bar->field());

        const QString shown = w.ShownText();
        const int expected = static_cast<int>(shown.count(needle, Qt::CaseInsensitive));
        QVERIFY2(expected > 1, qPrintable(shown.left(200)));
        QCOMPARE(bar->MatchCount(), expected);
        QCOMPARE(bar->count()->text(), QString("1 of %1").arg(expected));
        QWidget* inSight = row == 0   ? static_cast<QWidget*>(w->explorer()->listingView())
                           : row == 1 ? static_cast<QWidget*>(w.textView(IDC_ASSEMBLY_TEXT))
                                      : static_cast<QWidget*>(w->explorer()->browser());
        if (auto* view = qobject_cast<shell::LineView*>(inSight)) {
            QCOMPARE(static_cast<int>(view->Matches().size()), expected);
            QCOMPARE(CurrentText(view).toLower(), needle.toLower());
        } else {
            auto* browser = static_cast<QTextBrowser*>(inSight);
            QCOMPARE(browser->extraSelections().size(), expected);
            QCOMPARE(browser->extraSelections()[0].cursor.selectedText().toLower(),
                     needle.toLower());
        }

        // Case sensitive: none of the upper-case needle's matches are written so.
        bar->caseSensitive()->click();
        QCOMPARE(bar->MatchCount(), static_cast<int>(shown.count(needle, Qt::CaseSensitive)));
        QCOMPARE(bar->count()->text(), bar->MatchCount() ? QString("1 of %1").arg(bar->MatchCount())
                                                         : QString("No matches"));
    }

    void keysStepRoundTheMatchesAndScrollToThem() {
        WindowHarness w;
        ShowLongText(w);
        shell::LineView* view = w.textView(IDC_ASSEMBLY_TEXT);
        shell::FindBar* bar = w->findBar();
        OpenAndType(w, "target");
        QCOMPARE(bar->count()->text(), "1 of 8");
        QVERIFY(CurrentInSight(view));

        // F3 in the field and in the view, Enter in the field: forward, each in sight.
        QTest::keyClick(bar->field(), Qt::Key_F3);
        QCOMPARE(bar->count()->text(), "2 of 8");
        QVERIFY(CurrentInSight(view));
        QCOMPARE(view->verticalScrollBar()->value() > 0, true);
        for (int i = 3; i <= 8; ++i) {
            QTest::keyClick(bar->field(), Qt::Key_Return);
            QCOMPARE(bar->count()->text(), QString("%1 of 8").arg(i));
            QCOMPARE(CurrentText(view).toLower(), "target");
            QVERIFY(CurrentInSight(view));
        }
        QVERIFY(w.messages.empty());  // Enter in the field does not reach the start address
        QTest::keyClick(bar->field(), Qt::Key_Enter);
        QCOMPARE(bar->count()->text(), "1 of 8");  // round the end
        QVERIFY(CurrentInSight(view));
        QTest::keyClick(bar->field(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar->count()->text(), "8 of 8");  // and back round the start
        QVERIFY(CurrentInSight(view));
        QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(bar->count()->text(), "7 of 8");
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F3);
        QCOMPARE(bar->count()->text(), "8 of 8");

        // Typing on keeps the place; case sensitivity finds the matches written so.
        QTest::keyClick(bar->field(), Qt::Key_Backspace);
        QCOMPARE(bar->count()->text(), "8 of 8");
        bar->caseSensitive()->click();
        QCOMPARE(bar->count()->text(), "4 of 4");
        bar->field()->setText("TARGET");
        QCOMPARE(bar->count()->text(), "1 of 4");
        QCOMPARE(CurrentText(view), "TARGET");
        bar->field()->setText("TARGETS");
        QCOMPARE(bar->count()->text(), "No matches");
        QVERIFY(view->Matches().empty());
        bar->field()->clear();
        QCOMPARE(bar->count()->text(), "");
    }

    // The marks are painted: the current match in its own colour, the others in theirs.
    void matchesArePainted() {
        WindowHarness w;
        ShowLongText(w);
        shell::LineView* view = w.textView(IDC_ASSEMBLY_TEXT);
        OpenAndType(w, "a9 00");
        const QImage image = view->viewport()->grab().toImage();
        const auto background = [&](int match) {
            const QRect box = view->CharacterRect(view->Matches().at(match).start);
            return image.pixelColor(box.topLeft() + QPoint(1, 1) * image.devicePixelRatio());
        };
        QCOMPARE(view->CurrentMatch(), 0);
        QCOMPARE(background(0), shell::LineView::MatchBackground(true));
        QCOMPARE(background(1), shell::LineView::MatchBackground(false));
        QCOMPARE(background(2), shell::LineView::MatchBackground(false));
    }

    void escapeClosesAndTheViewTakesOver() {
        WindowHarness w;
        ShowLongText(w);
        shell::LineView* view = w.textView(IDC_ASSEMBLY_TEXT);
        shell::FindBar* bar = w->findBar();
        OpenAndType(w, "Target");
        QTest::keyClick(bar->field(), Qt::Key_F3);
        QTest::keyClick(bar->field(), Qt::Key_Escape);
        QVERIFY(bar->isHidden());
        QCOMPARE(QApplication::focusWidget(), view);
        QVERIFY(view->Matches().empty());
        QCOMPARE(view->SelectedText(), "target");  // the second match, row 57
        QVERIFY(
            view->Text().left(view->SelectionStart()).endsWith("c1057: a9 00     lda #$00\t; "));
        QVERIFY(w->isVisible());

        // Reopened, the field's text is selected and searched again; Escape from the list
        // closes the bar and leaves the focus where it is.
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->field()->selectedText(), "Target");
        QCOMPARE(bar->MatchCount(), 8);
        w.list()->setFocus();
        QTest::keyClick(w.list(), Qt::Key_Escape);
        QVERIFY(bar->isHidden());
        QCOMPARE(QApplication::focusWidget(), w.list());
    }

    // With the bar open, new text and another view in sight are searched again.
    void followsTheViewInSight() {
        WindowHarness w;
        ShowLongText(w);
        shell::FindBar* bar = w->findBar();
        OpenAndType(w, "lda");
        QCOMPARE(bar->MatchCount(), 400);

        w->SetControlText(IDC_ASSEMBLY_TEXT, "c000: ad 00 d0  lda $d000\r\n");
        QTRY_COMPARE(bar->count()->text(), "1 of 1");
        w.Click(IDC_VIEW_HEX);
        QTRY_COMPARE(bar->count()->text(), "No matches");
        QVERIFY(w.textView(IDC_ASSEMBLY_TEXT)->Matches().empty());
        w.ClickRow(0);  // the BASIC listing, in the browser view's line view
        bar->field()->setText("rem");
        QTRY_VERIFY(w->explorer()->listingView()->Matches().size() > 0);
        QCOMPARE(bar->MatchCount(), static_cast<int>(w.ShownText().count("rem")));
    }
};

int RunFindBarTests(int argc, char** argv) {
    FindBarTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "find_bar_test.moc"
