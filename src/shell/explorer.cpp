#include "shell/explorer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "shell/line_view.h"
#include "shell/listing_page.h"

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPageLimit) {
        page_.clear();
    } else {
        const QByteArray bytes = file.readAll();
        page_.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    browser_->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + "/"));
    pending_ = true;
    if (isVisible())
        RenderPending();
}

void CExplorer1::ShowPage(std::string html) {
    path_.clear();
    page_ = std::move(html);
    pending_ = true;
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
    RenderPending();
    QStackedWidget::showEvent(event);
}

void CExplorer1::RenderPending() {
    if (!pending_)
        return;
    pending_ = false;
    if (std::optional<StyledText> listing = ParseListingPage(page_)) {
        listing_->SetStyledText(std::move(listing->text), std::move(listing->runs));
        setCurrentWidget(listing_);
        browser_->clear();
    } else {
        browser_->setHtml(QString::fromUtf8(page_.data(), static_cast<qsizetype>(page_.size())));
        setCurrentWidget(browser_);
    }
}

}  // namespace varnello::shell
