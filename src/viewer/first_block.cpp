#include "viewer/first_block.h"

#include "disk/geometry.h"

namespace varnello::viewer {

FirstBlock CheckFirstBlock(const disk::DiskImage& image, const EntryValues& entry) {
    const int offset = disk::SectorOffset(entry.firstTrack, entry.firstSector);
    if (offset == -1)
        return FirstBlock::Invalid;
    if (entry.firstTrack == 0)
        return FirstBlock::NoData;
    if (entry.firstTrack == disk::kDirectoryTrack)
        return FirstBlock::DirectoryLabel;
    // A block beyond the end of a short image is as unreadable as one that does not exist.
    if (image.Block(offset).empty())
        return FirstBlock::Invalid;
    return FirstBlock::Readable;
}

const char* FirstBlockMessage(FirstBlock check) {
    switch (check) {
        case FirstBlock::Invalid:
            return "Invalid track/sector!  Nothing to display";
        case FirstBlock::NoData:
            return "Nothing to display";
        case FirstBlock::DirectoryLabel:
            return "Nothing to display (probable directory label)";
        case FirstBlock::Readable:
            break;
    }
    return "";
}

}  // namespace varnello::viewer
