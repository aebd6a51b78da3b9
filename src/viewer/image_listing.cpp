#include "viewer/image_listing.h"

#include <cinttypes>

#include "disk/file_blocks.h"
#include "disk/open_image.h"
#include "platform/path.h"
#include "platform/text.h"
#include "viewer/image_open.h"

namespace varnello::viewer {

namespace {

using platform::Format;
using platform::MessageBoxKind;

constexpr const char* kKindNames[6] = {"del", "seq", "prg", "usr", "rel", "cbm"};

void FillEntry(ListedEntry& listed, const disk::DirectoryEntry& entry, bool geosDisk, int index) {
    listed.texts = FormatDirEntry(entry, geosDisk);
    listed.texts.entry = index;
    listed.blocks = entry.blocks;
    listed.name = listed.texts.text[kColumnFileName];
    if ((entry.type & 7) < 6)
        listed.type = kKindNames[entry.type & 7];
    listed.closed = (entry.type & 0x80) != 0;
    listed.locked = (entry.type & 0x40) != 0;
    listed.loadAddress = entry.loadAddress;
    listed.track = entry.firstTrack;
    listed.sector = entry.firstSector;
    if (!listed.texts.text[kColumnGeos].empty())
        listed.geos = listed.texts.text[kColumnGeos];
    listed.offset = entry.offset;
}

}  // namespace

WindowMessage WindowMessageFor(const ImageEvent& event) {
    const std::string name(platform::PathFindFileName(event.path));
    switch (event.outcome) {
        case ImageOutcome::NotImageName:
            return {Format("%s\n\nNot a D64 or D71 image file", name.c_str()),
                    MessageBoxKind::OkWarning};
        case ImageOutcome::CannotOpen:
        case ImageOutcome::ReadFailed:
            return {"Unable to open file", MessageBoxKind::OkError};
        case ImageOutcome::TooSmall:
            return {Format("\"%s\"\n\nFile is too small to be a D64 or D71 image file.\n\n"
                           "          File size: %" PRIu64
                           "\nMinimum size: 349696\n\nSelect another image.",
                           name.c_str(), event.size),
                    MessageBoxKind::OkError};
        case ImageOutcome::SizeDoubtful: {
            const std::string extension =
                platform::ToUpperAscii(platform::PathFindExtension(event.path));
            return {
                Format("\"%s\"\n\nFile is not the correct size\nfor a %s image file\n\n"
                       "         File size: %" PRIu64 "\nExpected size: %" PRIu64 "\n\nContinue?",
                       name.c_str(), extension.c_str(), event.size, event.expectedSize),
                MessageBoxKind::YesNoWarning};
        }
        case ImageOutcome::HeaderLinkWrong:
            return {Format("\"%s\"\n\nInvalid bytes found at:\n\nTrack: 18\nSector: 0\n\n"
                           "Possible invalid or corrupt image\n\nContinue?",
                           name.c_str()),
                    MessageBoxKind::YesNoWarning};
        case ImageOutcome::DirectoryBroken:
            return {Format("%s\n\nUnable to read directory.", name.c_str()),
                    MessageBoxKind::OkError};
    }
    return {"Unable to open file", MessageBoxKind::OkError};
}

std::optional<uint64_t> CheckImage(const std::string& path, const platform::ImageReader& reader,
                                   ImageEvents& events) {
    const disk::ImageFile file = disk::CheckImageFile(path, reader);
    ImageEvent event{ImageOutcome::CannotOpen, path, file.size, file.expectedSize};
    const auto refuse = [&](ImageOutcome outcome) {
        event.outcome = outcome;
        events.Report(event);
        return std::nullopt;
    };
    switch (file.check) {
        case disk::FileCheck::NotImageName:
            return refuse(ImageOutcome::NotImageName);
        case disk::FileCheck::CannotOpen:
            return refuse(ImageOutcome::CannotOpen);
        case disk::FileCheck::TooSmall:
            return refuse(ImageOutcome::TooSmall);
        case disk::FileCheck::Accepted:
            break;
    }
    if (file.sizeDoubtful) {
        event.outcome = ImageOutcome::SizeDoubtful;
        if (!events.Report(event))
            return std::nullopt;
    }
    switch (disk::ReadHeaderLink(path, reader)) {
        case disk::HeaderLink::Unreadable:
            return refuse(ImageOutcome::ReadFailed);
        case disk::HeaderLink::Wrong:
            event.outcome = ImageOutcome::HeaderLinkWrong;
            if (!events.Report(event))
                return std::nullopt;
            break;
        case disk::HeaderLink::Right:
            break;
    }
    return file.size;
}

ImageListing ListingOf(const disk::Directory& dir) {
    ImageListing listing;
    listing.diskName = FormatDiskName(dir);
    listing.diskId = dir.diskId;
    listing.dosType = dir.dosType;
    listing.blocksFree = dir.blocksFree;
    listing.geosDisk = dir.geosDisk;
    listing.entries.resize(dir.entries.size());
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        FillEntry(listing.entries[i], dir.entries[i], dir.geosDisk, static_cast<int>(i));
    }
    return listing;
}

OpenResult ListImage(const std::string& path, const platform::ImageReader& reader,
                     ImageEvents& events, ImageListing& listing) {
    listing = {};
    const std::optional<uint64_t> size = CheckImage(path, reader, events);
    if (!size)
        return OpenResult::Refused;
    const disk::FileBlocks blocks(reader, path, *size);
    const disk::Directory dir = disk::ReadDirectory(blocks);
    if (blocks.failed()) {
        events.Report({ImageOutcome::ReadFailed, path, *size, 0});
        return OpenResult::Refused;
    }
    listing = ListingOf(dir);
    if (dir.ok)
        return OpenResult::Opened;
    events.Report({ImageOutcome::DirectoryBroken, path, *size, 0});
    return OpenResult::DirectoryFailed;
}

}  // namespace varnello::viewer
