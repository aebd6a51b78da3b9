// Images inside host archives: how much of a member is read (its format's cap, by its name),
// the reader front ends use for files and archive members alike, and the images a path of a
// collection stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/archive_image_reader.h"
#include "viewer/image_listing.h"

namespace varnello::viewer {

// The bytes read of an archive member: what its format can address, by its name; 0 (not read)
// for a name of no format read.
uint64_t MemberReadCap(std::string_view memberName);

// Plain files and the members of host archives, members read up to their format's cap.
class ImageFiles : public platform::ArchiveImageReader {
  public:
    ImageFiles() : ArchiveImageReader(MemberReadCap) {}
};

// Whether a collection's walk takes a file: named as an image, a container or a host archive.
bool IsCollectionName(std::string_view name);

// The archive and the member a path names by its names alone ("games/game.zip/a.d64": the
// first folder named as an archive); nothing for a path outside any archive.
std::optional<std::pair<std::string, std::string>> SplitArchiveName(std::string_view path);

// A path as titles and messages name it: the file's name, or for a member of a host archive
// the archive's name and the member's ("game.zip: game.d64").
std::string ShownName(std::string_view path);

// The paths without the later parts of a Zipcode pack whose earlier part is among them: a pack
// is one disk in four files, listed once, from the first of its parts found (1!NAME unless that
// is missing). The order is kept.
std::vector<std::string> OnePathPerZipcodePack(std::vector<std::string> paths);

struct PathImages {
    std::vector<std::string> images;   // "ARCHIVE/MEMBER" for an archive's members
    std::vector<ImageEvent> problems;  // members not read, the archive's damage
};

// The images a path of a collection stands for: the path itself, or the members of a host
// archive named as images. One level: an archive inside an archive is reported, not read.
PathImages ImagesAt(const std::string& path, const platform::ImageReader& reader);

}  // namespace varnello::viewer
