// Image files on disk and inside host archives under one kind of path: "games/game.zip/a.d64" is
// the member "a.d64" of the archive "games/game.zip", "games/game.d64.gz/game.d64" the one
// member of a compressed file. An archive is walked once, its members read up to the cap their
// names call for, and kept until another archive is asked for.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

#include "platform/host_archive.h"
#include "platform/posix_image_reader.h"

namespace varnello::platform {

// Not shared between threads: each has its own.
class ArchiveImageReader : public ImageReader {
  public:
    explicit ArchiveImageReader(MemberCap capOf) : capOf_(std::move(capOf)) {}

    std::optional<uint64_t> RegularFileSize(const std::string& path) const override;
    bool Read(const std::string& path, uint64_t offset, std::span<uint8_t> out) const override;
    std::optional<std::pair<std::string, std::string>> SplitArchivePath(
        const std::string& path) const override;
    const ArchiveContents* ArchiveAt(const std::string& archivePath) const override;

  private:
    // The member a path names, read; nothing when it is not in its archive or was not read.
    const ArchiveMember* MemberAt(const std::string& path) const;
    const ArchiveMember* FindMember(const std::string& path) const;

    MemberCap capOf_;
    PosixImageReader files_;
    // The archive last walked, known by its path, size and change time.
    mutable std::string archivePath_;
    mutable off_t archiveSize_ = -1;
    mutable timespec archiveChanged_{};
    mutable ArchiveContents contents_;
    // A member past what a walk keeps, read by a walk of its own.
    mutable std::string loosePath_;
    mutable ArchiveMember loose_;
    // The member last found, so that reading it block by block looks it up once.
    mutable std::string memberPath_;
    mutable const ArchiveMember* member_ = nullptr;
};

}  // namespace varnello::platform
