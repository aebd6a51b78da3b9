// The find bar under the views, as a browser has one: a field, "Case sensitive", the count of
// matches ("3 of 17"), previous and next, and a close button. It searches the view the user
// looks at as they type, marks every match there, and brings the current one into sight.
//
// Line views are searched as UTF-8 with platform::FindAll; the pages of the browser view (the
// instructions and the messages: a few kilobytes) with the document's own find.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "shell/line_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace varnello::shell {

class FindBar : public QWidget {
    Q_OBJECT

  public:
    // `shownView` names the view in sight: a LineView, a QTextBrowser, or nullptr.
    explicit FindBar(std::function<QWidget*()> shownView, QWidget* parent = nullptr);

    // Follows `view`: when it is shown, hidden or gets new text while the bar is open, the bar
    // searches the view in sight again.
    void Watch(QWidget* view);

    // Opens the bar on the view in sight with the field's text selected (Ctrl+F).
    void Open();
    // Moves to the next or previous match, round the end (F3, Shift+F3, Enter, Shift+Enter);
    // opens the bar when it is closed.
    void Next();
    void Previous();
    // Closes the bar and removes the marks; from inside the bar, the view gets the focus with
    // the current match selected.
    void Close();

    QLineEdit* field() const { return field_; }
    QCheckBox* caseSensitive() const { return caseSensitive_; }
    QLabel* count() const { return count_; }
    int MatchCount() const { return static_cast<int>(matches_.size()); }
    int CurrentMatch() const { return current_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Finds the field's text in the view in sight; the current match is the first at or after
    // the one before, or after the top of the view.
    void Search();
    void Step(int by);
    void ShowCurrent();
    void ClearMarks();
    void ShowCount();
    // Searches again once the views have settled (several changes come at once).
    void SearchLater();
    std::vector<LineView::Span> FindInBrowser(QTextBrowser* browser, const QString& needle) const;

    std::function<QWidget*()> shownView_;
    QLineEdit* field_;
    QCheckBox* caseSensitive_;
    QLabel* count_;
    QPointer<QWidget> target_;
    std::vector<LineView::Span> matches_;  // UTF-16 offsets in a line view, positions in a page
    int current_ = -1;
    bool searchPending_ = false;
};

}  // namespace varnello::shell
