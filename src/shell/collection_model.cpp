#include "shell/collection_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPersistentModelIndex>
#include <QStyle>
#include <utility>

#include "platform/posix_image_reader.h"
#include "viewer/collection_search.h"
#include "viewer/image_listing.h"

namespace varnello::shell {

namespace {

QString DiskNameOf(const std::string& path, const platform::ImageReader& reader) {
    viewer::ReadAnyway events;
    viewer::ImageListing listing;
    if (viewer::ListImage(path, reader, events, listing) == viewer::OpenResult::Refused)
        return {};
    return QString::fromStdString(listing.diskName).trimmed();
}

}  // namespace

CollectionModel::CollectionModel(QObject* parent)
    : QStandardItemModel(parent), stop_(std::make_shared<std::atomic<bool>>(false)) {
    setHorizontalHeaderLabels({"Name", "Disk name"});
}

CollectionModel::~CollectionModel() {
    StopReaders();
}

void CollectionModel::StopReaders() {
    *stop_ = true;
    readers_.clear();  // joins
    stop_ = std::make_shared<std::atomic<bool>>(false);
    waiting_.clear();
    pending_ = 0;
}

void CollectionModel::SetRoot(const QString& folder) {
    StopReaders();
    removeRows(0, rowCount());
    root_ = folder;
    auto* item =
        new QStandardItem(QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                          QDir(folder).dirName().isEmpty() ? folder : QDir(folder).dirName());
    item->setData(folder, PathRole);
    item->setData(true, FolderRole);
    item->setEditable(false);
    auto* empty = new QStandardItem;
    empty->setEditable(false);
    appendRow({item, empty});
    ListFolder(item);
}

QString CollectionModel::PathOf(const QModelIndex& index) const {
    return index.siblingAtColumn(NameColumn).data(PathRole).toString();
}

bool CollectionModel::IsFolder(const QModelIndex& index) const {
    return index.siblingAtColumn(NameColumn).data(FolderRole).toBool();
}

bool CollectionModel::hasChildren(const QModelIndex& parent) const {
    // A folder not yet listed shows that it can be opened.
    if (parent.isValid() && parent.column() == NameColumn && IsFolder(parent) &&
        !parent.data(ListedRole).toBool())
        return true;
    return QStandardItemModel::hasChildren(parent);
}

bool CollectionModel::canFetchMore(const QModelIndex& parent) const {
    return parent.isValid() && parent.column() == NameColumn && IsFolder(parent) &&
           !parent.data(ListedRole).toBool();
}

void CollectionModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        ListFolder(itemFromIndex(parent));
}

void CollectionModel::ListFolder(QStandardItem* folder) {
    folder->setData(true, ListedRole);
    const QDir dir(folder->data(PathRole).toString());
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                          QDir::DirsFirst | QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    QStyle* style = QApplication::style();
    std::vector<std::pair<quint64, std::string>> images;  // the threads see keys, never indexes
    QList<QList<QStandardItem*>> rows;
    for (const QFileInfo& entry : entries) {
        const bool isFolder = entry.isDir();
        const std::string path = QFile::encodeName(entry.filePath()).toStdString();
        if (!isFolder && !viewer::IsImageName(path))
            continue;
        auto* name = new QStandardItem(
            style->standardIcon(isFolder ? QStyle::SP_DirIcon : QStyle::SP_DriveFDIcon),
            entry.fileName());
        name->setData(entry.filePath(), PathRole);
        name->setData(isFolder, FolderRole);
        name->setEditable(false);
        auto* diskName = new QStandardItem;
        diskName->setEditable(false);
        rows.append(QList<QStandardItem*>{name, diskName});
    }
    for (const QList<QStandardItem*>& row : rows) {
        folder->appendRow(row);
        if (!row[0]->data(FolderRole).toBool()) {
            waiting_.emplace(nextKey_, QPersistentModelIndex(row[1]->index()));
            images.emplace_back(nextKey_++,
                                QFile::encodeName(row[0]->data(PathRole).toString()).toStdString());
        }
    }
    if (images.empty())
        return;
    // The names come back in batches, so that a large folder costs the window a few updates.
    ++pending_;
    readers_.emplace_back([this, stop = stop_, images = std::move(images)] {
        platform::PosixImageReader reader;
        constexpr size_t kBatch = 64;
        std::vector<std::pair<quint64, QString>> names;
        for (size_t i = 0; i < images.size() && !*stop; ++i) {
            names.emplace_back(images[i].first, DiskNameOf(images[i].second, reader));
            if (names.size() == kBatch || i + 1 == images.size()) {
                const bool last = i + 1 == images.size();
                QMetaObject::invokeMethod(
                    this,
                    [this, stop, names = std::move(names), last] {
                        if (*stop)
                            return;
                        for (const auto& [key, text] : names) {
                            const auto waiting = waiting_.find(key);
                            if (waiting == waiting_.end())
                                continue;
                            if (waiting->second.isValid())
                                setData(waiting->second, text);
                            waiting_.erase(waiting);
                        }
                        if (last && --pending_ == 0)
                            emit diskNamesRead();
                    },
                    Qt::QueuedConnection);
                names.clear();
            }
        }
    });
}

}  // namespace varnello::shell
