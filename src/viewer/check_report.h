// The findings of a disk check as words and values: one line each, naming files as the list
// shows them and saying what a repair would change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/image_reader.h"
#include "viewer/image_listing.h"

namespace varnello::disk {
struct Directory;
struct DiskCheck;
}  // namespace varnello::disk

namespace varnello::viewer {

struct ReportedFinding {
    const char* kind = "";  // as a value: "used_block_free", "cross_linked", ...
    int track = 0;
    int sector = 0;
    std::vector<std::string> files;  // the files that own the block, as the list names them
    std::vector<int> entries;        // and their places in the image's directory
    std::string text;                // one line: what is wrong, what a repair would change
};

struct CheckReport {
    bool hasBlockMap = false;  // false for a container: only its directory was read
    std::vector<ReportedFinding> findings;
    bool clean() const { return findings.empty(); }
};

// The findings of `check` on a disk whose directory is `dir`.
CheckReport ReportCheck(const disk::DiskCheck& check, const disk::Directory& dir);

// Reads the image at `path` and checks it; doubtful images are read all the same when `events`
// answers yes. Nothing when it cannot be read.
std::optional<CheckReport> CheckImageFile(const std::string& path,
                                          const platform::ImageReader& reader, ImageEvents& events);

// The line after an image's findings: "clean", or how many were found.
std::string CheckSummary(const CheckReport& report);

}  // namespace varnello::viewer
