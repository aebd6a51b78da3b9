// Image > Check Disk: a tool window beside the main window with a line for each finding of the
// disk check on the image shown, and the summary under them. Choosing a line leads to the file
// or the block it names.
#pragma once

#include <QWidget>
#include <string>

#include "viewer/check_disk.h"

class QLabel;
class QListWidget;

namespace varnello::shell {

class CheckReportWindow : public QWidget {
    Q_OBJECT

  public:
    CheckReportWindow(const viewer::CMyVarnelloDlg& dialog, QWidget* parent);
    // Checks the image the dialog shows, unless it is the one checked last; true when the
    // report changed.
    bool Refresh();
    const viewer::CheckReport& report() const { return report_; }
    QListWidget* lines() const { return lines_; }
    QString summary() const;

  signals:
    // The user chose the line of finding `index`.
    void findingChosen(int index);
    // Closed: its blocks are no longer marked.
    void hidden();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    const viewer::CMyVarnelloDlg& dialog_;
    // What was checked: the image's path and the image itself (a partition opened in it is
    // another image under the same path).
    std::string checkedPath_;
    const void* checkedImage_ = nullptr;
    viewer::CheckReport report_;
    QListWidget* lines_ = nullptr;
    QLabel* summary_ = nullptr;
};

}  // namespace varnello::shell
