// A main window for one test: started, shown, with every modal dialog and message box
// answered by the test instead of a nested event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/explorer.h"
#include "shell/line_view.h"
#include "shell/main_window.h"

namespace varnello::test {

constexpr const char* kDemoImage = VARNELLO_SAMPLES_DIR "/demo.d64";

struct ShownMessage {
    QString text;
    QMessageBox::Icon icon;
    QString caption;
};

class WindowHarness {
  public:
    // Answers each message box: the button to click (QMessageBox::Ok, Yes or No).
    using Answer = std::function<QMessageBox::StandardButton(const ShownMessage&)>;
    // Handles any other modal dialog.
    using DialogHandler = std::function<void(QDialog&)>;

    explicit WindowHarness(viewer::DialogOptions options = {})
        : window(std::make_unique<shell::MainWindow>(std::move(options))) {
        window->modalHook = [this](QDialog& dialog) { Respond(dialog); };
        // A laptop's screen, with room for the collection pane beside the window.
        window->availableArea = QRect(0, 0, 1366, 740);
        window->Start();
        window->show();
        QApplication::processEvents();
    }

    ~WindowHarness() {
        // Tests that did not close the window still leave no temporary files behind.
        if (!window->endResult())
            window->dialog().OnClose();
    }

    shell::MainWindow& operator*() { return *window; }
    shell::MainWindow* operator->() { return window.get(); }

    QTableWidget* list() { return window->list(); }
    QWidget* control(int id) { return window->control(id); }
    shell::LineView* textView(int id) { return window->textView(id); }
    QString Text(int id) { return QString::fromStdString(window->ControlText(id)); }

    // The view control on top, as the user sees it.
    int VisibleView() {
        int visible = 0;
        for (const int id : viewer::kViewControl) {
            if (control(id)->isVisible())
                visible = visible == 0 ? id : -1;  // -1: more than one
        }
        return visible;
    }

    // What the visible view shows.
    QString ShownText() {
        const int id = VisibleView();
        if (id == viewer::IDC_BROWSER)
            return window->explorer()->PlainText();
        return id > 0 ? textView(id)->Text() : QString();
    }

    void Drop(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        auto* data = new QMimeData;
        data->setUrls(urls);
        const QPoint where = window->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(where, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        QApplication::processEvents();
        delete data;
    }

    void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) {
        const QRect cell = list()->visualItemRect(list()->item(row, 1));
        QTest::mouseClick(list()->viewport(), button, {}, cell.center());
        if (button == Qt::RightButton) {
            // Offscreen, a right click does not turn into a context-menu request by itself.
            QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(),
                                   list()->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list()->viewport(), &menu);
        }
        QApplication::processEvents();
    }

    void ClickHeader(int column) {
        QHeaderView* header = list()->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    void Click(int id) {
        QTest::mouseClick(control(id), Qt::LeftButton, {}, QPoint(4, control(id)->height() / 2));
    }

    // The texts of column `column`, top to bottom.
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < list()->rowCount(); ++row) {
            texts << list()->item(row, column)->text();
        }
        return texts;
    }

    std::unique_ptr<shell::MainWindow> window;
    std::vector<ShownMessage> messages;
    std::vector<QString> dialogs;  // window titles of the other modal dialogs shown
    Answer answer;
    DialogHandler dialogHandler;

  private:
    void Respond(QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messages.push_back({box->text(), box->icon(), box->windowTitle()});
            QMessageBox::StandardButton button = QMessageBox::Ok;
            if (answer)
                button = answer(messages.back());
            else if (box->defaultButton())
                button = box->standardButton(box->defaultButton());
            box->button(button)->click();
            return;
        }
        dialogs.push_back(dialog.windowTitle());
        if (dialogHandler)
            dialogHandler(dialog);
        else
            dialog.reject();
    }
};

}  // namespace varnello::test
