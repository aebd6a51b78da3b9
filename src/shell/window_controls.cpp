// The main window as the dialog sees it: platform::Window on the Qt widgets.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "platform/reverse_text.h"
#include "shell/about_dlg.h"
#include "shell/collection_pane.h"
#include "shell/explorer.h"
#include "shell/fonts.h"
#include "shell/line_view.h"
#include "shell/main_window.h"
#include "shell/picture_view.h"
#include "shell/rename_dlg.h"
#include "shell/reverse_text_delegate.h"
#include "viewer/collection_search.h"

namespace varnello::shell {

using namespace viewer;

namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Description|pattern;pattern|...||" as Qt name filters: "Description (pattern pattern)".
// "*.*" means every file there, as "*" does here.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == "*.*")
                pattern = "*";
        }
        filters << parts[i] + " (" + patterns.join(u' ') + ")";
    }
    return filters;
}

// Moves the list's current row without its signals reaching the dialog.
class ListUpdate {
  public:
    explicit ListUpdate(int& depth) : depth_(depth) { ++depth_; }
    ~ListUpdate() { --depth_; }

  private:
    int& depth_;
};

}  // namespace

QWidget* MainWindow::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

LineView* MainWindow::textView(int id) const {
    const auto found = textViews_.find(id);
    return found == textViews_.end() ? nullptr : found->second;
}

QAction* MainWindow::menuAction(int commandId) const {
    const auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

int MainWindow::RunModal(QDialog& dialog) {
    if (modalHook) {
        modalHook(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

platform::MessageBoxAnswer MainWindow::MessageBox(const std::string& text,
                                                  platform::MessageBoxKind kind) {
    using platform::MessageBoxAnswer;
    using platform::MessageBoxKind;
    const bool question = kind == MessageBoxKind::YesNoWarning;
    QMessageBox box(kind == MessageBoxKind::OkError ? QMessageBox::Critical : QMessageBox::Warning,
                    "Varnello", ToQString(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    if (question) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    RunModal(box);
    if (!question)
        return MessageBoxAnswer::Ok;
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageBoxAnswer::Yes
                                                               : MessageBoxAnswer::No;
}

void MainWindow::SetWindowTitle(const std::string& title) {
    setWindowTitle(ToQString(title));
    RefreshBlockMapSoon();  // another image, or none
}

void MainWindow::SetControlText(int id, std::string text) {
    if (LineView* view = textView(id)) {
        view->SetText(std::move(text));
    } else if (auto* label = qobject_cast<QLabel*>(control(id))) {
        // A label has no reverse video: its characters are drawn plain.
        label->setText(ToQString(platform::WithoutReverseMarks(text)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control(id))) {
        // The search box's cue is shown greyed, never as text the user has to delete.
        if (id == IDC_SEARCH && text == kSearchCue) {
            edit->clear();
            edit->setPlaceholderText(ToQString(text));
        } else {
            edit->setText(ToQString(text));
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control(id))) {
        button->setText(ToQString(text));
    }
}

std::string MainWindow::ControlText(int id) const {
    QString text;
    if (LineView* view = textView(id)) {
        text = view->Text().replace(u'\n', "\r\n");
    } else if (auto* label = qobject_cast<QLabel*>(control(id))) {
        text = label->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control(id))) {
        text = edit->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control(id))) {
        text = button->text();
    }
    return text.toStdString();
}

void MainWindow::ShowControl(int id, bool visible) {
    if (QWidget* widget = control(id))
        widget->setVisible(visible);
}

void MainWindow::EnableControl(int id, bool enabled) {
    // The search box also searches an open collection.
    if (QWidget* widget = control(id))
        widget->setEnabled(enabled || (id == IDC_SEARCH && pane_->HasCollection()));
}

void MainWindow::CheckRadioButton(int firstId, int lastId, int checkedId) {
    // Leaving every button of the group unchecked needs a group that allows it for a moment.
    viewButtons_->setExclusive(false);
    for (int id = firstId; id <= lastId; ++id) {
        if (QAbstractButton* button = viewButtons_->button(id))
            button->setChecked(id == checkedId);
    }
    viewButtons_->setExclusive(true);
}

void MainWindow::CheckMenuItem(int commandId, bool checked) {
    if (QAction* action = menuAction(commandId))
        action->setChecked(checked);
    if (commandId == viewer::ID_VIEW_COMMODORE_CHARS)
        UseCommodoreFont(checked);
}

void MainWindow::EnableMenuItem(int commandId, bool enabled) {
    if (QAction* action = menuAction(commandId))
        action->setEnabled(enabled);
}

void MainWindow::Navigate(const std::string& path) {
    explorer_->Navigate(QFile::decodeName(QByteArray::fromStdString(path)));
}

void MainWindow::ShowPage(std::string html) {
    explorer_->ShowPage(std::move(html));
}

void MainWindow::ShowListing(platform::StyledListing listing) {
    explorer_->ShowListing(std::move(listing));
}

void MainWindow::ShowPicture(platform::RgbPicture picture) {
    picture_->ShowPicture(picture);
}

void MainWindow::ListDeleteAllItems() {
    ListUpdate update(listUpdates_);
    list_->setRowCount(0);
    ListShowSortColumn(-1);  // rows put back say their order again
    RefreshBlockMapSoon();   // another directory, or the rows sorted
}

void MainWindow::ListInsertItem(int index, const std::string& text) {
    ListUpdate update(listUpdates_);
    index = std::clamp(index, 0, list_->rowCount());
    list_->insertRow(index);
    for (int column = 0; column < kColumnCount; ++column) {
        auto* item = new QTableWidgetItem(column == 0 ? ToQString(text) : QString());
        item->setTextAlignment(Qt::Alignment(list_->horizontalHeaderItem(column)->textAlignment()));
        list_->setItem(index, column, item);
    }
}

void MainWindow::ListSetItemText(int index, int column, const std::string& text) {
    if (QTableWidgetItem* item = list_->item(index, column)) {
        // Reverse-video marks go to the list's delegate; the item's text has none.
        const bool marked =
            text.find_first_of({platform::kReverseOn, platform::kReverseOff}) != std::string::npos;
        item->setText(ToQString(marked ? platform::WithoutReverseMarks(text) : text));
        item->setData(ReverseTextDelegate::kMarkedTextRole, marked ? ToQString(text) : QString());
        if (commodoreFont_ && column == viewer::kColumnFileName)
            item->setFont(CommodoreFont());
    }
}

std::string MainWindow::ListItemText(int index, int column) const {
    const QTableWidgetItem* item = list_->item(index, column);
    return item ? item->text().toStdString() : std::string();
}

int MainWindow::ListItemCount() const {
    return list_->rowCount();
}

int MainWindow::ListSelectionMark() const {
    // Focus can make a row current without selecting it; only a selected row is marked. The
    // selection is read rather than the current row: it changes first.
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void MainWindow::ListSetSelectionMark(int index) {
    ListUpdate update(listUpdates_);
    if (index < 0 || index >= list_->rowCount()) {
        list_->setCurrentCell(-1, -1);
        list_->clearSelection();
    } else {
        list_->setCurrentCell(index, 0);
    }
}

void MainWindow::ListShowSortColumn(int column) {
    list_->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
}

std::optional<std::string> MainWindow::OpenFileDialog(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& folder) {
    const QString start = QFile::decodeName(QByteArray::fromStdString(folder));
    QFileDialog dialog(this, ToQString(title),
                       !start.isEmpty() && QDir(start).exists() ? start : QDir::homePath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFilters(filter));
    // The combo box shows the descriptions as they are written; the patterns work unseen.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (modalHook)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

std::optional<std::string> MainWindow::SaveFileDialog(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& defaultPath) {
    const QFileInfo start(QFile::decodeName(QByteArray::fromStdString(defaultPath)));
    QFileDialog dialog(this, ToQString(title),
                       start.dir().exists() ? start.dir().path() : QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.selectFile(start.fileName());
    if (modalHook)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void MainWindow::ShowAboutDialog() {
    CAboutDlg about(contactEmail, this);
    RunModal(about);
}

void MainWindow::SetRecentImages(const std::vector<std::string>& paths) {
    recentMenu_->clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        // The first nine get an access key; '&' in a path is written twice to show as itself.
        QString text = QFile::decodeName(paths[i].c_str()).replace(u'&', "&&");
        if (i < 9)
            text = QString("&%1 %2").arg(i + 1).arg(text);
        connect(recentMenu_->addAction(text), &QAction::triggered, this,
                [this, i] { dialog_->OnRecentImage(static_cast<int>(i)); });
    }
    recentMenu_->setEnabled(!paths.empty());
}

void MainWindow::OpenCollection(const std::string& folder) {
    OpenFolder(QFile::decodeName(folder.c_str()));
}

void MainWindow::ShowRenameDialog() {
    CRenameDlg rename(this);
    RunModal(rename);
}

void MainWindow::EndDialog(int result) {
    endResult_ = result;
    if (!insideCloseEvent_)
        close();
}

}  // namespace varnello::shell
