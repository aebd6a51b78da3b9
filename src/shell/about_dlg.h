// The About box: program name and version, year and maker, and a contact link when the build
// names a contact address.
#pragma once

#include <QDialog>

class QLabel;

namespace varnello::shell {

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    // `contactEmail` empty: no contact line.
    explicit CAboutDlg(const QString& contactEmail, QWidget* parent = nullptr);

    QLabel* contactLink() const { return contactLink_; }

  private:
    QLabel* contactLink_;
};

}  // namespace varnello::shell
