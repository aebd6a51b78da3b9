// The main window driven as a user drives it: drops, clicks, keys, menus and dialogs.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "shell/about_dlg.h"
#include "shell/collection_pane.h"
#include "shell/command_line.h"
#include "shell/file_list.h"
#include "shell/rename_dlg.h"
#include "support/d81_builder.h"
#include "support/image_builder.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

// The demo's rows each show in a view of their own, so the view on top names the row shown.
constexpr int kDemoRowView[] = {IDC_BROWSER, IDC_ASSEMBLY_TEXT, IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT};

// Each test that drives a window makes its own WindowHarness, so no selection, sort order or open
// image passes from one to the next. The harness records message boxes in messages and dialog
// titles in dialogs; a test sets dialogHandler to work an open dialog and answer to choose a
// message's button. The data folder, however, is shared by the whole run.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // This relies on main having set XDG_DATA_HOME; with the variable unset the path would come
    // out as "/Varnello".
    QString DataFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Varnello"; }

  private slots:
    void startState() {
        WindowHarness w;

        QCOMPARE(w->windowTitle(), "Varnello");
        for (const int id : {IDC_DISK_NAME, IDC_DISK_ID, IDC_DOS_TYPE, IDC_STATUS}) {
            QCOMPARE(w.Text(id), "");
        }
        QCOMPARE(w.Text(IDC_BLOCKS_FREE), "0");
        QVERIFY(static_cast<QAbstractButton*>(w.control(IDC_VIEW_BASIC))->isChecked());
        QCOMPARE(w.Text(IDC_START_ADDRESS), "0");
        QVERIFY(!w.control(IDC_START_ADDRESS)->isEnabled());
        // The dialog's "<search term>" is a greyed placeholder in an empty box.
        QCOMPARE(w.Text(IDC_SEARCH), "");
        QCOMPARE(static_cast<QLineEdit*>(w.control(IDC_SEARCH))->placeholderText(),
                 "<search term>");
        QVERIFY(!w.control(IDC_SEARCH)->isEnabled());
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        QVERIFY(w.ShownText().contains("Browse D64 and D71 disk image files."));
        QCOMPARE(w->explorer()->path(), DataFolder() + "/instructions.html");
        QCOMPARE(w->list()->columnCount(), 8);
        // A closed column has width 0 but still counts among the eight, so column indexes stay the
        // same whether it is open or not.
        QCOMPARE(w->list()->horizontalHeader()->sectionSize(6), 0);
        QCOMPARE(w->list()->horizontalHeaderItem(7)->text(), "Offset");

        // The view buttons work without a disk too: the view then shows a help text of its own.
        w.Click(IDC_VIEW_PETSCII);
        QCOMPARE(w.VisibleView(), IDC_PETSCII_TEXT);
        QVERIFY(w.ShownText().startsWith("Turbo Macro Pro sources are converted by "));
    }

    void dropOpensOnlyTheFirstFile() {
        WindowHarness w;
        // The second path is no disk image, so opening it would raise a message. The empty
        // messages at the end show that it was passed over without one.
        w.Drop({kDemoImage, QDir::temp().filePath("not-an-image.txt")});
        QCOMPARE(w.Column(1), QStringList({"hello", "border", "readme", "screen"}));
        QCOMPARE(w->windowTitle(), "Varnello - DEMO.D64");
        QCOMPARE(w.Text(IDC_DISK_NAME).trimmed(), "VARNELLO DEMO");
        QCOMPARE(w.Text(IDC_BLOCKS_FREE), "660");
        QVERIFY(w.messages.empty());
    }

    void selectingRowsChoosesTheView_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("arrow keys") << true;
    }

    void selectingRowsChoosesTheView() {
        QFETCH(bool, byKeyboard);
        struct Expected {
            int view;
            const char* status;
            const char* text;
            bool startAddressEnabled;
        };
        // The rows follow the order of the demo's directory. An empty text matches any start, so
        // the last two rows are checked by their view and status alone.
        const Expected expected[] = {
            {IDC_BROWSER, "BASIC program", "10 rem varnello demo disk", false},
            {IDC_ASSEMBLY_TEXT, "Machine language", "c000: a2 00     ldx #$00", true},
            {IDC_PETSCII_TEXT, "Ok", "", false},
            {IDC_SCRCODE_TEXT, "Ok", "", false},
        };
        WindowHarness w;
        w.Drop({kDemoImage});
        for (int row = 0; row < 4; ++row) {
            // Row 0 is clicked in both modes, because the arrow keys need a current row to move
            // from. After that each Down moves one row, in step with the loop.
            if (!byKeyboard || row == 0) {
                w.ClickRow(row);
            } else {
                QTest::keyClick(w.list(), Qt::Key_Down);
            }
            QCOMPARE(w.list()->currentRow(), row);
            QCOMPARE(w.VisibleView(), expected[row].view);
            QCOMPARE(w.Text(IDC_STATUS), expected[row].status);
            QVERIFY2(w.ShownText().startsWith(expected[row].text), qPrintable(w.ShownText()));
            QCOMPARE(w.control(IDC_START_ADDRESS)->isEnabled(), expected[row].startAddressEnabled);
        }
        // Text views break lines where the text has "\r\n".
        QVERIFY(!w.textView(IDC_ASSEMBLY_TEXT)->Text().contains('\r'));
        QVERIFY(w.textView(IDC_ASSEMBLY_TEXT)->RowCount() > 5);
    }

    void viewButtonsSwapTheViews() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(1);  // border, machine code at $C000
        const std::pair<int, int> buttons[] = {{IDC_VIEW_BASIC, IDC_BROWSER},
                                               {IDC_VIEW_HEX, IDC_HEX_TEXT},
                                               {IDC_VIEW_PETSCII, IDC_PETSCII_TEXT},
                                               {IDC_VIEW_SCRCODE, IDC_SCRCODE_TEXT},
                                               {IDC_VIEW_ASSEMBLY, IDC_ASSEMBLY_TEXT}};
        // Any view can be chosen for any file, even the BASIC one for machine code. The start
        // address matters only to the disassembly, so its box is enabled with that button and no
        // other.
        for (const auto& [button, view] : buttons) {
            w.Click(button);
            QCOMPARE(w.VisibleView(), view);
            QVERIFY(static_cast<QAbstractButton*>(w.control(button))->isChecked());
            QCOMPARE(w.control(IDC_START_ADDRESS)->isEnabled(), button == IDC_VIEW_ASSEMBLY);
        }
        // These are the bytes that the disassembly shows as a2 00 and bd 16 c0, here eight from
        // $C000 on.
        w.Click(IDC_VIEW_HEX);
        QVERIFY(w.ShownText().contains("c000: a2 00 bd 16 c0 f0 06 20"));
        // The hidden views got their texts when they were first shown, not before.
        QCOMPARE(w.textView(IDC_ASSEMBLY_TEXT)->Text().left(5), "c000:");
    }

    void headerSortsAndRevertRestores() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(2);
        // The order by address is screen, hello, border at $C000 and then readme, which has no
        // address. Sorting also clears the current row, so a row number kept from before does not
        // name the same file afterwards.
        w.ClickHeader(3);  // Start: by load address, rows without one last
        QCOMPARE(w.Column(1), QStringList({"screen", "hello", "border", "readme"}));
        QCOMPARE(w.list()->currentRow(), -1);
        QCOMPARE(w.list()->item(0, 7)->text(), "91749");  // hidden columns keep their texts
        w.ClickRow(0);                                    // the file now in the first row is shown
        QCOMPARE(w.VisibleView(), IDC_SCRCODE_TEXT);
        // Revert brings back the order of the directory and clears the current row as sorting
        // does.
        w.Click(IDC_REVERT);
        QCOMPARE(w.Column(1), QStringList({"hello", "border", "readme", "screen"}));
        QCOMPARE(w.list()->currentRow(), -1);
    }

    void enterRestartsTheDisassembly() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(1);
        auto* box = static_cast<QLineEdit*>(w.control(IDC_START_ADDRESS));
        // The box is filled in decimal: 49152 is $C000, the load address of border.
        QCOMPARE(box->text(), "49152");
        // Starting two bytes later leaves out the ldx at $C000 (a2 00), so the first line is the
        // instruction at $C002, which begins with bd.
        box->setText("$C002");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(w.ShownText().startsWith("c002: bd 16 c0"), qPrintable(w.ShownText().left(40)));
        QVERIFY(w.messages.empty());

        // Without the dollar sign the text is refused with a message. The key goes to the list
        // this time, and is the keypad's Enter rather than Return.
        box->setText("C000");
        QTest::keyClick(w.list(), Qt::Key_Enter);  // Enter anywhere in the window
        QCOMPARE(w.messages.size(), size_t(1));
        QCOMPARE(w.messages[0].text,
                 "Precede hexadecimal numbers with a \"$\"\n\nFor example: $C000");
        QCOMPARE(w.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(w.messages[0].caption, "Varnello");
    }

    void subdirectoryOpensByDoubleClickAndEnter() {
        test::D81Builder disk;
        disk.FormatSubdirectory(40, 50, 52, "SUB DISK");
        // The entry's 120 blocks are the three tracks 50 to 52 of 40 sectors each. Its first block
        // is on track 50, where the subdirectory's own entries are written below, and INNER's data
        // lies on track 51, inside the same range.
        disk.SetEntry({40, 3}, 0, {.type = 0x85, .first = {50, 0}, .name = "SUB", .blocks = 120});
        disk.WriteOneBlockFile(50, {51, 0}, test::Bytes("INNER"));
        disk.SetEntry({50, 3}, 0, {.type = 0x81, .first = {51, 0}, .name = "INNER"});
        WindowHarness w;
        w.Drop({QString::fromStdString(disk.Save("sub.d81"))});
        QCOMPARE(w.Column(1), QStringList({"sub"}));
        w.ClickRow(0);  // a double-click's first press and release
        const QRect cell = w.list()->visualItemRect(w.list()->item(0, 1));
        QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton, {}, cell.center());
        // The comparison is retried for a while, so the subdirectory may open after the
        // double-click event has been handled. The Enter key below is checked at once.
        QTRY_COMPARE(w.Column(1), QStringList({"..", "inner"}));
        w.ClickRow(0);
        QTest::keyClick(w.list(), Qt::Key_Return);
        QCOMPARE(w.Column(1), QStringList({"sub"}));
        // Leaving through ".." makes the row of the subdirectory just left current, unlike
        // sorting, which leaves no row current.
        QCOMPARE(w.list()->currentRow(), 0);
        QVERIFY(w.messages.empty());
    }

    void escapeIsIgnored() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(0);
        for (QWidget* target : {static_cast<QWidget*>(w.list()), w.control(IDC_START_ADDRESS),
                                static_cast<QWidget*>(w.window.get())}) {
            QTest::keyClick(target, Qt::Key_Escape);
        }
        // endResult stays empty until the window is ended, so this catches an end that visibility
        // alone might not show. The row count shows that the image was not closed either.
        QVERIFY(w->isVisible());
        QVERIFY(!w->endResult());
        QCOMPARE(w.list()->rowCount(), 4);
    }

    void rightClickOpensRenameOnlyOnAListedImage() {
        WindowHarness w;
        w.list()->setFocus();
        // The event is sent while no image is open, and must open no dialog. The single title
        // checked at the end therefore comes from the click made after the drop.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), QPoint(10, 10));
        QApplication::sendEvent(w.list()->viewport(), &menu);
        QVERIFY(w.dialogs.empty());

        w.Drop({kDemoImage});
        w.dialogHandler = [](QDialog& dialog) {
            // Casting to a reference throws if the open dialog is of another class, so a wrong
            // dialog cannot pass unnoticed.
            auto& rename = dynamic_cast<shell::CRenameDlg&>(dialog);
            // The name typed has 20 characters, while a Commodore directory entry holds 16. The
            // list must still show the old names after accept.
            QTest::keyClicks(rename.nameEdit(), "A NAME OF TWENTY CHR");
            rename.accept();
        };
        w.ClickRow(2, Qt::RightButton);
        QCOMPARE(w.dialogs, std::vector<QString>({"Rename File"}));
        QCOMPARE(w.Column(1), QStringList({"hello", "border", "readme", "screen"}));
    }

    void everyChangeOfTheSelectedRowShowsIt() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(0);
        // A right button press selects the row and opens Rename before it is released; the
        // release goes to the dialog, which is cancelled.
        const QPoint third = w.list()->visualItemRect(w.list()->item(2, 1)).center();
        QTest::mousePress(w.list()->viewport(), Qt::RightButton, {}, third);
        // The context menu event is sent by hand right after the press, and no release follows. It
        // needs the position twice: within the viewport and on the screen.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, third,
                               w.list()->viewport()->mapToGlobal(third));
        QApplication::sendEvent(w.list()->viewport(), &menu);
        QCOMPARE(w.dialogs, std::vector<QString>({"Rename File"}));
        QCOMPARE(w->ListSelectionMark(), 2);
        QCOMPARE(w.VisibleView(), kDemoRowView[2]);

        // The click that was never released must not hold up later ones: a plain click moves to
        // row 1, and another goes back to row 2 and shows it again.
        w.ClickRow(1);
        QCOMPARE(w.VisibleView(), kDemoRowView[1]);
        w.ClickRow(2);
        QCOMPARE(w->ListSelectionMark(), 2);
        QCOMPARE(w.VisibleView(), kDemoRowView[2]);

        w.list()->selectRow(3);  // a change made by a call, as assistive tools make it
        QCOMPARE(w.VisibleView(), kDemoRowView[3]);
    }

    void homeAndEndGoToTheFirstAndLastRow() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(1);
        // End comes first, from row 1, and Home then starts from row 3, so both keys have to move
        // the selection.
        for (const auto& [key, row] : {std::pair{Qt::Key_End, 3}, std::pair{Qt::Key_Home, 0}}) {
            QTest::keyClick(w.list(), key);
            QCOMPARE(w->ListSelectionMark(), row);
            QCOMPARE(w.VisibleView(), kDemoRowView[row]);
        }
    }

    void tabLeavesTheListArrowsStayInIt() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w->activateWindow();
        // A widget has keyboard focus only in the active window, so the focus checks below would
        // fail if the test did not wait here.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.ClickRow(1);  // machine code: the start-address box is enabled
        w.list()->setFocus();

        // Tab skips the views that are hidden and stops at the one on top, and the selected row
        // stays as it was. From here on keys go to the widget that has the focus, since it is no
        // longer the list.
        QTest::keyClick(w.list(), Qt::Key_Tab);
        QVERIFY(w.control(IDC_ASSEMBLY_TEXT)->hasFocus());
        QCOMPARE(w->ListSelectionMark(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(w.list()->hasFocus());
        QTest::keyClick(w.list(), Qt::Key_Backtab);
        QVERIFY(w.control(IDC_START_ADDRESS)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w.list()->hasFocus());

        QTest::keyClick(w.list(), Qt::Key_Down);
        QVERIFY(w.list()->hasFocus());
        QCOMPARE(w.VisibleView(), kDemoRowView[2]);

        // A listing: Tab goes into the browser view, then past the hidden views to Revert.
        w.ClickRow(0);
        w.list()->setFocus();
        QTest::keyClick(w.list(), Qt::Key_Tab);
        // The focus lies in a widget inside the explorer and not on the explorer itself, so the
        // test asks whether it is an ancestor.
        QVERIFY(w->explorer()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w.control(IDC_REVERT)->hasFocus());
        // Shift+Tab from the list skips the disabled start-address box for the view buttons.
        w.list()->setFocus();
        QTest::keyClick(w.list(), Qt::Key_Backtab);
        // Any of the radio buttons will do; the cast gives null for a widget of another class and
        // when nothing has the focus.
        QVERIFY(qobject_cast<QRadioButton*>(QApplication::focusWidget()));
    }

    void closedColumnsOpenByDragAndFromTheHeaderMenu() {
        WindowHarness w;
        w.Drop({kDemoImage});
        auto* list = static_cast<shell::FileList*>(w.list());
        QHeaderView* header = list->horizontalHeader();
        // The texts of the closed Offset column are kept here and compared at the end, after it
        // has been opened and closed again.
        const QStringList offsets = w.Column(7);

        // Dragging right from the divider after Sector opens GEOS, not Sector.
        const int sector = header->sectionSize(5);
        // If the columns reach past the visible header, the divider is taken as the last visible
        // pixel, so that the press still lands inside.
        const int divider =
            std::min(header->sectionViewportPosition(5) + sector, header->viewport()->width() - 1);
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider, y));
        QTest::mouseMove(header->viewport(), QPoint(divider + 40, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider + 40, y));
        QCOMPARE(header->sectionSize(5), sector);
        QVERIFY(header->sectionSize(6) >= 30);

        // The menu has no parent, so the pointer owns it, and the actions in items are valid only
        // as long as it lives. It is built after the drag, which is why GEOS is already ticked.
        std::unique_ptr<QMenu> menu(list->ColumnMenu(nullptr));
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 8);
        QCOMPARE(items[7]->text(), "Offset");
        QVERIFY(items[6]->isChecked() && !items[7]->isChecked());
        items[7]->trigger();
        QVERIFY(header->sectionSize(7) > 0);
        items[1]->trigger();  // File Name closed and opened again at its width
        QCOMPARE(header->sectionSize(1), 0);
        items[1]->trigger();
        QCOMPARE(header->sectionSize(1), 145);
        items[7]->trigger();
        QCOMPARE(header->sectionSize(7), 0);
        QCOMPARE(w.Column(7), offsets);
    }

    void closingDeletesTheTemporaryFiles_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<int>("result");
        // The two ways out give different results: closing the window counts as Cancel and File
        // Exit as OK.
        QTest::newRow("window closed") << false << int(platform::kIdCancel);
        QTest::newRow("File Exit") << true << int(platform::kIdOk);
    }

    void closingDeletesTheTemporaryFiles() {
        QFETCH(bool, byMenu);
        QFETCH(int, result);
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(0);
        // Showing a BASIC row writes view.html. Without this check the test could pass because the
        // file had never been there.
        QVERIFY(QFile::exists(DataFolder() + "/view.html"));
        if (byMenu)
            w->menuAction(ID_FILE_EXIT)->trigger();
        else
            w->close();
        QCOMPARE(w->endResult(), std::optional<int>(result));
        QVERIFY(!w->isVisible());
        // Only the page made for viewing goes; the instructions stay in the data folder.
        QVERIFY(!QFile::exists(DataFolder() + "/view.html"));
        QVERIFY(QFile::exists(DataFolder() + "/instructions.html"));
    }

    void badImagesShowTheirMessages_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("rowsListed");
        const QString folder = QString::fromStdString(test::TempFolder());
        // The file is closed when this function returns and the object goes away. QTest runs the
        // rows only after that, so the text is on disk by then.
        QFile text(folder + "/notes.txt");
        text.open(QIODevice::WriteOnly);
        text.write("hello");
        QTest::newRow("not an image")
            << text.fileName()
            << "notes.txt\n\nNot a disk image or file that Varnello reads (D64, D71, D81, D80, "
               "D82, G64, G71, T64, Lynx, P00, PRG, NIB, X64, Zipcode, CVT, ARC, Arkive, LBR, DNP, "
               "D1M, D2M, D4M)"
            << int(QMessageBox::Warning) << 0;
        // The folder's name ends like an image's, and it gets the message for a failed open
        // instead of the one for an unknown kind of file.
        QDir(folder).mkdir("folder.d64");
        QTest::newRow("a folder") << folder + "/folder.d64"
                                  << "Unable to open file" << int(QMessageBox::Critical) << 0;
        // The second entry starts beyond the last track: the directory read stops there.
        auto image = test::ImageBuilder::D64();
        image.SetEntry(1, 0, {.first = {17, 0}, .name = "FIRST"});
        // A D64 has 35 tracks as a rule, so track 75 cannot exist. FIRST, read before it, stays in
        // the list, hence the one row expected beside the message.
        image.SetEntry(1, 1, {.first = {75, 0}, .name = "BROKEN"});
        QTest::newRow("directory unreadable")
            << QString::fromStdString(image.Save("broken.d64"))
            << "broken.d64\n\nUnable to read directory." << int(QMessageBox::Critical) << 1;
    }

    void badImagesShowTheirMessages() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(int, rowsListed);
        WindowHarness w;
        w.Drop({path});
        QCOMPARE(w.messages.size(), size_t(1));
        QCOMPARE(w.messages[0].text, message);
        QCOMPARE(int(w.messages[0].icon), icon);
        QCOMPARE(w.list()->rowCount(), rowsListed);
        // The window stays usable: the next image opens.
        w.Drop({kDemoImage});
        QCOMPARE(w.list()->rowCount(), 4);
    }

    void doubtfulImageAsksWithNoAsDefault() {
        QTemporaryDir folder;
        // The demo image is copied because the test changes it. Five more bytes give the copy a
        // length that no longer fits, which makes the window ask.
        QFile::copy(kDemoImage, folder.filePath("long.d64"));
        QFile file(folder.filePath("long.d64"));
        file.open(QIODevice::Append);
        file.write("extra");
        // Closing writes out the added bytes; the window reads the file by its name and has to
        // find them there.
        file.close();
        WindowHarness w;
        w.Drop({file.fileName()});  // unanswered: the default button
        QCOMPARE(w.messages.size(), size_t(1));
        QVERIFY(w.messages[0].text.endsWith("Continue?"));
        QCOMPARE(w.list()->rowCount(), 0);
        // With Yes as the answer the same file opens and lists all four rows, so the bytes at the
        // end do no harm to the directory.
        w.answer = [](const auto&) { return QMessageBox::Yes; };
        w.Drop({file.fileName()});
        QCOMPARE(w.list()->rowCount(), 4);
    }

    void menuCommands() {
        WindowHarness w;
        // File Open: the dialog's title and filters, then the chosen file opens.
        w.dialogHandler = [](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            // A failed comparison returns from this handler only, so the dialog would then be left
            // without a chosen file. The file dialog matches names by the last parentheses of each
            // filter; the ones before are part of the label.
            QCOMPARE(
                files.nameFilters(),
                QStringList(
                    {"Commodore files (*.d64;*.d71;*.d81;*.d80;*.d82;*.g64;*.g71;*.t64;"
                     "*.lnx;*.p00;*.prg;*.nib;*.x64;1!*;*.cvt;*.arc;*.ark;*.lbr;*.dnp;*.d1m;*.d2m;*"
                     ".d4m) (*.d64 *.d71 *.d81 *.d80 "
                     "*.d82 *.g64 *.g71 *.t64 *.lnx *.[pPsSuUrRdD][0-9][0-9] *.prg *.nib *.x64 1!* "
                     "2!* 3!* 4!* *.cvt *.arc *.sda *.sfx *.ark *.lbr *.dnp *.d1m *.d2m *.d4m)",
                     "Archives (*.zip;*.7z;*.tar;*.tar.gz;*.tgz;*.tar.bz2;*.tbz2;*.tbz;"
                     "*.tar.xz;*.txz;*.lha;*.lzh;*.gz;*.bz2;*.xz) (*.zip *.7z *.tar "
                     "*.tar.gz *.tgz *.tar.bz2 *.tbz2 *.tbz *.tar.xz *.txz *.lha *.lzh "
                     "*.gz *.bz2 *.xz)",
                     "All files, (*.*) (*)"}));
            files.selectFile(kDemoImage);
            // accept is protected in QFileDialog, so it is called by name as a slot.
            QMetaObject::invokeMethod(&files, "accept");
        };
        w->menuAction(ID_FILE_OPEN)->trigger();
        QCOMPARE(w.dialogs, std::vector<QString>({"Select file"}));
        QCOMPARE(w.list()->rowCount(), 4);

        w->menuAction(ID_EPYX_BASIC)->trigger();
        QVERIFY(w->menuAction(ID_EPYX_BASIC)->isChecked());
        w.Drop({kDemoImage});  // a new image switches the Epyx tokens off
        QVERIFY(!w->menuAction(ID_EPYX_BASIC)->isChecked());

        w.ClickRow(1);
        // Closing the image undoes more than the list: title, status, view and page all return to
        // what they are without a disk, even though a machine code row was shown.
        w->menuAction(ID_FILE_CLOSE)->trigger();
        QCOMPARE(w.list()->rowCount(), 0);
        QCOMPARE(w->windowTitle(), "Varnello");
        QCOMPARE(w.Text(IDC_STATUS), "No Disk");
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        QVERIFY(w.ShownText().contains("Browse D64 and D71 disk image files."));
    }

    // File > Recent Images offers the image opened last, first, and opens it again.
    void recentImagesMenu() {
        WindowHarness w;
        w.Drop({kDemoImage});
        // The image is closed first, so the four rows below can only come from the menu item.
        w->menuAction(ID_FILE_CLOSE)->trigger();
        QMenu* recent = nullptr;
        // The submenu has no command number to look it up by, so it is searched for by its text in
        // the first menu of the bar.
        for (QAction* action : w->menuBar()->actions().front()->menu()->actions()) {
            if (action->menu() && action->text() == "&Recent Images")
                recent = action->menu();
        }
        QVERIFY(recent && recent->isEnabled());
        // The menu shows the canonical path, which can differ in spelling from the one that was
        // dropped. The "&1" makes the digit the item's access key.
        const QString demo = QFileInfo(kDemoImage).canonicalFilePath();
        QCOMPARE(recent->actions().front()->text(), "&1 " + demo);
        recent->actions().front()->trigger();
        QCOMPARE(w.list()->rowCount(), 4);

        // A folder opened as a collection comes first, and opens as one again.
        const QString samples = QFileInfo(kDemoImage).absolutePath();
        w->OpenFolder(samples);
        QCOMPARE(recent->actions().front()->text(), "&1 " + samples);
        // The pane is hidden by hand, so that its return shows the folder was opened again as a
        // collection. The first item is fetched anew each time, because opening something changes
        // the order.
        w->collectionPane()->hide();
        recent->actions().front()->trigger();
        QVERIFY(!w->collectionPane()->isHidden());
        QCOMPARE(w->collectionPane()->folder(), samples);
    }

    void aboutBox_data() {
        QTest::addColumn<QString>("email");
        QTest::newRow("no contact address") << "";
        QTest::newRow("contact address") << "team@example.org";
    }

    void aboutBox() {
        QFETCH(QString, email);
        WindowHarness w;
        // The address is set before the menu is used, since the box takes it from the window when
        // it opens.
        w->contactEmail = email;
        QStringList labels;
        bool linkShown = false;
        QString link;
        w.dialogHandler = [&](QDialog& dialog) {
            auto& about = dynamic_cast<shell::CAboutDlg&>(dialog);
            // A link in a dialog that is not shown counts as invisible, so the box is shown before
            // it is asked. The texts are copied out here because the dialog may be gone once the
            // handler returns.
            about.show();
            for (const QLabel* label : about.findChildren<QLabel*>()) {
                labels << label->text();
            }
            linkShown = about.contactLink()->isVisible();
            link = about.contactLink()->text();
            about.accept();
        };
        // One About item, so Alt+H, A opens it rather than moving between two.
        auto* help =
            qobject_cast<QMenu*>(w->menuAction(ID_HELP_ABOUT)->associatedObjects().value(0));
        QVERIFY(help);
        const QList<QAction*> helpItems = help->actions();
        QCOMPARE(std::count_if(helpItems.begin(), helpItems.end(),
                               [](const QAction* a) { return a->text().contains("About"); }),
                 1);
        QTest::keyClick(w.window.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(help->isVisible());
        QTest::keyClick(help, Qt::Key_A);
        QTRY_COMPARE(w.dialogs, std::vector<QString>({"About Varnello"}));
        QVERIFY(!help->isVisible());
        QVERIFY(labels.contains("Varnello, Version 1.0.0"));
        QVERIFY(labels.contains("The Varnello developers"));
        // An empty address hides the link, and any other address shows it with a mailto target.
        QCOMPARE(linkShown, !email.isEmpty());
        if (!email.isEmpty())
            QVERIFY(link.contains("href=\"mailto:" + email + "\""));
    }

    void textViewsSelectAndCopyExactly() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(1);
        shell::LineView* view = w.textView(IDC_ASSEMBLY_TEXT);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The control's text has "\r\n" where the view has line breaks, so it is converted before
        // it is compared with the clipboard.
        const QString expected =
            QString::fromStdString(w->ControlText(IDC_ASSEMBLY_TEXT)).replace("\r\n", "\n");
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // A drag over the first row's address, then Shift+Right one more character.
        const QFontMetrics metrics(view->font());
        // The text starts 4 pixels in from the edges, so this is the middle of the first row. The
        // drag covers four character widths: at 8 pixels each it goes from x = 4 to 36 and selects
        // "c000", and Shift+Right adds the colon.
        const int y = 4 + metrics.lineSpacing() / 2;
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(4, y));
        QTest::mouseMove(view->viewport(), QPoint(4 + 4 * metrics.horizontalAdvance('M'), y));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {},
                            QPoint(4 + 4 * metrics.horizontalAdvance('M'), y));
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(view->SelectedText(), "c000:");
    }

    void commandLine() {
        using shell::CommandLine;
        QCOMPARE(shell::ParseCommandLine({"disk.d64"}).image, "disk.d64");
        // The version option wins even with another argument after it, while two images or an
        // unknown option are usage errors. After "--" a leading dash is part of a file name.
        QVERIFY(shell::ParseCommandLine({"--version", "x"}).action == CommandLine::Action::Version);
        QVERIFY(shell::ParseCommandLine({"a.d64", "b.d64"}).action ==
                CommandLine::Action::UsageError);
        QVERIFY(shell::ParseCommandLine({"--bogus"}).action == CommandLine::Action::UsageError);
        QCOMPARE(shell::ParseCommandLine({"--", "-odd.d64"}).image, "-odd.d64");

        // Here the built program itself is run, so its exit code and exact output are tested along
        // with the parser.
        QProcess version;
        version.start(VARNELLO_PROGRAM, {"--version"});
        QVERIFY(version.waitForFinished(20000));
        QCOMPARE(version.exitCode(), 0);
        QCOMPARE(version.readAllStandardOutput(), "varnello 1.0.0\n");
    }

    // The program opens an image named on its command line as a drop would: the first page it
    // writes is the "Select a file" page of an open.
    void programOpensTheImageItIsGiven() {
        QTemporaryDir dataHome;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets a data folder of its own, so the page waited for below cannot be one left
        // by an earlier test, and it draws offscreen, without a display.
        env.insert("XDG_DATA_HOME", dataHome.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(VARNELLO_PROGRAM, {kDemoImage});
        QVERIFY(program.waitForStarted());
        const QString viewPage = dataHome.path() + "/Varnello/view.html";
        // The program keeps running after it has opened the image, so the test watches for the
        // page instead of waiting for an end.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(viewPage), 20000);
        // The page is read once the process has ended and can no longer be writing it. This relies
        // on terminate leaving the file in place, where an ordinary close deletes it.
        program.terminate();
        program.waitForFinished(10000);
        QFile page(viewPage);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("Select a file"));
    }
};

// These suites are defined in files of their own, and each returns its number of failed tests. A
// new one needs both a declaration here and a term in main's sum, or it is never run.
int RunListingPageTests(int argc, char** argv);
int RunLineViewAccessibilityTests(int argc, char** argv);
int RunDataFolderTests(int argc, char** argv);
int RunWindowFitTests(int argc, char** argv);
int RunFindBarTests(int argc, char** argv);
int RunSaveDragTests(int argc, char** argv);
int RunCollectionTests(int argc, char** argv);
int RunBlockMapWindowTests(int argc, char** argv);
int RunPictureViewTests(int argc, char** argv);
int RunCommodoreCharsTests(int argc, char** argv);
int RunWindowSettingsTests(int argc, char** argv);
int RunFontTests(int argc, char** argv);
int RunFirstPaintTests(int argc, char** argv);
int RunKeysAndTextsTests(int argc, char** argv);
int RunFileListTests(int argc, char** argv);
int RunCheckDiskWindowTests(int argc, char** argv);
int RunContentsSearchTests(int argc, char** argv);

int main(int argc, char** argv) {
    // Nothing a test does reaches the user's own data folder.
    QTemporaryDir dataHome;
    // The variable is set before the application and any window exist, so nothing can look up the
    // old folder first. dataHome is declared before app and therefore outlives it; the folder is
    // removed last.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QApplication app(argc, argv);
    MainWindowTest tests;
    // The window tests finish before the sum below begins. C++ does not fix the order in which the
    // terms of a sum are evaluated, so no other suite may depend on one having run before it. The
    // exit code is 0 only when no suite reports a failure.
    const int failed = QTest::qExec(&tests, argc, argv);
    return failed + RunListingPageTests(argc, argv) + RunLineViewAccessibilityTests(argc, argv) +
           RunDataFolderTests(argc, argv) + RunWindowFitTests(argc, argv) +
           RunFindBarTests(argc, argv) + RunSaveDragTests(argc, argv) +
           RunCollectionTests(argc, argv) + RunBlockMapWindowTests(argc, argv) +
           RunCommodoreCharsTests(argc, argv) + RunPictureViewTests(argc, argv) +
           RunWindowSettingsTests(argc, argv) + RunFontTests(argc, argv) +
           RunFirstPaintTests(argc, argv) + RunKeysAndTextsTests(argc, argv) +
           RunFileListTests(argc, argv) + RunCheckDiskWindowTests(argc, argv) +
           RunContentsSearchTests(argc, argv);
}

#include "main_window_test.moc"
