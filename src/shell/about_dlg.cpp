#include "shell/about_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "viewer/resource_ids.h"

namespace varnello::shell {

CAboutDlg::CAboutDlg(const QString& contactEmail, QWidget* parent)
    : QDialog(parent), contactLink_(new QLabel(this)) {
    setWindowTitle("About Varnello");
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/varnello.svg").pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel("Varnello, Version " VARNELLO_VERSION, this);
    auto* year = new QLabel("Copyright (C) 2026", this);
    auto* maker = new QLabel("The Varnello developers", this);
    auto* contactCaption = new QLabel("Contact:", this);
    contactLink_->setObjectName(QString::number(viewer::IDC_CONTACT_LINK));
    contactLink_->setText(
        QString("<a href=\"mailto:%1\">%1</a>").arg(contactEmail.toHtmlEscaped()));
    contactLink_->setTextFormat(Qt::RichText);
    contactLink_->setOpenExternalLinks(true);
    contactCaption->setVisible(!contactEmail.isEmpty());
    contactLink_->setVisible(!contactEmail.isEmpty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    layout->addWidget(icon, 0, 0, 4, 1);
    layout->addWidget(version, 0, 1, 1, 2);
    layout->addWidget(year, 1, 1, 1, 2);
    layout->addWidget(maker, 2, 1, 1, 2);
    layout->addWidget(contactCaption, 3, 1);
    layout->addWidget(contactLink_, 3, 2);
    layout->addWidget(buttons, 4, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace varnello::shell
