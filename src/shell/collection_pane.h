// The pane at the left of the window: the tree of an open collection, and the hits of a search
// of its file names (or of the open image's), run on a thread while the window keeps working.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "viewer/collection_content_search.h"
#include "viewer/collection_search.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeView;
class QTreeWidget;

namespace varnello::shell {

class CollectionModel;
class FittedColumns;

class CollectionPane : public QWidget {
    Q_OBJECT

  public:
    explicit CollectionPane(QWidget* parent = nullptr);
    ~CollectionPane() override;

    // Shows the pane with the tree of `folder`.
    void OpenFolder(const QString& folder);
    bool HasCollection() const;
    QString folder() const;

    // Searches every image of the collection for names matching the search box's `text`; the
    // hits replace the tree when the search ends.
    void SearchCollection(const QString& text);
    // A search of the collection's folder on a thread of its own, shown and cancelled as the
    // name search is; `about` follows the count of hits: "3 files for \"term\"".
    using FolderSearch = std::function<viewer::SearchResult(const std::vector<std::string>& paths,
                                                            viewer::SearchProgress& progress)>;
    void RunSearch(const QString& about, FolderSearch search);
    // Searches the files' views of the images at and below `path` (the collection's folder, or
    // an open image) for `text`; the lines found replace the tree when the search ends.
    void SearchContents(const QString& text, const QString& path);
    // Shows the hits of a search made at once (the open image's).
    void ShowHits(const QString& text, std::vector<viewer::SearchHit> hits);
    // Stops a running search; its hits so far are shown. False when none runs.
    bool CancelSearch();
    bool Searching() const { return search_ != nullptr; }
    // Back from the hits to the tree, or closes the pane when there is no collection.
    void Back();

    // Opens the image or the hit at the tree's or the hit list's current row.
    void ChooseCurrent();

    QTreeView* tree() const { return tree_; }
    QTreeWidget* hits() const { return hits_; }
    QTreeWidget* contentHits() const { return contentHits_; }
    QLabel* status() const { return status_; }
    CollectionModel* model() const { return model_; }
    const std::vector<viewer::SearchHit>& shownHits() const { return shownHits_; }

  signals:
    void imageChosen(const QString& path);
    void hitChosen(const QString& path, int row);
    // After hitChosen for a line of a contents search: the row's file is to be shown in `view`
    // with `find` found in it.
    void contentHitChosen(const QString& path, viewer::ContentView view, const QString& find);
    void searchFinished();

  private:
    struct Search;
    void ChooseImage(const QModelIndex& index);
    void ChooseHit(int index);
    void ChooseContentHit(int index);
    void StartSearch(const std::shared_ptr<Search>& search, std::function<void()> run);
    void ShowContentHits(const Search& search);
    // `search` must not be search_ itself, which is reset here.
    void Finish(const std::shared_ptr<Search>& search);
    void ShowFound(const QString& about, std::vector<viewer::SearchHit> hits);
    void ShowProgress();
    QString HitPath(const std::string& path) const;

    QLabel* status_ = nullptr;
    QPushButton* back_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTreeView* tree_ = nullptr;
    QTreeWidget* hits_ = nullptr;
    QTreeWidget* contentHits_ = nullptr;
    CollectionModel* model_ = nullptr;
    FittedColumns* treeColumns_ = nullptr;
    FittedColumns* hitColumns_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    std::shared_ptr<Search> search_;
    std::jthread searchThread_;
    std::vector<viewer::SearchHit> shownHits_;
    std::vector<viewer::ContentSearchHit> shownContentHits_;
    QString contentPattern_;  // the text the shown content hits were found by
};

}  // namespace varnello::shell
