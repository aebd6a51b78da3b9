// The browser view: shows the HTML pages of the viewer. Navigate reads the page file again on
// every call, even for the path shown, so the page written last is the page seen.
//
// A page is read and laid out only when the view is visible: the dialog renders every view of a
// file, and most of them are never looked at. Listings are painted from their value in a line
// view; every other page goes to a QTextBrowser.
#pragma once

#include <QStackedWidget>
#include <QString>
#include <optional>
#include <string>

#include "platform/styled_listing.h"

class QTextBrowser;

namespace varnello::shell {

class LineView;

class CExplorer1 : public QStackedWidget {
    Q_OBJECT

  public:
    explicit CExplorer1(QWidget* parent = nullptr);

    void Navigate(const QString& path);
    void ShowPage(std::string html);
    // Shows the listing in place of the page handed over last.
    void ShowListing(platform::StyledListing listing);

    // The text the page shows, as a user would copy it.
    QString PlainText();
    // The path of the last Navigate; empty after a page shown from memory.
    const QString& path() const { return path_; }
    QTextBrowser* browser() const { return browser_; }
    LineView* listingView() const { return listing_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void RenderPending();

    QTextBrowser* browser_;
    LineView* listing_;
    // What is to be shown when the view is next visible: a page file (path_), a page in memory
    // or a listing.
    enum class Pending { Nothing, File, Page, Listing };
    Pending pending_ = Pending::Nothing;
    std::string page_;
    std::optional<platform::StyledListing> pendingListing_;
    QString path_;
};

}  // namespace varnello::shell
