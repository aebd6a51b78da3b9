#include "viewer/partition_walk.h"

#include <algorithm>
#include <optional>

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

class NoMessages : public platform::MessageBoxHost {
  public:
    platform::MessageBoxAnswer MessageBox(const std::string&, platform::MessageBoxKind) override {
        return platform::MessageBoxAnswer::Ok;
    }
};

struct Walk {
    bool readFiles = false;
    std::vector<PartitionListing> found;

    // Lists each partition and sub-directory of `dir`, read from `image`, and what they hold.
    void Folders(const disk::DiskImage& image, const disk::Directory& dir,
                 const ImageListing& listing, const std::string& path, int depth) {
        if (depth >= kMaxDepth)
            return;
        for (size_t index = 0; index < dir.entries.size(); ++index) {
            const disk::DirectoryEntry& entry = dir.entries[index];
            const std::string inner = path + '/' + PartitionStep(listing, static_cast<int>(index));
            if (entry.partition) {
                const std::optional<disk::DiskImage> part =
                    disk::OpenPartition(image, *entry.partition);
                if (part)
                    Folder(*part, disk::ReadDirectory(*part), inner, depth + 1);
            } else if (const std::optional<disk::Subdirectory> sub =
                           disk::SubdirectoryOf(image, entry)) {
                Folder(image, disk::ReadDirectory(image, *sub), inner, depth + 1);
            }
        }
    }

    void Folder(const disk::DiskImage& image, const disk::Directory& dir, const std::string& path,
                int depth) {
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
        Folders(image, dir, listing, path, depth);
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
    walk.Folders(image, dir, ListingOf(dir, checked->format), path, 0);
    return std::move(walk.found);
}

}  // namespace varnello::viewer
