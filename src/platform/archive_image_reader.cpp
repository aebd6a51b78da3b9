#include "platform/archive_image_reader.h"

#include <sys/stat.h>

#include <algorithm>

namespace varnello::platform {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::optional<std::pair<std::string, std::string>> ArchiveImageReader::SplitArchivePath(
    const std::string& path) const {
    for (size_t slash = path.find('/', 1); slash != std::string::npos && slash + 1 < path.size();
         slash = path.find('/', slash + 1)) {
        std::string archive = path.substr(0, slash);
        if (IsArchiveName(archive) && IsRegularFile(archive))
            return std::pair{std::move(archive), path.substr(slash + 1)};
    }
    return std::nullopt;
}

const ArchiveContents* ArchiveImageReader::ArchiveAt(const std::string& archivePath) const {
    struct stat status;
    if (stat(archivePath.c_str(), &status) != 0) {
        archivePath_.clear();
        contents_ = {};
        contents_.state = ArchiveState::CannotOpen;
        return &contents_;
    }
    const bool same = archivePath == archivePath_ && status.st_size == archiveSize_ &&
                      status.st_mtim.tv_sec == archiveChanged_.tv_sec &&
                      status.st_mtim.tv_nsec == archiveChanged_.tv_nsec;
    if (!same) {
        contents_ = ReadArchive(archivePath, capOf_);
        archivePath_ = archivePath;
        archiveSize_ = status.st_size;
        archiveChanged_ = status.st_mtim;
        loosePath_.clear();
        memberPath_.clear();
    }
    return &contents_;
}

const ArchiveMember* ArchiveImageReader::MemberAt(const std::string& path) const {
    if (path == memberPath_)
        return member_;
    member_ = FindMember(path);
    memberPath_ = member_ ? path : std::string();
    return member_;
}

const ArchiveMember* ArchiveImageReader::FindMember(const std::string& path) const {
    if (path == loosePath_)
        return &loose_;
    const auto split = SplitArchivePath(path);
    if (!split)
        return nullptr;
    const std::string& archive = split->first;
    const std::string& name = split->second;
    const ArchiveContents& contents = *ArchiveAt(archive);
    const auto member = std::find_if(contents.members.begin(), contents.members.end(),
                                     [&name](const ArchiveMember& m) { return m.name == name; });
    if (member == contents.members.end())
        return nullptr;
    if (member->state == MemberState::Read)
        return &*member;
    if (member->state != MemberState::NotKept)
        return nullptr;
    // Read on its own, with every other member skipped.
    const ArchiveContents alone = ReadArchive(archive, [this, &name](std::string_view other) {
        return other == name ? capOf_(other) : 0;
    });
    const auto found =
        std::find_if(alone.members.begin(), alone.members.end(),
                     [](const ArchiveMember& m) { return m.state == MemberState::Read; });
    if (found == alone.members.end())
        return nullptr;
    loose_ = *found;
    loosePath_ = path;
    return &loose_;
}

std::optional<uint64_t> ArchiveImageReader::RegularFileSize(const std::string& path) const {
    memberPath_.clear();  // the archive may have changed since it was walked
    if (SplitArchivePath(path)) {
        const ArchiveMember* member = MemberAt(path);
        if (!member)
            return std::nullopt;
        return member->size;
    }
    return files_.RegularFileSize(path);
}

bool ArchiveImageReader::Read(const std::string& path, uint64_t offset,
                              std::span<uint8_t> out) const {
    if (path != memberPath_ && !SplitArchivePath(path))
        return files_.Read(path, offset, out);
    const ArchiveMember* member = MemberAt(path);
    if (!member || offset > member->bytes.size() || out.size() > member->bytes.size() - offset)
        return false;
    std::copy_n(member->bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(),
                out.begin());
    return true;
}

}  // namespace varnello::platform
