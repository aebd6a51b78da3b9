// The tree of a collection: its folders and images, a folder's children listed when the folder
// is first expanded, and each image's disk name read on a thread of its own.
#pragma once

#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "viewer/archive_images.h"

namespace varnello::shell {

class CollectionModel : public QStandardItemModel {
    Q_OBJECT

  public:
    enum Role { PathRole = Qt::UserRole + 1, FolderRole, ListedRole };
    enum Column { NameColumn, DiskNameColumn };

    explicit CollectionModel(QObject* parent = nullptr);
    ~CollectionModel() override;

    // Shows `folder` as the one top item, its children listed.
    void SetRoot(const QString& folder);
    QString root() const { return root_; }

    // The file path of an item; empty for none.
    QString PathOf(const QModelIndex& index) const;
    bool IsFolder(const QModelIndex& index) const;

    // Disk names still being read, for tests and the benchmark.
    int PendingDiskNames() const { return pending_; }

    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  signals:
    void diskNamesRead();

  private:
    void ListFolder(QStandardItem* folder);
    // The rows of a folder's folders, archives and images, and of an archive's images.
    static QList<QList<QStandardItem*>> FolderRows(const QString& folder);
    QList<QList<QStandardItem*>> ArchiveRows(const QString& archive);
    static QList<QStandardItem*> Row(const QString& text, const QString& path, bool isFolder);
    void StopReaders();

    QString root_;
    viewer::ImageFiles reader_;  // lists archives on the window's thread
    // Set when the tree is replaced or the model goes: readers stop at their next image.
    std::shared_ptr<std::atomic<bool>> stop_;
    std::vector<std::jthread> readers_;
    // The disk-name cells the readers are reading for, by the key a reader hands back.
    std::map<quint64, QPersistentModelIndex> waiting_;
    quint64 nextKey_ = 0;
    int pending_ = 0;
};

}  // namespace varnello::shell
