// The search box's second kind of search: inside the files' BASIC, PETSCII and screen-code views
// rather than in their names. The switch that chooses the kind, and the list of the lines found.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "viewer/collection_content_search.h"

class QToolButton;
class QTreeWidget;

namespace varnello::shell {

// "Names | Contents": two buttons beside the search box, one of them down.
class SearchKindSwitch : public QWidget {
    Q_OBJECT

  public:
    explicit SearchKindSwitch(QWidget* parent = nullptr);

    // True when the box searches the files' contents.
    bool contents() const;
    QToolButton* namesButton() const { return names_; }
    QToolButton* contentsButton() const { return contents_; }

  private:
    QToolButton* names_;
    QToolButton* contents_;
};

// Sets up `list` for the lines a contents search finds: image, row, view, line and its text.
void SetUpContentHitList(QTreeWidget* list);

// Fills `list` with `hits`; `imageText` gives the Image column's text of an image's path.
void FillContentHitList(QTreeWidget* list, const std::vector<viewer::ContentSearchHit>& hits,
                        const std::function<QString(const std::string&)>& imageText);

// The view button that shows `view`.
int ViewButtonOf(viewer::ContentView view);

// What the find bar looks for to bring a hit's line into sight: the line itself, or the
// searched text where the line is too long to be a useful find text.
QString FindTextOf(const QString& line, const QString& searched);

}  // namespace varnello::shell
