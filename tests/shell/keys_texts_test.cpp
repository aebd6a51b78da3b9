// The window as a daily tool: access keys and shortcuts of the menus, the sorted column's mark,
// the search box's placeholder, and what screen readers are told.
#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <set>

#include "shell/collection_pane.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

namespace {

// The access key of a menu text: the character after its one '&' ("&&" is a plain '&').
// Empty when the text has none; "many" when it has more than one.
QString AccessKey(const QString& text) {
    QString key;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (!key.isEmpty())
            return "many";
        key = text[i + 1].toLower();
    }
    return key;
}

// Every item of `menu` has one access key, none shared with another item of the menu; the
// same for its submenus, but Recent Images, whose paths are numbered.
void ExpectDistinctAccessKeys(const QString& where, const QList<QAction*>& actions) {
    std::set<QString> keys;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QString key = AccessKey(action->text());
        QVERIFY2(!key.isEmpty() && key != "many", qPrintable(where + ": " + action->text()));
        QVERIFY2(keys.insert(key).second, qPrintable(where + ": " + action->text()));
        if (action->menu() && action->text() != "&Recent Images")
            ExpectDistinctAccessKeys(action->text(), action->menu()->actions());
    }
}

void CollectNames(QAccessibleInterface* node, QStringList& names, int depth = 0) {
    if (!node || depth > 40)
        return;
    names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) {
        CollectNames(node->child(i), names, depth + 1);
    }
}

}  // namespace

class KeysAndTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyMenuItemHasItsOwnAccessKey() {
        WindowHarness w;
        ExpectDistinctAccessKeys("menu bar", w->menuBar()->actions());
    }

    void shortcutsAreOnTheirCommandsAndShownInTheMenus() {
        WindowHarness w;
        const struct {
            int command;
            QKeySequence keys;
        } cases[] = {
            {ID_FILE_OPEN, QKeySequence("Ctrl+O")},
            {ID_FILE_OPEN_FOLDER, QKeySequence("Ctrl+Shift+O")},
            {ID_FILE_CLOSE, QKeySequence("Ctrl+W")},
            {ID_FILE_EXIT, QKeySequence("Ctrl+Q")},
            {ID_FILE_SAVE_FILE_AS, QKeySequence("Ctrl+S")},
            {ID_FILE_SAVE_VIEW_AS, QKeySequence("Ctrl+Shift+S")},
            {ID_HELP_INSTRUCTIONS, QKeySequence("F1")},
        };
        std::set<QString> seen;
        for (const auto& c : cases) {
            QAction* action = w->menuAction(c.command);
            QVERIFY2(action, qPrintable(QString::number(c.command)));
            QCOMPARE(action->shortcut(), c.keys);
            QVERIFY(seen.insert(action->shortcut().toString()).second);
        }

        // F1 shows the instructions over the file shown, the image kept open.
        w.Drop({kDemoImage});
        w.ClickRow(1);
        QCOMPARE(w.VisibleView(), IDC_ASSEMBLY_TEXT);
        QTest::keyClick(w.list(), Qt::Key_F1);
        QApplication::processEvents();
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        QVERIFY(w.ShownText().contains("Browse D64 and D71 disk image files."));
        QCOMPARE(w->windowTitle(), "Varnello - DEMO.D64");
        QCOMPARE(w.list()->rowCount(), 4);
    }

    void theSortedColumnIsMarkedInTheHeader() {
        WindowHarness w;
        QHeaderView* header = w.list()->horizontalHeader();
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), -1);
        w.Drop({kDemoImage});
        QCOMPARE(header->sortIndicatorSection(), -1);
        // The dialog sorts ascending at every click, also the second on the same column.
        for (const int column : {kColumnType, kColumnFileName, kColumnFileName}) {
            w.ClickHeader(column);
            QCOMPARE(header->sortIndicatorSection(), column);
            QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        }
        QCOMPARE(w.Column(kColumnFileName).first(), "border");
        w.Click(IDC_REVERT);
        QCOMPARE(header->sortIndicatorSection(), -1);
        w.ClickHeader(kColumnFileName);
        w.Drop({kDemoImage});  // in directory order again
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(w.Column(kColumnFileName).first(), "hello");
    }

    void searchBoxShowsItsCueAsAPlaceholder() {
        WindowHarness w;
        auto* box = static_cast<QLineEdit*>(w.control(IDC_SEARCH));
        QCOMPARE(box->text(), "");
        QCOMPARE(box->placeholderText(), "<search term>");
        w.Drop({kDemoImage});
        // The empty box and the cue typed in search for nothing; a term finds its rows.
        for (const QString& typed : {QString(), QString("<search term>")}) {
            box->setFocus();
            box->setText(typed);
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(!w->collectionPane()->isVisible());
        }
        box->setText("hel");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(w->collectionPane()->isVisible());
    }

    void screenReadersHearNamesAndNoHiddenButton() {
        WindowHarness w;
        QStringList names;
        CollectNames(QAccessible::queryAccessibleInterface(w.window.get()), names);
        for (const char* name :
             {"Start address", "Search", "Files", "Collection", "BASIC view", "Disassembly",
              "Hex dump", "PETSCII text", "Screen codes", "Picture"}) {
            QVERIFY2(names.contains(name), name);
        }
        QVERIFY(!names.contains("Button1"));
    }
};

int RunKeysAndTextsTests(int argc, char** argv) {
    KeysAndTextsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "keys_texts_test.moc"
