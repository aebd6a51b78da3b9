// Paths that reach into an image: "IMAGE/PARTITION/SUB", each step a partition or
// sub-directory named as the list shows it, or "#ROW" (its row in the list of the directory
// that holds it, counted from 0 without a ".." row).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/image_listing.h"

namespace varnello::viewer {

struct PartitionPath {
    std::string image;  // a file, or "ARCHIVE/MEMBER"
    std::vector<std::string> steps;
};

// Splits `path` at the longest prefix that is a regular file; for a host archive the image
// goes on to the first part named as an image (its member). The rest, split at "/", are the
// steps. A path with no such prefix is all image, for the open to refuse.
PartitionPath SplitPartitionPath(const std::string& path,
                                 const std::function<bool(const std::string&)>& isRegularFile);

// The member of an archive that a path into it names ("disks/a.d81" of "disks/a.d81/PART"):
// up to the first part named as an image; all of `member` when none is.
std::string_view MemberImage(std::string_view member);

// The row of the entry `step` names in `listing`: "#ROW", or a name matched exactly first, then
// ASCII case-insensitively (the first such entry). Nothing when none matches.
std::optional<int> FindPartitionRow(const ImageListing& listing, std::string_view step);

// The step that names row `row` and comes back to it through FindPartitionRow: its name, or
// "#ROW" for a name that holds "/", starts with "#", is empty or is shared with an earlier row.
std::string PartitionStep(const ImageListing& listing, int row);

}  // namespace varnello::viewer
