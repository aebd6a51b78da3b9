#include "shell/rename_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/fonts.h"
#include "viewer/resource_ids.h"

namespace varnello::shell {

CRenameDlg::CRenameDlg(QWidget* parent) : QDialog(parent), nameEdit_(new QLineEdit(this)) {
    setWindowTitle("Rename File");
    setFont(RequestedFont("Microsoft Sans Serif", 10, QFontDatabase::GeneralFont));
    auto* prompt = new QLabel("Type the new file name.", this);
    auto* limit = new QLabel("16 characters max.  No graphics!", this);
    prompt->setAlignment(Qt::AlignCenter);
    limit->setAlignment(Qt::AlignCenter);
    nameEdit_->setObjectName(QString::number(viewer::IDC_START_ADDRESS));
    nameEdit_->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(limit);
    layout->addSpacing(6);
    layout->addWidget(nameEdit_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

}  // namespace varnello::shell
