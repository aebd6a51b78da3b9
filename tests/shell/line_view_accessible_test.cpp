// What a screen reader reads of the window: the line views as read-only multi-line texts with
// their caret and selection, the list as the stock table.
#include <QAccessible>
#include <QTest>

#include "shell/line_view.h"
#include "window_harness.h"

using namespace varnello;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

class LineViewAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void lineViewIsAReadOnlyMultiLineText() {
        shell::LineView view;
        view.resize(400, 200);
        view.SetText("first line\r\nsecond line\r\nthird");
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly);
        QVERIFY(iface->state().multiLine);
        QVERIFY(!iface->state().editable);
        QCOMPARE(iface->text(QAccessible::Value), "first line\nsecond line\nthird");

        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 28);
        QCOMPARE(text->text(0, text->characterCount()), "first line\nsecond line\nthird");
        QCOMPARE(text->text(11, 17), "second");
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(text->cursorPosition(), 0);

        // A selection made in the view is the interface's, and one made through the
        // interface is the view's.
        view.Select(6, 10);
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 6);
        QCOMPARE(end, 10);
        QCOMPARE(text->cursorPosition(), 10);
        text->setSelection(0, 18, 22);
        QCOMPARE(view.SelectedText(), "line");
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);

        // The caret's line, after the caret moved down with the keyboard.
        text->setCursorPosition(3);
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Down);
        const int caret = text->cursorPosition();
        QVERIFY(caret >= 11 && caret <= 22);
        QCOMPARE(text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end).trimmed(),
                 "second line");
        QCOMPARE(start, 11);

        // Where a character is on the screen, and back.
        const QRect box = text->characterRect(13);
        QVERIFY(box.width() > 0 && box.height() > 0);
        QCOMPARE(text->offsetAtPoint(box.topLeft() + QPoint(1, box.height() / 2)), 13);
    }

    void listKeepsTheTablesAccessibility() {
        WindowHarness w;
        w.Drop({kDemoImage});
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.list());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::Table);
        QAccessibleTableInterface* table = list->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), w.list()->rowCount());
        QAccessibleInterface* cell = table->cellAt(1, 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name).trimmed(), "border");
    }
};

int RunLineViewAccessibilityTests(int argc, char** argv) {
    LineViewAccessibilityTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "line_view_accessible_test.moc"
