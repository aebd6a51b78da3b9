// The Rename File dialog. What is typed is never used: images are only read.
#pragma once

#include <QDialog>

class QLineEdit;

namespace varnello::shell {

class CRenameDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CRenameDlg(QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return nameEdit_; }

  private:
    QLineEdit* nameEdit_;
};

}  // namespace varnello::shell
