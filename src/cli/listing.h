// The directory list of one image as varnello-cli prints it: the header values and the rows,
// as tab-separated lines or as JSON Lines.
#pragma once

#include <string>

#include "disk/disk_image.h"
#include "platform/memory_window.h"
#include "platform/message_box.h"
#include "viewer/dir_rows.h"
#include "viewer/varnello_dlg.h"

namespace varnello::cli {

struct ImageListing {
    std::string diskName;
    std::string diskId;
    std::string dosType;
    int blocksFree = 0;
    std::string status;
    viewer::DirRows rows;  // in the list's order
};

// What the dialog shows after opening an image: its header values and the list's rows.
ImageListing ListingOfDialog(const viewer::CMyVarnelloDlg& dialog,
                             const platform::MemoryWindow& window);

// Reads the listing of the image at `path` as the dialog would, with the same checks and
// questions through `host`, but only the blocks the list needs: the directory track, the first
// block of each program file and the second side's block map. `scratch` is reused between
// images, `reader` too (the file stays open until the next image). Returns Refused or
// DirectoryFailed (with the rows read so far and the message) as OpenImageFile does.
viewer::OpenResult ReadListing(const std::string& path, platform::MessageBoxHost& host,
                               const disk::ImageReader& reader, disk::DiskImage& scratch,
                               ImageListing& listing);

// The lines of one row: "PATH\tROW\t" and the eight texts, or a JSON object with the header
// values; each ends in "\n".
void AppendTextRow(std::string& out, const std::string& path, int row,
                   const viewer::DirEntry& entry);
void AppendJsonRow(std::string& out, const std::string& path, int row, const ImageListing& listing);

}  // namespace varnello::cli
