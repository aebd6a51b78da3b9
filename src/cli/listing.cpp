#include "cli/listing.h"

#include <cstdio>

#include "disk/directory.h"
#include "disk/geometry.h"
#include "disk/open_image.h"
#include "platform/memory_window.h"
#include "platform/path.h"
#include "platform/text.h"

namespace varnello::cli {

namespace {

// Reads the bytes of [offset, offset + count) that lie inside the image into `image`.
bool ReadRange(const disk::ImageReader& reader, const std::string& path, disk::DiskImage& image,
               uint64_t offset, uint64_t count) {
    if (offset >= image.size)
        return true;
    count = std::min(count, image.size - offset);
    return reader.Read(path, offset, std::span(image.bytes).subspan(offset, count));
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

constexpr const char* kJsonColumnNames[viewer::kColumnCount] = {
    "size", "name", "type", "start", "track", "sector", "geos", "offset"};

}  // namespace

ImageListing ListingOfDialog(const viewer::CMyVarnelloDlg& dialog,
                             const platform::MemoryWindow& window) {
    ImageListing listing{dialog.diskName(),   dialog.diskId(), dialog.dosType(),
                         dialog.blocksFree(), dialog.status(), {}};
    for (int index = 0; index < window.ListItemCount(); ++index) {
        viewer::DirEntry& row = listing.rows.emplace_back();
        for (int column = 0; column < viewer::kColumnCount; ++column) {
            row.text[column] = window.ListItemText(index, column);
        }
    }
    return listing;
}

viewer::OpenResult ReadListing(const std::string& path, platform::MessageBoxHost& host,
                               const disk::ImageReader& reader, disk::DiskImage& scratch,
                               ImageListing& listing) {
    const std::optional<uint64_t> size = disk::CheckImageFile(path, host, reader);
    if (!size)
        return viewer::OpenResult::Refused;

    // Bytes of blocks not read are left over from earlier images: the directory never reads
    // them, and the load addresses of the first pass are read again below.
    scratch.bytes.resize(*size);
    scratch.size = *size;
    scratch.loaded = true;
    bool read = ReadRange(reader, path, scratch, disk::kHeaderOffset, 19 * disk::kBlockSize);
    if (scratch.size == static_cast<uint64_t>(disk::kD71Size))
        read = read && ReadRange(reader, path, scratch, disk::kSide2MapOffset, disk::kBlockSize);
    disk::Directory dir = disk::ReadDirectory(scratch);
    bool readAgain = false;
    for (const disk::DirectoryEntry& entry : dir.entries) {
        // A load address is read only from a program's first block inside the image.
        if (entry.loadAddress) {
            const int offset = disk::SectorOffset(entry.firstTrack, entry.firstSector);
            read = read && ReadRange(reader, path, scratch, static_cast<uint64_t>(offset),
                                     disk::kBlockSize);
            readAgain = true;
        }
    }
    if (!read) {
        host.MessageBox("Unable to open file", platform::MessageBoxKind::OkError);
        return viewer::OpenResult::Refused;
    }
    if (readAgain)
        dir = disk::ReadDirectory(scratch);

    listing.diskName = viewer::FormatDiskName(dir);
    listing.diskId = dir.diskId;
    listing.dosType = dir.dosType;
    listing.blocksFree = dir.blocksFree;
    listing.status = dir.geosDisk ? "GEOS formatted disk" : "";
    listing.rows.clear();
    for (const disk::DirectoryEntry& entry : dir.entries) {
        listing.rows.push_back(viewer::FormatDirEntry(entry, dir.geosDisk));
    }
    if (dir.ok)
        return viewer::OpenResult::Opened;
    const std::string name(platform::PathFindFileName(path));
    host.MessageBox(platform::Format("%s\n\nUnable to read directory.", name.c_str()),
                    platform::MessageBoxKind::OkError);
    return viewer::OpenResult::DirectoryFailed;
}

void AppendTextRow(std::string& out, const std::string& path, int row,
                   const viewer::DirEntry& entry) {
    out += path;
    out += '\t';
    out += std::to_string(row);
    for (const std::string& text : entry.text) {
        out += '\t';
        out += text;
    }
    out += '\n';
}

void AppendJsonRow(std::string& out, const std::string& path, int row,
                   const ImageListing& listing) {
    out += "{\"path\":";
    AppendJsonString(out, path);
    out += ",\"row\":" + std::to_string(row) + ",\"disk_name\":";
    AppendJsonString(out, listing.diskName);
    out += ",\"disk_id\":";
    AppendJsonString(out, listing.diskId);
    out += ",\"dos_type\":";
    AppendJsonString(out, listing.dosType);
    out += ",\"blocks_free\":" + std::to_string(listing.blocksFree) + ",\"status\":";
    AppendJsonString(out, listing.status);
    for (int column = 0; column < viewer::kColumnCount; ++column) {
        out += ",\"";
        out += kJsonColumnNames[column];
        out += "\":";
        AppendJsonString(out, listing.rows[static_cast<size_t>(row)].text[column]);
    }
    out += "}\n";
}

}  // namespace varnello::cli
