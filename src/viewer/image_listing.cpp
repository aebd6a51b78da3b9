#include "viewer/image_listing.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "disk/cpm_directory.h"
#include "disk/file_blocks.h"
#include "disk/image_format.h"
#include "disk/open_image.h"
#include "platform/path.h"
#include "platform/text.h"
#include "viewer/archive_images.h"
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
    listed.rawName = entry.name;
    if (entry.partition || entry.nativeDirectory) {
        // The type column's text without the marks of an unclosed or locked file.
        std::string type = listed.texts.text[kColumnType];
        std::erase_if(type, [](char c) { return c == '*' || c == '<'; });
        listed.type = type;
    } else if (entry.stored && entry.stored->cpm) {
        listed.type = "cpm";
    } else if ((entry.type & 7) < 6) {
        listed.type = kKindNames[entry.type & 7];
    }
    listed.closed = (entry.type & 0x80) != 0;
    listed.locked = (entry.type & 0x40) != 0;
    listed.loadAddress = entry.loadAddress;
    if (!entry.stored) {
        listed.track = entry.firstTrack;
        listed.sector = entry.firstSector;
    }
    if (!listed.texts.text[kColumnGeos].empty())
        listed.geos = listed.texts.text[kColumnGeos];
    listed.offset = entry.offset;
    listed.endCorrected = entry.stored && entry.stored->endCorrected;
    if (entry.stored && entry.stored->cpm) {
        const disk::CpmFile& file = *entry.stored->cpm;
        const int blockBytes = disk::CpmGeometryOf(*file.format).blockBytes;
        listed.cpm =
            CpmFacts{file.user,     file.records,
                     file.Bytes(),  static_cast<int>(file.blocks.size()) * (blockBytes / 1024),
                     file.readOnly, file.system,
                     file.archived, file.badBlocks};
    }
}

// What is wrong with a G64, G71, NIB or container that is not of its format, in a few words.
std::string SignatureProblem(disk::ImageFormat format, const disk::LoadResult& result) {
    using disk::ContainerCheck;
    using disk::ImageFormat;
    switch (result.gcr) {
        case disk::GcrCheck::TooSmall:
            return "the file ends inside its header";
        case disk::GcrCheck::BadSignature:
            return format == ImageFormat::G64   ? "no \"GCR-1541\" signature"
                   : format == ImageFormat::G71 ? "no \"GCR-1571\" signature"
                                                : "no \"MNIB-1541-RAW\" signature";
        case disk::GcrCheck::BadTrackTable:
            return "its track table is damaged";
        case disk::GcrCheck::Decoded:
            break;
    }
    switch (result.container) {
        case ContainerCheck::TooSmall:
            return format == ImageFormat::T64   ? "shorter than the 64-byte tape header"
                   : format == ImageFormat::P00 ? "shorter than the 26-byte PC64 header"
                   : format == ImageFormat::Cvt ? "the file ends inside its record index"
                                                : "too short for an archive";
        case ContainerCheck::NoLoader:
            return "no BASIC program in front of the Lynx directory";
        case ContainerCheck::BadSignature:
            switch (format) {
                case ImageFormat::T64:
                    return "no \"C64\" tape signature";
                case ImageFormat::P00:
                    return "no \"C64File\" signature";
                case ImageFormat::Zipcode:
                    return "not the load address of a Zipcode part";
                case ImageFormat::Cvt:
                    return "no \"formatted GEOS file\" signature";
                case ImageFormat::Arc:
                    return "no ARC file header, at its start or behind a loader";
                case ImageFormat::Lbr:
                    return "no \"DWB\" signature";
                default:
                    return "no \"LYNX\" signature";
            }
        case ContainerCheck::NoFileCount:
            return format == ImageFormat::Lbr ? "no file count in the library directory"
                                              : "no file count in the Lynx directory";
        case ContainerCheck::RecordsPastEnd:
            return "its record index names records past the file's end";
        case ContainerCheck::Read:
        case ContainerCheck::NoEntries:
            break;
    }
    switch (result.partitions) {
        case disk::PartitionTableCheck::NoSignature:
            return "no \"CMD FD SERIES\" signature on its last track";
        case disk::PartitionTableCheck::NotPartitioned:
        case disk::PartitionTableCheck::Read:
            break;
    }
    return "not of its format";
}

// What a file of a format not read is, as the messages say it.
std::string NotReadText(disk::FormatNotRead format) {
    switch (format) {
        case disk::FormatNotRead::P64:
            return "a P64 flux recording, not read";
    }
    return "a format not read";
}

// The formats of the first design, whose messages keep their texts: D64 and D71, and a name of
// no format.
bool IsOldFormat(const std::string& formatName) {
    return formatName.empty() || formatName == disk::FormatName(disk::ImageFormat::D64) ||
           formatName == disk::FormatName(disk::ImageFormat::D71);
}

}  // namespace

bool IsImageName(std::string_view path) {
    return disk::ImageFormatOf(path).has_value();
}

ImageEvent MakeEvent(ImageOutcome outcome, const std::string& path, uint64_t size,
                     disk::ImageFormat format) {
    ImageEvent event = MakeEvent(outcome, path, size);
    event.format = disk::FormatName(format);
    if (const std::optional<disk::DiskFormat> disk = disk::DiskFormatOf(format)) {
        event.headerTrack = disk->header.track;
        event.headerSector = disk->header.sector;
        event.directoryTrack = disk->firstDirectory.track;
        event.directorySector = disk->firstDirectory.sector;
    }
    return event;
}

std::string FormatNamesRead() {
    std::string names;
    for (const disk::FormatInfo& format : disk::Formats()) {
        names += names.empty() ? "" : ", ";
        names += format.name;
    }
    return names;
}

std::vector<FormatNaming> FormatsRead() {
    std::vector<FormatNaming> formats;
    for (const disk::FormatInfo& format : disk::Formats()) {
        FormatNaming& naming = formats.emplace_back();
        naming.name = format.name;
        naming.extensions.assign(format.extensions.begin(), format.extensions.end());
        naming.prefixes.assign(format.namePrefixes.begin(), format.namePrefixes.end());
    }
    return formats;
}

std::string DiskStatus(const ImageListing& listing) {
    if (listing.cpmDisk)
        return "CP/M disk";
    if (listing.unreadableBlocks > 0) {
        return Format(listing.unreadableBlocks == 1 ? "%d sector could not be read"
                                                    : "%d sectors could not be read",
                      listing.unreadableBlocks);
    }
    const auto corrected =
        std::count_if(listing.entries.begin(), listing.entries.end(),
                      [](const ListedEntry& entry) { return entry.endCorrected; });
    if (corrected > 0) {
        return Format(corrected == 1 ? "%d file's end address corrected from the tape's size"
                                     : "%d files' end addresses corrected from the tape's size",
                      static_cast<int>(corrected));
    }
    if (std::string faults = DirectoryFaultsText(listing); !faults.empty())
        return faults;
    return listing.geosDisk ? "GEOS formatted disk" : "";
}

std::string DirectoryFaultsText(const ImageListing& listing) {
    std::string text;
    if (listing.uncountedFiles > 0) {
        text = Format(listing.uncountedFiles == 1
                          ? "%d file listed beyond the Lynx directory's file count"
                          : "%d files listed beyond the Lynx directory's file count",
                      listing.uncountedFiles);
    }
    if (listing.filesPastEnd > 0) {
        text += text.empty() ? "" : "; ";
        text += Format(listing.filesPastEnd == 1 ? "%d file runs past the end of the %s archive"
                                                 : "%d files run past the end of the %s archive",
                       listing.filesPastEnd, listing.format.c_str());
    }
    return text;
}

std::string ArchiveOutcomeText(const ImageEvent& event) {
    const char* member = event.member.c_str();
    switch (event.outcome) {
        case ImageOutcome::MemberEncrypted:
            return Format("encrypted member %s, not read", member);
        case ImageOutcome::MemberDamaged:
            return Format("damaged member %s (%s), not read", member, event.problem.c_str());
        case ImageOutcome::ArchiveInArchive:
            return Format("%s is an archive inside an archive, not read", member);
        case ImageOutcome::ArchiveUnreadable:
            return Format("not read as an archive (%s)", event.problem.c_str());
        case ImageOutcome::ArchiveDamaged:
            return Format("damaged archive (%s); the members before the damage are read",
                          event.problem.c_str());
        case ImageOutcome::ArchiveTooLarge:
            return Format("more than %d MB to decompress; the members after that are not read",
                          static_cast<int>(platform::kMaxArchiveWalk >> 20));
        case ImageOutcome::ArchiveTooManyMembers:
            return Format("more than %zu members; the rest are not read",
                          platform::kMaxArchiveMembers);
        case ImageOutcome::NoImageInArchive:
            return "holds no image or container of a format read (" + FormatNamesRead() + ")";
        case ImageOutcome::SeveralImages:
            return Format("holds %d images; name one, as in %s/%s", event.images,
                          event.path.c_str(), member);
        default:
            return {};
    }
}

WindowMessage WindowMessageFor(const ImageEvent& event) {
    const std::string name = ShownName(event.path);
    if (std::string text = ArchiveOutcomeText(event); !text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return {Format("\"%s\"\n\n%s.", name.c_str(), text.c_str()),
                event.outcome == ImageOutcome::ArchiveInArchive ? MessageBoxKind::OkWarning
                                                                : MessageBoxKind::OkError};
    }
    const bool oldFormat = IsOldFormat(event.format);
    const std::string& formatName = event.format;
    switch (event.outcome) {
        case ImageOutcome::NotImageName:
            return {Format("%s\n\nNot a disk image or file that Varnello reads (%s)", name.c_str(),
                           FormatNamesRead().c_str()),
                    MessageBoxKind::OkWarning};
        case ImageOutcome::FormatNotRead:
            return {Format("\"%s\"\n\nThis file is %s.\n\nSelect another image.", name.c_str(),
                           event.problem.c_str()),
                    MessageBoxKind::OkWarning};
        case ImageOutcome::CannotOpen:
        case ImageOutcome::ReadFailed:
            return {"Unable to open file", MessageBoxKind::OkError};
        case ImageOutcome::TooSmall:
            if (!oldFormat) {
                return {Format("\"%s\"\n\nFile is too small to be a %s file.\n\n"
                               "          File size: %" PRIu64 "\nMinimum size: %" PRIu64
                               "\n\nSelect another image.",
                               name.c_str(), formatName.c_str(), event.size, event.minimumSize),
                        MessageBoxKind::OkError};
            }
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
        case ImageOutcome::HeaderLinkWrong: {
            return {Format("\"%s\"\n\nInvalid bytes found at:\n\nTrack: %d\nSector: %d\n\n"
                           "Possible invalid or corrupt image\n\nContinue?",
                           name.c_str(), event.headerTrack, event.headerSector),
                    MessageBoxKind::YesNoWarning};
        }
        case ImageOutcome::BadSignature:
            return {Format("\"%s\"\n\nNot a %s file: %s.\n\nSelect another image.", name.c_str(),
                           formatName.c_str(), event.problem.c_str()),
                    MessageBoxKind::OkError};
        case ImageOutcome::DirectoryBroken:
            return {Format("%s\n\nUnable to read directory.", name.c_str()),
                    MessageBoxKind::OkError};
        case ImageOutcome::DirectoryUnreadable:
            return {Format("\"%s\"\n\nUnable to read directory: track %d, sector %d could not "
                           "be read.\n\nSelect another image.",
                           name.c_str(), event.directoryTrack, event.directorySector),
                    MessageBoxKind::OkError};
        case ImageOutcome::MemberEncrypted:
        case ImageOutcome::MemberDamaged:
        case ImageOutcome::ArchiveInArchive:
        case ImageOutcome::ArchiveUnreadable:
        case ImageOutcome::ArchiveDamaged:
        case ImageOutcome::ArchiveTooLarge:
        case ImageOutcome::ArchiveTooManyMembers:
        case ImageOutcome::NoImageInArchive:
        case ImageOutcome::SeveralImages:
            break;  // worded by ArchiveOutcomeText above
    }
    return {"Unable to open file", MessageBoxKind::OkError};
}

std::optional<CheckedImage> CheckImage(const std::string& path, const platform::ImageReader& reader,
                                       ImageEvents& events) {
    const disk::ImageFile file = disk::CheckImageFile(path, reader);
    const bool known =
        file.check != disk::FileCheck::NotImageName && file.check != disk::FileCheck::FormatNotRead;
    ImageEvent event = known ? MakeEvent(ImageOutcome::CannotOpen, path, file.size, file.format)
                             : MakeEvent(ImageOutcome::CannotOpen, path, file.size);
    event.expectedSize = file.expectedSize;
    event.minimumSize = file.minimumSize;
    const auto refuse = [&](ImageOutcome outcome) {
        event.outcome = outcome;
        events.Report(event);
        return std::nullopt;
    };
    switch (file.check) {
        case disk::FileCheck::NotImageName:
            return refuse(ImageOutcome::NotImageName);
        case disk::FileCheck::FormatNotRead:
            event.problem = NotReadText(file.notRead);
            return refuse(ImageOutcome::FormatNotRead);
        case disk::FileCheck::BadSignature:
            event.problem = Format("no %s signature", disk::FormatName(file.format));
            return refuse(ImageOutcome::BadSignature);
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
    // G64, G71 and NIB have their header block only once decoded; containers have none.
    if (disk::IsSectorImage(file.format)) {
        switch (disk::ReadHeaderLink(path, file.format, reader)) {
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
    }
    return CheckedImage{file.size, file.format};
}

bool LoadCheckedImage(const std::string& path, const CheckedImage& checked,
                      const platform::ImageReader& reader, ImageEvents& events,
                      disk::DiskImage& image) {
    const disk::LoadResult result =
        disk::LoadImage(path, checked.format, checked.size, reader, image);
    ImageEvent event = MakeEvent(ImageOutcome::ReadFailed, path, checked.size, checked.format);
    switch (result.load) {
        case disk::Load::Unreadable:
            events.Report(event);
            return false;
        case disk::Load::BadSignature:
            event.outcome = ImageOutcome::BadSignature;
            event.problem = SignatureProblem(checked.format, result);
            events.Report(event);
            return false;
        case disk::Load::Loaded:
            break;
    }
    if (disk::IsDecodedAtLoad(checked.format) &&
        disk::ReadHeaderLink(image) != disk::HeaderLink::Right) {
        event.outcome = ImageOutcome::HeaderLinkWrong;
        if (!events.Report(event)) {
            image.Release();
            return false;
        }
    }
    return true;
}

ImageListing ListingOf(const disk::Directory& dir, disk::ImageFormat format) {
    ImageListing listing;
    listing.diskName = FormatDiskName(dir);
    listing.rawDiskName = dir.diskName;
    listing.diskId = dir.diskId;
    listing.dosType = dir.dosType;
    listing.blocksFree = dir.blocksFree;
    listing.geosDisk = dir.geosDisk;
    listing.format = disk::FormatName(format);
    listing.unreadableBlocks = dir.unreadableBlocks;
    listing.cpmDisk = dir.cpmDisk;
    listing.uncountedFiles = dir.faults.uncountedFiles;
    listing.filesPastEnd = dir.faults.filesPastEnd;
    listing.entries.resize(dir.entries.size());
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        FillEntry(listing.entries[i], dir.entries[i], dir.geosDisk, static_cast<int>(i));
    }
    return listing;
}

OpenResult ListImage(const std::string& path, const platform::ImageReader& reader,
                     ImageEvents& events, ImageListing& listing) {
    listing = {};
    const std::optional<CheckedImage> checked = CheckImage(path, reader, events);
    if (!checked)
        return OpenResult::Refused;
    disk::Directory dir;
    if (disk::IsSectorImage(checked->format)) {
        const disk::FileBlocks blocks(reader, path, checked->size, checked->format);
        dir = disk::ReadDirectory(blocks);
        if (blocks.failed()) {
            events.Report(
                MakeEvent(ImageOutcome::ReadFailed, path, checked->size, checked->format));
            return OpenResult::Refused;
        }
    } else {
        disk::DiskImage image;
        if (!LoadCheckedImage(path, *checked, reader, events, image))
            return OpenResult::Refused;
        dir = disk::ReadDirectory(image);
    }
    listing = ListingOf(dir, checked->format);
    return DirectoryOutcome(dir, path, *checked, events);
}

OpenResult DirectoryOutcome(const disk::Directory& dir, const std::string& path,
                            const CheckedImage& checked, ImageEvents& events) {
    if (dir.directoryUnreadable) {
        events.Report(
            MakeEvent(ImageOutcome::DirectoryUnreadable, path, checked.size, checked.format));
        return OpenResult::DirectoryFailed;
    }
    if (dir.ok)
        return OpenResult::Opened;
    events.Report(MakeEvent(ImageOutcome::DirectoryBroken, path, checked.size, checked.format));
    return OpenResult::DirectoryFailed;
}

}  // namespace varnello::viewer
