// Opening an image and listing its directory, the one way the window and the command-line tool
// both take: the checks of the file, the questions a doubtful image raises, and the directory
// as values. What the user is told of each outcome is up to the caller: the window shows the
// message boxes of WindowMessageFor, `ls` writes lines of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image_reader.h"
#include "platform/message_box.h"
#include "viewer/dir_rows.h"

namespace varnello::viewer {

enum class OpenResult {
    Opened,
    Refused,          // not an image, or the user said No; nothing is loaded
    DirectoryFailed,  // the rows read so far are listed, the image is released
};

// What stands in the way of reading an image, or what is doubtful about it, in the order the
// checks find them.
enum class ImageOutcome {
    NotImageName,     // the name ends in neither .d64 nor .d71
    CannotOpen,       // no regular file that can be opened: missing, a folder, a pipe, a device
    TooSmall,         // too short to hold the link of the header block
    SizeDoubtful,     // a question: neither the size of a D64 nor of a D71 image
    HeaderLinkWrong,  // a question: track 18 sector 0 does not link to track 18 sector 1
    ReadFailed,       // the file could not be read, or changed while it was read
    DirectoryBroken,  // an entry names a first track above 70; the entries before it are listed
};

struct ImageEvent {
    ImageOutcome outcome = ImageOutcome::CannotOpen;
    std::string path;
    uint64_t size = 0;          // the file's real size, once known
    uint64_t expectedSize = 0;  // SizeDoubtful: the size the name's extension calls for
};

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

// One directory entry as values, with the eight texts the list shows for it.
struct ListedEntry {
    int blocks = 0;
    std::string name;                 // as the list shows it
    std::optional<std::string> type;  // "del", "seq", "prg", "usr", "rel", "cbm"; none for 6, 7
    bool closed = false;
    bool locked = false;
    std::optional<int> loadAddress;  // where the list shows a start
    int track = 0;
    int sector = 0;
    std::optional<std::string> geos;  // the GEOS file type text, where the list shows one
    int offset = 0;                   // image offset of the entry's name
    DirEntry texts;
};

struct ImageListing {
    std::string diskName;  // as the header shows it
    std::string diskId;
    std::string dosType;
    int blocksFree = 0;
    bool geosDisk = false;
    std::vector<ListedEntry> entries;  // directory order
};

// Checks and lists the image at `path`, reading only the blocks the list needs: the directory
// track, the first block of each program and the D71 block map. Every outcome goes to `events`.
// Returns Refused (with nothing listed) or DirectoryFailed (with the entries before the bad one)
// as the window's open does.
OpenResult ListImage(const std::string& path, const platform::ImageReader& reader,
                     ImageEvents& events, ImageListing& listing);

}  // namespace varnello::viewer
