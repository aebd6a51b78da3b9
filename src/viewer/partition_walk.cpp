#include "viewer/partition_walk.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "disk/cmd_partitions.h"
#include "disk/directory.h"
#include "disk/disk_image.h"
#include "viewer/image_open.h"
#include "viewer/listed_file.h"
#include "viewer/partition_path.h"

namespace varnello::viewer {

namespace {

// Partitions inside partitions are few; a deeper chain is a directory that names its own
// ancestor.
constexpr int kMaxDepth = 8;

// The image was read once already: its questions were answered yes then.
class AnswerYes : public ImageEvents {
  public:
    bool Report(const ImageEvent&) override { return true; }
};

// A sub-directory by the blocks it starts at: the same one named twice is listed once.
using FolderKey = std::array<int, 4>;

FolderKey KeyOf(const disk::Subdirectory& sub) {
    const disk::TrackSector header = sub.nativeHeader.value_or(disk::TrackSector{0, 0});
    return {sub.firstTrack, sub.lastTrack, header.track, header.sector};
}

struct Walk {
    bool readFiles = false;
    std::vector<PartitionListing> found;

    // Lists each partition and sub-directory of `dir`, read from `image`, and what they hold.
    // `seen` holds the sub-directories of `image` listed so far: a directory that names itself
    // or its parent is not walked again.
    void Folders(const disk::DiskImage& image, const disk::Directory& dir,
                 const ImageListing& listing, const std::string& path, int depth,
                 std::set<FolderKey>& seen) {
        if (depth >= kMaxDepth)
            return;
        for (size_t index = 0; index < dir.entries.size(); ++index) {
            const disk::DirectoryEntry& entry = dir.entries[index];
            const std::string inner = path + '/' + PartitionStep(listing, static_cast<int>(index));
            if (entry.partition) {
                const std::optional<disk::DiskImage> part =
                    disk::OpenPartition(image, *entry.partition);
                std::set<FolderKey> partSeen;
                if (part)
                    Folder(*part, disk::ReadDirectory(*part), inner, depth + 1, partSeen);
            } else if (const std::optional<disk::Subdirectory> sub =
                           disk::SubdirectoryOf(image, entry)) {
                if (seen.insert(KeyOf(*sub)).second)
                    Folder(image, disk::ReadDirectory(image, *sub), inner, depth + 1, seen);
            }
        }
    }

    void Folder(const disk::DiskImage& image, const disk::Directory& dir, const std::string& path,
                int depth, std::set<FolderKey>& seen) {
        PartitionListing& listed = found.emplace_back();
        listed.path = path;
        listed.listing = ListingOf(dir, image.format);
        listed.files.resize(dir.entries.size());
        if (readFiles && dir.ok && !dir.directoryUnreadable) {
            NoMessages quiet;
            for (size_t index = 0; index < dir.entries.size(); ++index) {
                std::optional<ListedFileBytes> file =
                    ReadEntryFile(image, dir, listed.listing, index, quiet);
                if (file && !file->readError)
                    listed.files[index] = std::move(file->bytes);
            }
        }
        // `found` grows below: the listing is copied out of it first.
        const ImageListing listing = listed.listing;
        Folders(image, dir, listing, path, depth, seen);
    }
};

}  // namespace

bool MayHoldPartitions(const ImageListing& listing) {
    return std::ranges::any_of(listing.entries, [](const ListedEntry& entry) {
        static constexpr const char* kFolderTypes[] = {"cbm",  "dir",  "native",   "1541",
                                                       "1571", "1581", "1581 cp/m"};
        return entry.type && std::ranges::any_of(kFolderTypes, [&](const char* type) {
                   return *entry.type == type;
               });
    });
}

std::vector<PartitionListing> ListPartitions(const std::string& path,
                                             const platform::ImageReader& reader, bool readFiles) {
    AnswerYes events;
    const std::optional<CheckedImage> checked = CheckImage(path, reader, events);
    disk::DiskImage image;
    if (!checked || !LoadCheckedImage(path, *checked, reader, events, image))
        return {};
    const disk::Directory dir = disk::ReadDirectory(image);
    Walk walk;
    walk.readFiles = readFiles;
    std::set<FolderKey> seen;
    walk.Folders(image, dir, ListingOf(dir, checked->format), path, 0, seen);
    return std::move(walk.found);
}

}  // namespace varnello::viewer
