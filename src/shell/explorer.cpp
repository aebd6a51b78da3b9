#include "shell/explorer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include "shell/line_view.h"
#include "shell/listing_text.h"

namespace varnello::shell {

namespace {

// More than any page of ours; a file this large is not shown.
constexpr qint64 kPageLimit = 64 << 20;

}  // namespace

CExplorer1::CExplorer1(QWidget* parent)
    : QStackedWidget(parent), browser_(new QTextBrowser(this)), listing_(new LineView(this)) {
    browser_->setOpenExternalLinks(true);
    listing_->SetWrap(true);
    addWidget(browser_);
    addWidget(listing_);
}

void CExplorer1::Navigate(const QString& path) {
    path_ = path;
    pending_ = Pending::File;
    pendingListing_.reset();
    if (isVisible())
        RenderPending();
}

void CExplorer1::ShowPage(std::string html) {
    path_.clear();
    page_ = std::move(html);
    pending_ = Pending::Page;
    pendingListing_.reset();
    if (isVisible())
        RenderPending();
}

void CExplorer1::ShowListing(platform::StyledListing listing) {
    page_.clear();
    pendingListing_ = std::move(listing);
    pending_ = Pending::Listing;
    if (isVisible())
        RenderPending();
}

QString CExplorer1::PlainText() {
    RenderPending();
    if (currentWidget() == listing_)
        return listing_->Text();
    return browser_->toPlainText();
}

void CExplorer1::showEvent(QShowEvent* event) {
    // While the window is not yet on the screen, the page waits for the events already queued:
    // an image opened at start replaces the instructions before they are laid out.
    const QWindow* shown = window()->windowHandle();
    if (shown != nullptr && shown->isExposed()) {
        RenderPending();
    } else {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible())
                    RenderPending();
            },
            Qt::QueuedConnection);
    }
    QStackedWidget::showEvent(event);
}

void CExplorer1::RenderPending() {
    const Pending pending = pending_;
    pending_ = Pending::Nothing;
    if (pending == Pending::Nothing)
        return;
    if (pending == Pending::Listing) {
        StyledText text =
            ListingText(*pendingListing_, listing_->viewport()->palette().color(QPalette::Base));
        pendingListing_.reset();
        listing_->SetStyledText(std::move(text.text), std::move(text.runs));
        setCurrentWidget(listing_);
        browser_->clear();
        return;
    }
    if (pending == Pending::File) {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kPageLimit) {
            page_.clear();
        } else {
            const QByteArray bytes = file.readAll();
            page_.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        browser_->document()->setBaseUrl(
            QUrl::fromLocalFile(QFileInfo(path_).absolutePath() + "/"));
    }
    browser_->setHtml(QString::fromUtf8(page_.data(), static_cast<qsizetype>(page_.size())));
    page_.clear();
    setCurrentWidget(browser_);
}

}  // namespace varnello::shell
