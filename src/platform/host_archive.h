// Host archives that collections come in (zip, 7z, tar, LHA, and files compressed with gzip,
// bzip2 or xz), read through libarchive: the names of their members and, for the members asked
// for, their bytes up to a cap. Nothing is ever written, and member names are only compared,
// never used as paths.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::platform {

enum class ArchiveKind : uint8_t {
    Archive,     // members with names of their own: zip, 7z, tar (maybe compressed), LHA
    Compressed,  // one file compressed as a whole: .gz, .bz2, .xz
};

// The kind a file name stands for, case ignored: .zip, .7z, .tar, .tgz, .tar.gz, .tbz2,
// .tar.bz2, .txz, .tar.xz, .lha, .lzh; .gz, .bz2, .xz of anything else. Nothing for other names.
std::optional<ArchiveKind> ArchiveKindOf(std::string_view name);
inline bool IsArchiveName(std::string_view name) {
    return ArchiveKindOf(name).has_value();
}

// The lower-case extensions of host archives, for file dialogs and MIME globs: "zip", "tar.gz".
std::vector<std::string_view> ArchiveExtensions();

enum class MemberState : uint8_t {
    Read,       // its bytes are held (up to the cap: see `cut`)
    NotAsked,   // not asked for: its bytes were skipped
    Encrypted,  // not read: no password is ever asked for
    Damaged,    // its data could not be decompressed (`problem` says why)
    NotKept,    // asked for, but past the memory a walk keeps: read it on its own
};

struct ArchiveMember {
    std::string name;  // the member's path inside the archive, as stored
    // Its size: from the archive's header, or when the header has none (a gzip stream) the
    // bytes decompressed, the cap plus one when it did not end there.
    uint64_t size = 0;
    MemberState state = MemberState::NotAsked;
    bool cut = false;  // Read: longer than the cap; the first `cap` bytes are held
    std::string problem;
    std::vector<uint8_t> bytes;
};

enum class ArchiveState : uint8_t {
    Read,
    CannotOpen,      // not a regular file that can be opened
    Damaged,         // not an archive of its kind, or broken part way: the members before are kept
    TooLarge,        // the walk stopped after decompressing more than it will for one archive
    TooManyMembers,  // the walk stopped at kMaxArchiveMembers
};

struct ArchiveContents {
    ArchiveState state = ArchiveState::Read;
    std::string problem;                 // Damaged: libarchive's words
    std::vector<ArchiveMember> members;  // regular files only, in the archive's order
};

// An archive's members examined at most; a walk stops there.
constexpr size_t kMaxArchiveMembers = 10000;
// Decompressed bytes one walk passes at most, skipped members included (for a compressed tar a
// skip is a decompression); the bytes kept are a part of them.
constexpr uint64_t kMaxArchiveWalk = uint64_t{1} << 30;
constexpr uint64_t kMaxArchiveKept = uint64_t{256} << 20;

// How many bytes of a member to read: 0 not to read it.
using MemberCap = std::function<uint64_t(std::string_view memberName)>;

// Walks the archive at `path` once, reading the members `capOf` asks for.
ArchiveContents ReadArchive(const std::string& path, const MemberCap& capOf);

// The name a compressed file's one member has: the file's name without its folder and its
// compression extension ("game.d64.gz" holds "game.d64").
std::string CompressedMemberName(std::string_view path);

}  // namespace varnello::platform
