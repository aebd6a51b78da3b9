/*
 * Turns each event reported while images are read into one line of text and answers the questions
 * among them. Report settles the answer first and hands it to Text, so that the wording agrees
 * with what is then done. The lines are added to a string owned by the caller, which must outlive
 * the object. In the collection walk that string belongs to one image's output, so messages of
 * images read in parallel do not mix.
 */
#include "cli/image_messages.h"

#include <cinttypes>

#include "platform/path.h"
#include "platform/text.h"
#include "viewer/archive_images.h"
#include "viewer/collection_search.h"

namespace varnello::cli {

namespace {

using viewer::ImageOutcome;

// "D64 or D71 image" for the names of the two 1541 and 1571 formats, as always; "D81 image",
// "T64 file" for the others.
std::string FormatPhrase(const std::string& name) {
    // Both names give the same phrase, so the message does not say which of the two was meant.
    if (name == "D64" || name == "D71")
        return "D64 or D71 image";
    // The first letter decides: "G64" gives "G64 image", "T64" gives "T64 file". An empty name is
    // allowed, as name[0] is then the null character, and gives " file".
    return name + (name[0] == 'D' || name[0] == 'G' || name[0] == 'X' ? " image" : " file");
}

}  // namespace

// Returns true only for a question when yes_ is set. For the other outcomes the result is false
// whatever yes_ says, and the line is written in either case.
bool ImageMessages::Report(const viewer::ImageEvent& event) {
    const bool goOn = viewer::IsQuestion(event.outcome) && yes_;
    err_ += "varnello-cli: " + event.path + ": " + Text(event, goOn) + "\n";
    return goOn;
}

std::string ImageMessages::Text(const viewer::ImageEvent& event, bool goOn) {
    // Archive outcomes are worded by the viewer and return here; an empty text means that the
    // switch below has to word the event.
    if (std::string text = viewer::ArchiveOutcomeText(event); !text.empty())
        return text;
    // Only the two doubtful outcomes, SizeDoubtful and HeaderLinkWrong, end in this; the others
    // have fixed endings.
    const char* const question = goOn ? "; read all the same" : "; skipped, use --yes to read it";
    switch (event.outcome) {
        case ImageOutcome::NotImageName:
            return "not named as an image or container of a format read (" +
                   viewer::FormatNamesRead() + "); skipped";
        case ImageOutcome::FormatNotRead:
            return event.problem + "; skipped";
        case ImageOutcome::CannotOpen:
            return "not a regular file that can be read; skipped";
        case ImageOutcome::TooSmall:
            return platform::Format("too small for a %s (%" PRIu64 " bytes); skipped",
                                    FormatPhrase(event.format).c_str(), event.size);
        case ImageOutcome::SizeDoubtful:
            // The format is taken from the file name: "a.d81" is reported as "D81". substr(1)
            // drops the dot and would throw on an empty extension, so this outcome needs a path
            // that has one.
            return platform::Format(
                "not the size of a %s image (%" PRIu64 " bytes)%s",
                platform::ToUpperAscii(platform::PathFindExtension(event.path).substr(1)).c_str(),
                event.size, question);
        case ImageOutcome::HeaderLinkWrong:
            return platform::Format("track %d sector %d does not link to the directory%s",
                                    event.headerTrack, event.headerSector, question);
        case ImageOutcome::BadSignature:
            return "not a " + event.format + " file: " + event.problem + "; skipped";
        case ImageOutcome::ReadFailed:
            return "could not be read, or changed while read; skipped";
        case ImageOutcome::DirectoryBroken:
            return "directory broken (an entry names a track the disk does not have); the "
                   "entries before it are listed";
        case ImageOutcome::DirectoryUnreadable:
            return platform::Format(
                "directory unreadable (track %d sector %d could not be decoded)",
                event.directoryTrack, event.directorySector);
        // Listed by name instead of under a default label, so that a compiler which checks
        // switches over enums can point out an outcome added later without a text.
        case ImageOutcome::MemberEncrypted:
        case ImageOutcome::MemberDamaged:
        case ImageOutcome::ArchiveInArchive:
        case ImageOutcome::ArchiveUnreadable:
        case ImageOutcome::ArchiveDamaged:
        case ImageOutcome::ArchiveTooLarge:
        case ImageOutcome::ArchiveTooManyMembers:
        case ImageOutcome::NoImageInArchive:
        case ImageOutcome::SeveralImages:
            break;  // worded by ArchiveOutcomeText
    }
    // Reached when ArchiveOutcomeText gave no text for one of the outcomes just above, so the
    // message is not left empty.
    return "unknown problem";
}

}  // namespace varnello::cli
