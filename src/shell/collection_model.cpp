#include "shell/collection_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPersistentModelIndex>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "platform/host_archive.h"
#include "platform/natural_order.h"
#include "viewer/archive_images.h"
#include "viewer/collection_search.h"
#include "viewer/image_listing.h"

namespace varnello::shell {

namespace {

QString DiskNameOf(const std::string& path, const platform::ImageReader& reader) {
    viewer::ReadAnyway events;
    viewer::ImageListing listing;
    // A compressed image is named by the image it holds.
    const std::vector<std::string> images = viewer::ImagesAt(path, reader).images;
    if (images.size() != 1 ||
        viewer::ListImage(images.front(), reader, events, listing) == viewer::OpenResult::Refused)
        return {};
    return QString::fromStdString(listing.diskName).trimmed();
}

// Folders first, then by name whatever the case, numbers by value (d2 before d10) as ls lists
// them.
void SortEntries(QFileInfoList& entries) {
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.isDir() != b.isDir())
            return a.isDir();
        return platform::NaturalLess(QFile::encodeName(a.fileName()).toStdString(),
                                     QFile::encodeName(b.fileName()).toStdString(),
                                     platform::LetterCase::Folded);
    });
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
    item->setToolTip(folder);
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

QList<QList<QStandardItem*>> CollectionModel::FolderRows(const QString& folder) {
    const QDir dir(folder);
    QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    SortEntries(entries);
    QList<QList<QStandardItem*>> rows;
    for (const QFileInfo& entry : entries) {
        const std::string path = QFile::encodeName(entry.filePath()).toStdString();
        // An archive of members with names of their own opens like a folder; a compressed
        // image is an image.
        const bool isFolder =
            entry.isDir() || platform::ArchiveKindOf(path) == platform::ArchiveKind::Archive;
        if (!isFolder && !viewer::IsImageName(path) &&
            !viewer::IsImageName(platform::CompressedMemberName(path)))
            continue;
        rows.append(Row(entry.fileName(), entry.filePath(), isFolder));
    }
    return rows;
}

QList<QList<QStandardItem*>> CollectionModel::ArchiveRows(const QString& archive) {
    const std::string path = QFile::encodeName(archive).toStdString();
    QList<QList<QStandardItem*>> rows;
    for (const std::string& image : viewer::ImagesAt(path, reader_).images) {
        rows.append(Row(QString::fromStdString(image.substr(path.size() + 1)),
                        QFile::decodeName(image.c_str()), false));
    }
    return rows;
}

QList<QStandardItem*> CollectionModel::Row(const QString& text, const QString& path,
                                           bool isFolder) {
    QStyle* style = QApplication::style();
    auto* name = new QStandardItem(
        style->standardIcon(isFolder ? QStyle::SP_DirIcon : QStyle::SP_DriveFDIcon), text);
    name->setData(path, PathRole);
    name->setToolTip(text);  // the whole name, where the pane shows it cut
    name->setData(isFolder, FolderRole);
    name->setEditable(false);
    auto* diskName = new QStandardItem;
    diskName->setEditable(false);
    return {name, diskName};
}

void CollectionModel::ListFolder(QStandardItem* folder) {
    folder->setData(true, ListedRole);
    const QString path = folder->data(PathRole).toString();
    const QList<QList<QStandardItem*>> rows =
        QFileInfo(path).isFile() ? ArchiveRows(path) : FolderRows(path);
    std::vector<std::pair<quint64, std::string>> images;  // the threads see keys, never indexes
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
        viewer::ImageFiles reader;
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
                            if (waiting->second.isValid()) {
                                setData(waiting->second, text);
                                setData(waiting->second, text, Qt::ToolTipRole);
                            }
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
