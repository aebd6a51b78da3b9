// Opening an image and listing its directory, the one way the window and the command-line tool
// both take: the checks of the file, the questions a doubtful image raises, and the directory
// as values. What the user is told of each outcome is up to the caller: the window shows the
// message boxes of WindowMessageFor, `ls` writes lines of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/image_reader.h"
#include "platform/message_box.h"
#include "viewer/dir_rows.h"

namespace varnello::viewer {

enum class OpenResult {
    Opened,
    Refused,          // not an image, or the user said No; nothing is loaded
    DirectoryFailed,  // the rows read so far are listed, the image is released; also when
                      // the directory could not be read at all
};

// What stands in the way of reading an image, or what is doubtful about it, in the order the
// checks find them.
enum class ImageOutcome {
    NotImageName,     // the name's extension is that of no format read
    FormatNotRead,    // the name's extension is that of a format known but not read: `problem`
    CannotOpen,       // no regular file that can be opened: missing, a folder, a pipe, a device
    TooSmall,         // too short to hold the link of the header block, or a container's header
    SizeDoubtful,     // a question: not a size the format has (D64, D71: neither's size)
    HeaderLinkWrong,  // a question: the header block (1541: 18/0) does not link where it should
    ReadFailed,       // the file could not be read, or changed while it was read
    BadSignature,     // G64, G71, NIB, X64, containers: not of the format its name says
    DirectoryBroken,  // an entry names a first track beyond the disk; the entries before it are
                      // listed
    // G64, G71: the first directory block did not decode; whatever its bytes hold is listed
    DirectoryUnreadable,
    // Host archives: `path` is the archive's, `member` names the member, `problem` holds
    // libarchive's words.
    MemberEncrypted,        // not read: no password is asked for
    MemberDamaged,          // its data did not decompress
    ArchiveInArchive,       // one level only: listed, not read
    ArchiveUnreadable,      // not an archive of its kind: nothing in it is read
    ArchiveDamaged,         // broken part way: the members before the damage are read
    ArchiveTooLarge,        // the walk stopped after decompressing as much as it will
    ArchiveTooManyMembers,  // the walk stopped at its limit of members
    NoImageInArchive,       // no member is named as an image or container of a format read
    SeveralImages,          // a command that reads one image: name one member (`member`)
};

struct ImageEvent {
    ImageOutcome outcome = ImageOutcome::CannotOpen;
    std::string path;
    uint64_t size = 0;          // the file's real size, once known
    uint64_t expectedSize = 0;  // SizeDoubtful: the size the name's extension calls for
    uint64_t minimumSize = 0;   // TooSmall: the least the format needs
    // BadSignature: what was wrong, in a few words; FormatNotRead: what the file is
    std::string problem;
    // The format the name's extension stands for, as messages name it ("D64", "Lynx", "P00");
    // empty for a name of no format. A disk format's header block, where its link is read.
    std::string format;
    int headerTrack = 18;
    int headerSector = 0;
    int directoryTrack = 18;  // the first directory block
    int directorySector = 1;
    std::string member;  // host archives: the member the outcome is about
    int images = 0;      // SeveralImages: how many the archive holds
};

// An outcome that needs only the file's size said with it.
inline ImageEvent MakeEvent(ImageOutcome outcome, const std::string& path, uint64_t size) {
    ImageEvent event;
    event.outcome = outcome;
    event.path = path;
    event.size = size;
    return event;
}

// Whether the name's extension is that of an image or container format that is read.
bool IsImageName(std::string_view path);

// The names of every format read, as messages name them: "D64, D71, ..., PRG".
std::string FormatNamesRead();

// A format read as the manual and the shell completion name it: its name, the lower-case
// extensions of its files ('#' any digit) and the prefixes that name its files whatever their
// extension.
struct FormatNaming {
    std::string name;
    std::vector<std::string> extensions;
    std::vector<std::string> prefixes;
};
std::vector<FormatNaming> FormatsRead();

// A question's answer decides whether a doubtful image is read all the same.
constexpr bool IsQuestion(ImageOutcome outcome) {
    return outcome == ImageOutcome::SizeDoubtful || outcome == ImageOutcome::HeaderLinkWrong;
}

class ImageEvents {
  public:
    virtual ~ImageEvents() = default;
    // Hears one outcome; for a question, returns true to go on.
    virtual bool Report(const ImageEvent& event) = 0;
};

// The window's message box for an outcome: the text, and the kind (a Yes/No box for the
// questions).
struct WindowMessage {
    std::string text;
    platform::MessageBoxKind kind;
};
WindowMessage WindowMessageFor(const ImageEvent& event);

// What a host archive's outcome says, for a line after the archive's path: "encrypted member
// game.d64, not read"; empty for the other outcomes.
std::string ArchiveOutcomeText(const ImageEvent& event);

// One directory entry as the front ends list it: values for machine output, with the row of
// eight texts the list shows for it.
// What a CP/M disk's directory says of one of its files.
struct CpmFacts {
    int user = 0;        // user area, 0-15
    int records = 0;     // 128-byte records
    uint64_t bytes = 0;  // records * 128
    int kilobytes = 0;   // the allocation blocks' size
    bool readOnly = false;
    bool system = false;
    bool archived = false;
    int badBlocks = 0;  // block numbers not on the disk: the file's bytes end at the first
};

struct ListedEntry {
    int blocks = 0;
    std::string name;                   // as the list shows it
    std::array<uint8_t, 16> rawName{};  // the name's PETSCII bytes, padded with 0xA0
    // "del", "seq", "prg", "usr", "rel", "cbm", a native partition's "dir", a CMD FD
    // partition's kind ("native", "1541", "1571", "1581", "1581 cp/m"); none for 6, 7
    std::optional<std::string> type;
    bool closed = false;
    bool locked = false;
    std::optional<int> loadAddress;  // where the list shows a start
    // The first block; none for the files of a container.
    std::optional<int> track;
    std::optional<int> sector;
    std::optional<std::string> geos;  // the GEOS file type text, where the list shows one
    int offset = 0;  // image offset of the entry's name; a container's: of the file's bytes
    bool endCorrected = false;    // T64: the length was taken from the file, not the directory
    std::optional<CpmFacts> cpm;  // the files of a CP/M disk
    DirRow texts;
};

struct ImageListing {
    std::string diskName;              // as the header shows it
    std::vector<uint8_t> rawDiskName;  // the header's PETSCII name bytes (at most 16)
    std::string diskId;
    std::string dosType;
    int blocksFree = 0;
    bool geosDisk = false;
    std::string format;        // "D64", "G64", "T64", ...
    int unreadableBlocks = 0;  // G64 and G71: blocks that could not be decoded
    bool cpmDisk = false;      // a CP/M disk: its rows are the files of its CP/M directory
    // Lynx: files listed beyond the directory's file count, and files whose blocks run past the
    // archive's end (cut there, or empty).
    int uncountedFiles = 0;
    int filesPastEnd = 0;
    std::vector<ListedEntry> entries;  // directory order
};

// The status line for a disk just opened: GEOS mark, undecodable blocks, CP/M, or what a tape's
// or archive's directory got wrong; empty when there is nothing to say.
std::string DiskStatus(const ImageListing& listing);

// What a Lynx archive's directory got wrong, for the status line and the command line's
// standard error: "2 files listed beyond the Lynx directory's file count"; empty when nothing.
std::string DirectoryFaultsText(const ImageListing& listing);

// Checks and lists the image at `path`. A disk image stored block after block is read only as
// far as the list needs: the directory track, the first block of each program and the block
// maps; G64, G71 and containers are read whole. Every outcome goes to `events`.
// Returns Refused (with nothing listed) or DirectoryFailed (with the entries before the bad one)
// as the window's open does.
OpenResult ListImage(const std::string& path, const platform::ImageReader& reader,
                     ImageEvents& events, ImageListing& listing);

}  // namespace varnello::viewer
