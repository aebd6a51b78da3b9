// varnello-cli dupes: the files found more than once across a collection, and the images that
// hold the same files.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/collection.h"
#include "cli/commands.h"
#include "cli/listing.h"
#include "cli/output.h"

namespace varnello::cli {

namespace {

// One place where a file was found. `row` is the entry's position in its directory, counted from
// 0, and `path` is the path of the image or of a partition in it.
struct Copy {
    std::string path;
    int row = 0;
    std::string name;
};

// Files with one digest. `size` is taken from the first copy and holds for the others, as equal
// digests stand for equal bytes.
struct FileGroup {
    platform::Sha256Digest sha256{};
    size_t size = 0;
    std::vector<Copy> copies;
};

// What makes two images the same: each entry's name and file, in directory order.
using ImageKey = std::vector<std::pair<std::string, std::optional<platform::Sha256Digest>>>;

// Images with one key. `files` counts the directory entries, those without a file included; it is
// the same for each path here because the key has one element per entry.
struct ImageGroup {
    size_t files = 0;
    std::vector<std::string> paths;
};

// Groups in the order their first copy was found.
class Groups {
  public:
    // Files one image under both groupings in a single pass: each non-empty file goes to the group
    // of its digest, while the key grows entry by entry and is looked up once the loop is done.
    void Add(const HashedImage& image) {
        ImageKey key;
        for (const HashedFile& file : image.files) {
            // Added before the skip below, so empty files and entries without a file still count
            // when images are compared. Two images that differ only in the name of an empty file
            // are not the same.
            key.emplace_back(file.name, file.sha256);
            // An empty file is the same as every other empty file, and tells nothing.
            if (!file.sha256 || file.size == 0)
                continue;
            // The index offered is the one the push_back below will fill: with two groups held, a
            // new digest is mapped to 2 and its group becomes files_[2]. A known digest keeps its
            // old index and nothing is pushed. Two entries of one image with the same bytes count
            // as two copies.
            const auto [found, added] = fileIndex_.try_emplace(*file.sha256, files_.size());
            if (added)
                files_.push_back({*file.sha256, file.size, {}});
            files_[found->second].copies.push_back({image.path, file.row, file.name});
        }
        // Images without entries would otherwise all share the empty key and be reported as the
        // same.
        if (key.empty())
            return;
        // The key can be moved from, as nothing reads it after this line.
        const auto [found, added] = imageIndex_.try_emplace(std::move(key), images_.size());
        if (added)
            images_.push_back({image.files.size(), {}});
        images_[found->second].paths.push_back(image.path);
    }

    // Builds the report from the groups with at least two members; files and images seen once are
    // held but not printed. The file groups come first, then the image groups.
    std::string Text() const {
        std::string out;
        for (const FileGroup& group : files_) {
            if (group.copies.size() < 2)
                continue;
            // `out` is empty only before the first group printed, so a blank line stands between
            // groups, also between the last file group and the first image group.
            out += out.empty() ? "" : "\n";
            out += platform::HexDigest(group.sha256) + '\t' + std::to_string(group.size) +
                   " bytes\t" + std::to_string(group.copies.size()) + " copies\n";
            for (const Copy& copy : group.copies) {
                out += '\t' + copy.path + '\t' + std::to_string(copy.row) + '\t' + copy.name + '\n';
            }
        }
        for (const ImageGroup& group : images_) {
            if (group.paths.size() < 2)
                continue;
            out += out.empty() ? "" : "\n";
            out += "same files\t" + std::to_string(group.files) + " entries\t" +
                   std::to_string(group.paths.size()) + " images\n";
            for (const std::string& path : group.paths) {
                out += '\t' + path + '\n';
            }
        }
        return out;
    }

    // The same groups as Text, one JSON object per line without blank lines. A reader tells the
    // two kinds apart by their keys: "sha256" with "copies", or "images" with "entries".
    std::string Json() const {
        std::string out;
        for (const FileGroup& group : files_) {
            if (group.copies.size() < 2)
                continue;
            out += "{\"sha256\":\"" + platform::HexDigest(group.sha256) +
                   "\",\"size\":" + std::to_string(group.size) + ",\"copies\":[";
            for (size_t i = 0; i < group.copies.size(); ++i) {
                const Copy& copy = group.copies[i];
                out += i ? ",{\"path\":" : "{\"path\":";
                AppendJsonString(out, copy.path);
                out += ",\"row\":" + std::to_string(copy.row) + ",\"name\":";
                AppendJsonString(out, copy.name);
                out += '}';
            }
            out += "]}\n";
        }
        for (const ImageGroup& group : images_) {
            if (group.paths.size() < 2)
                continue;
            out += "{\"images\":[";
            for (size_t i = 0; i < group.paths.size(); ++i) {
                out += i ? "," : "";
                AppendJsonString(out, group.paths[i]);
            }
            out += "],\"entries\":" + std::to_string(group.files) + "}\n";
        }
        return out;
    }

  private:
    // The maps hold positions in the vectors rather than pointers, since a growing vector moves
    // its elements. Groups are never removed or reordered, so a stored position stays right.
    std::vector<FileGroup> files_;
    std::map<platform::Sha256Digest, size_t> fileIndex_;
    std::vector<ImageGroup> images_;
    std::map<ImageKey, size_t> imageIndex_;
};

}  // namespace

// Nothing can be printed before the walk ends, because the last image may still add a copy to the
// first group. The exit status tells whether the walk succeeded, not whether duplicates were
// found.
int RunDupes(const Options& options) {
    Groups groups;
    // WalkCollection calls this on its own thread in the order of the paths, so `groups` needs no
    // lock and its order does not depend on the number of jobs.
    const bool ok = WalkCollection(options, [&](ImageOutput& output) {
        for (const HashedImage& image : output.images) {
            groups.Add(image);
        }
    });
    Out(options.json ? groups.Json() : groups.Text());
    return ok ? kExitOk : kExitFailure;
}

}  // namespace varnello::cli
