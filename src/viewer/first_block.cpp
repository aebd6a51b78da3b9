#include "viewer/first_block.h"

#include "disk/geometry.h"
#include "viewer/file_read.h"

namespace varnello::viewer {

namespace {

FirstBlock Check(const disk::DiskImage& image, int track, int sector, bool findLabels) {
    const int offset = disk::SectorOffset(image.layout(), track, sector);
    // A 1541 or 1571 addresses track 0 like track 1, so a sector it lacks is invalid there; the
    // other drives have no track 0 at all.
    const bool trackZeroAddressed = offset != -1 || image.layout() == disk::Layout::C1571 ||
                                    image.layout() == disk::Layout::C1541Extended;
    if (offset == -1 && trackZeroAddressed)
        return FirstBlock::Invalid;
    if (track == 0)
        return FirstBlock::NoData;
    if (offset == -1)
        return FirstBlock::Invalid;
    const std::optional<disk::DiskFormat> format = disk::DiskFormatOf(image.format, image.size);
    if (findLabels && format && track == format->firstDirectory.track)
        return FirstBlock::DirectoryLabel;
    // A block beyond the end of a short image is as unreadable as one that does not exist.
    if (image.Block(offset).empty())
        return FirstBlock::Invalid;
    if (image.BlockError(offset) != disk::SectorError::None)
        return FirstBlock::Unreadable;
    return FirstBlock::Readable;
}

}  // namespace

FirstBlock CheckFirstBlock(const disk::DiskImage& image, int track, int sector) {
    return Check(image, track, sector, true);
}

FirstBlock CheckChainStart(const disk::DiskImage& image, int track, int sector) {
    return Check(image, track, sector, false);
}

std::string FirstBlockMessage(FirstBlock check, const disk::DiskImage& image, int track,
                              int sector) {
    switch (check) {
        case FirstBlock::Invalid:
            return "Invalid track/sector!  Nothing to display";
        case FirstBlock::NoData:
            return "Nothing to display";
        case FirstBlock::DirectoryLabel:
            return "Nothing to display (probable directory label)";
        case FirstBlock::Unreadable:
            return UnreadableBlockText(
                track, sector, image.BlockError(disk::SectorOffset(image.layout(), track, sector)));
        case FirstBlock::Readable:
            break;
    }
    return "";
}

}  // namespace varnello::viewer
