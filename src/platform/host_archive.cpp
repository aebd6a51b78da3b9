#include "platform/host_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/path.h"
#include "platform/text.h"

namespace varnello::platform {

namespace {

// In the order file dialogs show them. Archives are told before compressed files, so that
// "x.tar.gz" is a tar archive, not a compressed "x.tar".
constexpr std::string_view kArchiveExtensions[] = {
    "zip", "7z", "tar", "tar.gz", "tgz", "tar.bz2", "tbz2", "tbz", "tar.xz", "txz", "lha", "lzh"};
constexpr std::string_view kCompressedExtensions[] = {"gz", "bz2", "xz"};

bool HasExtension(std::string_view lowerName, std::string_view extension) {
    return lowerName.size() > extension.size() + 1 && lowerName.ends_with(extension) &&
           lowerName[lowerName.size() - extension.size() - 1] == '.';
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// Only the formats and filters named by ArchiveKindOf: a reader that tried every format would
// take a compressed disk image whose first block is empty for an empty tar file.
ArchivePtr NewReader(ArchiveKind kind) {
    ArchivePtr a(archive_read_new());
    if (!a)
        return a;
    archive_read_support_filter_gzip(a.get());
    archive_read_support_filter_bzip2(a.get());
    archive_read_support_filter_xz(a.get());
    if (kind == ArchiveKind::Compressed) {
        archive_read_support_format_raw(a.get());
    } else {
        archive_read_support_format_zip(a.get());
        archive_read_support_format_7zip(a.get());
        archive_read_support_format_tar(a.get());
        archive_read_support_format_gnutar(a.get());
        archive_read_support_format_lha(a.get());
    }
    return a;
}

// libarchive's words for the last error, on one line.
std::string ErrorOf(archive* a) {
    const char* text = archive_error_string(a);
    std::string line = text && *text ? text : "unknown error";
    std::replace(line.begin(), line.end(), '\n', ' ');
    while (line.ends_with(' '))
        line.pop_back();
    return line;
}

// Skipping a member of a zip file is a seek; of any other archive it may be a decompression.
bool SkipsAreFree(archive* a) {
    return (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP;
}

// Reads the current member's data, at most `cap` bytes and one more to see whether it ends.
// Returns libarchive's code for the last read: ARCHIVE_FATAL ends the whole walk.
int ReadMemberData(archive* a, uint64_t cap, ArchiveMember& member) {
    constexpr size_t kChunk = size_t{64} * 1024;
    const uint64_t want = cap + 1;
    if (member.size > 0)
        member.bytes.reserve(static_cast<size_t>(std::min(member.size, want)));
    while (member.bytes.size() < want) {
        const size_t old = member.bytes.size();
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(kChunk, want - old));
        member.bytes.resize(old + chunk);
        const la_ssize_t n = archive_read_data(a, member.bytes.data() + old, chunk);
        if (n < 0) {
            member.bytes.clear();
            member.state = MemberState::Damaged;
            member.problem = ErrorOf(a);
            return static_cast<int>(n);
        }
        member.bytes.resize(old + static_cast<size_t>(n));
        if (n == 0)
            break;
    }
    member.state = MemberState::Read;
    if (member.bytes.size() > cap) {
        member.cut = true;
        member.bytes.resize(static_cast<size_t>(cap));
    }
    return ARCHIVE_OK;
}

}  // namespace

std::optional<ArchiveKind> ArchiveKindOf(std::string_view name) {
    const std::string lower = ToLowerAscii(PathFindFileName(name));
    for (const std::string_view extension : kArchiveExtensions) {
        if (HasExtension(lower, extension))
            return ArchiveKind::Archive;
    }
    for (const std::string_view extension : kCompressedExtensions) {
        if (HasExtension(lower, extension))
            return ArchiveKind::Compressed;
    }
    return std::nullopt;
}

std::vector<std::string_view> ArchiveExtensions() {
    std::vector<std::string_view> all(std::begin(kArchiveExtensions), std::end(kArchiveExtensions));
    all.insert(all.end(), std::begin(kCompressedExtensions), std::end(kCompressedExtensions));
    return all;
}

std::string CompressedMemberName(std::string_view path) {
    const std::string_view name = PathFindFileName(path);
    const std::string lower = ToLowerAscii(name);
    for (const std::string_view extension : kCompressedExtensions) {
        if (HasExtension(lower, extension))
            return std::string(name.substr(0, name.size() - extension.size() - 1));
    }
    return std::string(name);
}

ArchiveContents ReadArchive(const std::string& path, const MemberCap& capOf) {
    ArchiveContents contents;
    const std::optional<ArchiveKind> kind = ArchiveKindOf(path);
    struct stat status;
    // A pipe or a device would block or never end: only regular files are opened.
    if (!kind || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        contents.state = ArchiveState::CannotOpen;
        return contents;
    }
    const ArchivePtr reader = NewReader(*kind);
    archive* a = reader.get();
    if (!a || archive_read_open_filename(a, path.c_str(), size_t{64} * 1024) != ARCHIVE_OK) {
        contents.state = a ? ArchiveState::Damaged : ArchiveState::CannotOpen;
        contents.problem = a ? ErrorOf(a) : "";
        return contents;
    }
    uint64_t walked = 0;
    uint64_t kept = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int next = archive_read_next_header(a, &entry);
        if (next == ARCHIVE_EOF)
            break;
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN) {
            contents.state = ArchiveState::Damaged;
            contents.problem = ErrorOf(a);
            break;
        }
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        if (contents.members.size() == kMaxArchiveMembers) {
            contents.state = ArchiveState::TooManyMembers;
            break;
        }
        ArchiveMember& member = contents.members.emplace_back();
        if (*kind == ArchiveKind::Compressed) {
            member.name = CompressedMemberName(path);
        } else {
            const char* name = archive_entry_pathname_utf8(entry);
            if (!name)
                name = archive_entry_pathname(entry);
            member.name = name ? name : "";
        }
        const bool sizeKnown = archive_entry_size_is_set(entry) != 0;
        member.size =
            sizeKnown ? static_cast<uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry)))
                      : 0;
        const uint64_t cap = capOf(member.name);
        int read = ARCHIVE_OK;
        if (cap == 0)
            member.state = MemberState::NotAsked;
        else if (archive_entry_is_encrypted(entry))
            member.state = MemberState::Encrypted;
        else if (kept >= kMaxArchiveKept)
            member.state = MemberState::NotKept;
        else
            read = ReadMemberData(a, cap, member);
        if (!sizeKnown)
            member.size = member.bytes.size() + (member.cut ? 1 : 0);
        kept += member.bytes.size();
        walked += std::max<uint64_t>(member.size, member.bytes.size());
        if (walked > kMaxArchiveWalk && !SkipsAreFree(a)) {
            contents.state = ArchiveState::TooLarge;
            break;
        }
        // The member's damage is said with the member: the walk just ends there.
        if (read == ARCHIVE_FATAL)
            break;
    }
    return contents;
}

}  // namespace varnello::platform
