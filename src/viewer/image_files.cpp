#include "viewer/image_files.h"

#include "disk/directory.h"
#include "disk/disk_image.h"
#include "viewer/image_open.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {

OpenResult ListImageFiles(const std::string& path, const platform::ImageReader& reader,
                          ImageEvents& events, ImageListing& listing, EntryFiles& files) {
    listing = {};
    files.clear();
    const std::optional<CheckedImage> checked = CheckImage(path, reader, events);
    if (!checked)
        return OpenResult::Refused;
    disk::DiskImage image;
    if (!LoadCheckedImage(path, *checked, reader, events, image))
        return OpenResult::Refused;
    const disk::Directory dir = disk::ReadDirectory(image);
    listing = ListingOf(dir, checked->format);
    const OpenResult result = DirectoryOutcome(dir, path, *checked, events);
    files.resize(listing.entries.size());
    if (result != OpenResult::Opened)
        return result;
    NoMessages quiet;
    for (size_t index = 0; index < files.size(); ++index) {
        std::optional<ListedFileBytes> file = ReadEntryFile(image, dir, listing, index, quiet);
        if (file && !file->readError)
            files[index] = std::move(file->bytes);
    }
    return result;
}

}  // namespace varnello::viewer
