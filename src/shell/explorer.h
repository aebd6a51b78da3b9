// The browser view: shows the HTML pages of the viewer. Navigate reads the page file again on
// every call, even for the path shown, so the page written last is the page seen.
//
// A page is read at once but laid out only when the view is visible: the dialog lists every
// selected file as BASIC, since the listing decides the status line, though most of those
// pages are never looked at. Our BASIC listing pages are shown in a line view; every other page
// goes to a QTextBrowser.
#pragma once

#include <QStackedWidget>
#include <QString>
#include <string>

class QTextBrowser;

namespace varnello::shell {

class LineView;

class CExplorer1 : public QStackedWidget {
    Q_OBJECT

  public:
    explicit CExplorer1(QWidget* parent = nullptr);

    void Navigate(const QString& path);
    void ShowPage(std::string html);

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
    std::string page_;
    bool pending_ = false;
    QString path_;
};

}  // namespace varnello::shell
