#include "shell/collection_pane.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/collection_model.h"
#include "shell/contents_search.h"
#include "shell/fitted_columns.h"

namespace varnello::shell {

struct CollectionPane::Search {
    QString about;  // after the count of hits: "for \"term\""
    QString text;   // a contents search's pattern
    viewer::SearchProgress progress;
    viewer::SearchResult result;  // written by the search's thread before it reports the end
    bool contents = false;        // a search of the files' views, its hits in contentResult
    viewer::ContentSearchResult contentResult;
};

namespace {

// The status line after a search: what was found ("3 files for \"term\""), and in how many
// images, or how far it came before it was cancelled.
QString FinishedStatus(const QString& found, bool cancelled, size_t searched, size_t images) {
    return cancelled ? QString("Search cancelled: %1 in the %2 of %3 images searched")
                           .arg(found)
                           .arg(searched)
                           .arg(images)
                     : QString("%1 in %2 images").arg(found).arg(images);
}

enum HitColumn { HitImage, HitRow, HitName, HitType, HitBlocks };

// A folder's path broken after each separator where the pane is too narrow for it whole.
QString WrappablePath(const QString& folder) {
    return QDir::toNativeSeparators(folder).replace(QDir::separator(),
                                                    QString(QDir::separator()) + QChar(0x200B));
}

}  // namespace

CollectionPane::CollectionPane(QWidget* parent) : QWidget(parent) {
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    back_ = new QPushButton("Back to the folder", this);
    back_->setAutoDefault(false);
    back_->hide();

    model_ = new CollectionModel(this);
    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setUniformRowHeights(true);
    tree_->setTextElideMode(Qt::ElideMiddle);
    // Disk names are short and the image's name tells more: the disk name gives way first.
    treeColumns_ =
        new FittedColumns(tree_, {CollectionModel::DiskNameColumn, CollectionModel::NameColumn});

    hits_ = new QTreeWidget(this);
    hits_->setColumnCount(5);
    hits_->setHeaderLabels({"Image", "Row", "Name", "Type", "Blocks"});
    hits_->setRootIsDecorated(false);
    hits_->setUniformRowHeights(true);
    hits_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hits_->setTextElideMode(Qt::ElideMiddle);
    // Row, type and blocks stay in sight; the image's path (shown whole as the tip) gives way
    // before the name that was searched for.
    hitColumns_ = new FittedColumns(hits_, {HitImage, HitName});

    pages_ = new QStackedWidget(this);
    pages_->addWidget(tree_);
    pages_->addWidget(hits_);
    contentHits_ = new QTreeWidget(this);
    SetUpContentHitList(contentHits_);
    pages_->addWidget(contentHits_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(status_);
    layout->addWidget(back_);
    layout->addWidget(pages_, 1);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &CollectionPane::ShowProgress);
    connect(back_, &QPushButton::clicked, this, &CollectionPane::Back);
    // A click or a double click on an image opens it; Enter comes through ChooseCurrent.
    connect(tree_, &QTreeView::clicked, this, &CollectionPane::ChooseImage);
    connect(tree_, &QTreeView::activated, this, &CollectionPane::ChooseImage);
    connect(hits_, &QTreeWidget::clicked, this,
            [this](const QModelIndex& index) { ChooseHit(index.row()); });
    connect(hits_, &QTreeWidget::activated, this,
            [this](const QModelIndex& index) { ChooseHit(index.row()); });
    connect(contentHits_, &QTreeWidget::clicked, this,
            [this](const QModelIndex& index) { ChooseContentHit(index.row()); });
    connect(contentHits_, &QTreeWidget::activated, this,
            [this](const QModelIndex& index) { ChooseContentHit(index.row()); });
    hide();
}

CollectionPane::~CollectionPane() {
    CancelSearch();
}

void CollectionPane::OpenFolder(const QString& folder) {
    CancelSearch();
    model_->SetRoot(folder);
    treeColumns_->Refit();
    tree_->expand(model_->index(0, 0));
    tree_->setCurrentIndex(model_->index(0, 0));
    pages_->setCurrentWidget(tree_);
    back_->hide();
    status_->setText(WrappablePath(folder));
    show();
}

bool CollectionPane::HasCollection() const {
    return !model_->root().isEmpty();
}

QString CollectionPane::folder() const {
    return model_->root();
}

void CollectionPane::ChooseImage(const QModelIndex& index) {
    if (index.isValid() && !model_->IsFolder(index))
        emit imageChosen(model_->PathOf(index));
}

void CollectionPane::ChooseHit(int index) {
    if (index >= 0 && index < static_cast<int>(shownHits_.size())) {
        const viewer::SearchHit& hit = shownHits_[index];
        emit hitChosen(QFile::decodeName(QByteArray::fromStdString(hit.image)), hit.row);
    }
}

void CollectionPane::ChooseContentHit(int index) {
    if (index >= 0 && index < static_cast<int>(shownContentHits_.size())) {
        const viewer::ContentSearchHit& found = shownContentHits_[index];
        const QString path = QFile::decodeName(QByteArray::fromStdString(found.image));
        emit hitChosen(path, found.hit.row);
        emit contentHitChosen(path, found.hit.view,
                              FindTextOf(QString::fromStdString(found.hit.text), contentPattern_));
    }
}

void CollectionPane::ChooseCurrent() {
    if (pages_->currentWidget() == contentHits_) {
        ChooseContentHit(contentHits_->currentIndex().row());
    } else if (pages_->currentWidget() == hits_) {
        ChooseHit(hits_->currentIndex().row());
    } else if (model_->IsFolder(tree_->currentIndex())) {
        tree_->setExpanded(tree_->currentIndex(), !tree_->isExpanded(tree_->currentIndex()));
    } else {
        ChooseImage(tree_->currentIndex());
    }
}

void CollectionPane::SearchCollection(const QString& text) {
    const std::string pattern = viewer::SearchPattern(text.toStdString());
    RunSearch(QString("for \"%1\"").arg(text),
              [pattern](const std::vector<std::string>& paths, viewer::SearchProgress& progress) {
                  return viewer::SearchCollection(paths, pattern, 0, progress);
              });
}

void CollectionPane::RunSearch(const QString& about, FolderSearch run) {
    CancelSearch();
    auto search = std::make_shared<Search>();
    search->about = about;
    search_ = search;
    const std::string root = QFile::encodeName(model_->root()).toStdString();
    StartSearch(search, [search, run = std::move(run), root] {
        search->result = run({root}, search->progress);
    });
}

void CollectionPane::SearchContents(const QString& text, const QString& path) {
    CancelSearch();
    auto search = std::make_shared<Search>();
    search->text = text;
    search->contents = true;
    search_ = search;
    const std::string pattern = text.toStdString();
    const std::string root = QFile::encodeName(path).toStdString();
    StartSearch(search, [search, pattern, root] {
        search->contentResult =
            viewer::SearchCollectionContents({root}, pattern, 0, search->progress);
    });
}

void CollectionPane::StartSearch(const std::shared_ptr<Search>& search, std::function<void()> run) {
    searchThread_ = std::jthread([this, search, run = std::move(run)] {
        run();
        QMetaObject::invokeMethod(
            this, [this, search] { Finish(search); }, Qt::QueuedConnection);
    });
    ShowProgress();
    progressTimer_->start();
}

bool CollectionPane::CancelSearch() {
    if (!search_)
        return false;
    search_->progress.cancel = true;
    searchThread_ = {};  // joins: the thread stops after the images it is reading
    // A copy: Finish resets search_.
    Finish(std::shared_ptr<Search>(search_));
    return true;
}

void CollectionPane::ShowProgress() {
    if (!search_)
        return;
    const size_t found = search_->progress.imagesFound;
    status_->setText(found == 0 ? QString("Searching… finding the images")
                                : QString("Searching… %1 of %2 images")
                                      .arg(search_->progress.imagesSearched.load())
                                      .arg(found));
}

void CollectionPane::Finish(const std::shared_ptr<Search>& search) {
    if (search != search_)
        return;  // a search cancelled earlier reporting its end
    progressTimer_->stop();
    search_.reset();
    if (search->contents) {
        ShowContentHits(*search);
        emit searchFinished();
        return;
    }
    const viewer::SearchResult& result = search->result;
    ShowFound(search->about, result.hits);
    const QString found = QString("%1 %2 %3")
                              .arg(result.hits.size())
                              .arg(result.hits.size() == 1 ? "file" : "files")
                              .arg(search->about);
    status_->setText(
        FinishedStatus(found, result.cancelled, result.imagesSearched, result.imagesFound));
    emit searchFinished();
}

QString CollectionPane::HitPath(const std::string& path) const {
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    return HasCollection() ? QDir(model_->root()).relativeFilePath(file) : QDir(file).dirName();
}

void CollectionPane::ShowHits(const QString& text, std::vector<viewer::SearchHit> hits) {
    ShowFound(QString("for \"%1\"").arg(text), std::move(hits));
}

void CollectionPane::ShowFound(const QString& about, std::vector<viewer::SearchHit> hits) {
    shownHits_ = std::move(hits);
    hits_->clear();
    QList<QTreeWidgetItem*> items;
    for (const viewer::SearchHit& hit : shownHits_) {
        auto* item = new QTreeWidgetItem(
            {HitPath(hit.image), QString::number(hit.row), QString::fromStdString(hit.name),
             QString::fromStdString(hit.type), QString::number(hit.blocks)});
        item->setToolTip(HitImage, QFile::decodeName(QByteArray::fromStdString(hit.image)));
        item->setToolTip(HitName, item->text(HitName));
        item->setTextAlignment(HitRow, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(HitBlocks, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    hits_->addTopLevelItems(items);
    hitColumns_->Refit();
    if (!items.isEmpty())
        hits_->setCurrentItem(items.front());
    pages_->setCurrentWidget(hits_);
    back_->setText(HasCollection() ? "Back to the folder" : "Close");
    back_->show();
    status_->setText(QString("%1 %2 %3")
                         .arg(shownHits_.size())
                         .arg(shownHits_.size() == 1 ? "file" : "files")
                         .arg(about));
    show();
}

void CollectionPane::ShowContentHits(const Search& search) {
    const viewer::ContentSearchResult& result = search.contentResult;
    shownContentHits_ = result.hits;
    contentPattern_ = search.text;
    FillContentHitList(contentHits_, shownContentHits_,
                       [this](const std::string& path) { return HitPath(path); });
    pages_->setCurrentWidget(contentHits_);
    back_->setText(HasCollection() ? "Back to the folder" : "Close");
    back_->show();
    const QString found = QString("%1 %2 for \"%3\"")
                              .arg(result.hits.size())
                              .arg(result.hits.size() == 1 ? "line" : "lines")
                              .arg(search.text);
    status_->setText(
        FinishedStatus(found, result.cancelled, result.imagesSearched, result.imagesFound));
    show();
}

void CollectionPane::Back() {
    CancelSearch();
    back_->hide();
    if (!HasCollection()) {
        hide();
        return;
    }
    pages_->setCurrentWidget(tree_);
    status_->setText(WrappablePath(model_->root()));
    tree_->setFocus();
}

}  // namespace varnello::shell
