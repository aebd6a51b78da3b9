// Host archives written for tests with libarchive: zip, 7z, tar (plain or compressed) and
// single compressed files.
#pragma once

#include <string>
#include <vector>

namespace varnello::test {

struct ArchiveMemberFile {
    std::string name;
    std::string bytes;
};

// Writes `members` into a new archive at `path`. `kind` is "zip", "7z", "tar", "tar.gz",
// "tar.bz2", "tar.xz", or for one member "gz", "bz2", "xz"; a `passphrase` encrypts a zip's
// members. False when libarchive refused.
bool WriteHostArchive(const std::string& path, const std::string& kind,
                      const std::vector<ArchiveMemberFile>& members,
                      const std::string& passphrase = "");

}  // namespace varnello::test
