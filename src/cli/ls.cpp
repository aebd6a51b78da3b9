// varnello-cli ls: the directory lists of a whole collection, read by several threads and
// printed in the order of the paths.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <exception>
#include <future>
#include <thread>

#include "cli/collection.h"
#include "cli/commands.h"
#include "cli/listing.h"
#include "cli/output.h"
#include "platform/path.h"
#include "platform/text.h"
#include "viewer/archive_images.h"
#include "viewer/collection_search.h"
#include "viewer/image_files.h"
#include "viewer/image_listing.h"
#include "viewer/name_pattern.h"

namespace varnello::cli {

namespace {

using viewer::ImageOutcome;

// The outcomes of one image, one line each after the image's path; questions are answered
// from --yes.
class Messages : public viewer::ImageEvents {
  public:
    Messages(bool yes, std::string& err) : yes_(yes), err_(err) {}

    bool Report(const viewer::ImageEvent& event) override {
        const bool goOn = viewer::IsQuestion(event.outcome) && yes_;
        err_ += "varnello-cli: " + event.path + ": " + Text(event, goOn) + "\n";
        return goOn;
    }

  private:
    // "D64 or D71 image" for the names of the two 1541 and 1571 formats, as always; "D81 image",
    // "T64 file" for the others.
    static std::string FormatPhrase(const std::string& name) {
        if (name == "D64" || name == "D71")
            return "D64 or D71 image";
        return name + (name[0] == 'D' || name[0] == 'G' || name[0] == 'X' ? " image" : " file");
    }

    static std::string Text(const viewer::ImageEvent& event, bool goOn) {
        if (std::string text = viewer::ArchiveOutcomeText(event); !text.empty())
            return text;
        const char* const question =
            goOn ? "; read all the same" : "; skipped, use --yes to read it";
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
                return platform::Format(
                    "not the size of a %s image (%" PRIu64 " bytes)%s",
                    platform::ToUpperAscii(platform::PathFindExtension(event.path).substr(1))
                        .c_str(),
                    event.size, question);
            case ImageOutcome::HeaderLinkWrong:
                return platform::Format("track %d sector %d does not link to the directory%s",
                                        event.headerTrack, event.headerSector, question);
            case ImageOutcome::BadSignature:
                return "not a " + event.format + " file: " + event.problem + "; skipped";
            case ImageOutcome::CpmDisk:
                return "a CP/M disk, whose files are not listed";
            case ImageOutcome::ReadFailed:
                return "could not be read, or changed while read; skipped";
            case ImageOutcome::DirectoryBroken:
                return "directory broken (an entry names a track the disk does not have); the "
                       "entries before it are listed";
            case ImageOutcome::DirectoryUnreadable:
                return platform::Format(
                    "directory unreadable (track %d sector %d could not be decoded)",
                    event.directoryTrack, event.directorySector);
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
        return "unknown problem";
    }

    bool yes_;
    std::string& err_;
};

// The digest of each entry's file; nothing for an entry without one.
std::vector<std::optional<platform::Sha256Digest>> Digests(const viewer::EntryFiles& files) {
    std::vector<std::optional<platform::Sha256Digest>> digests(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i])
            digests[i] = platform::Sha256(*files[i]);
    }
    return digests;
}

// Lists one image, adding to `output`: its rows, and with --hash the digests of its files.
// dupes prints no rows, it keeps the files.
void ListImage(const std::string& path, const Options& options, const platform::ImageReader& reader,
               Messages& messages, ImageOutput& output) {
    viewer::ImageListing listing;
    viewer::EntryFiles files;
    const viewer::OpenResult result =
        options.hash ? viewer::ListImageFiles(path, reader, messages, listing, files)
                     : viewer::ListImage(path, reader, messages, listing);
    output.ok = output.ok && result == viewer::OpenResult::Opened;
    if (const std::string faults = viewer::DirectoryFaultsText(listing); !faults.empty())
        output.err += "varnello-cli: " + path + ": " + faults + '\n';
    const std::vector<std::optional<platform::Sha256Digest>> digests = Digests(files);
    if (options.command == "dupes") {
        // An image whose directory could not be read whole has no file read: nothing to compare.
        if (result != viewer::OpenResult::Opened)
            return;
        HashedImage& image = output.images.emplace_back();
        image.path = path;
        for (size_t row = 0; row < listing.entries.size(); ++row) {
            image.files.push_back({static_cast<int>(row), listing.entries[row].name, digests[row],
                                   files[row] ? files[row]->size() : 0});
        }
        return;
    }
    for (size_t row = 0; row < listing.entries.size(); ++row) {
        const viewer::ListedEntry& entry = listing.entries[row];
        if (!options.namePattern.empty() &&
            !viewer::MatchesNamePattern(options.namePattern, entry.name))
            continue;
        if (options.json) {
            std::optional<std::string> hex;
            if (options.hash && digests[row])
                hex = platform::HexDigest(*digests[row]);
            AppendJsonRow(output.out, path, static_cast<int>(row), listing, entry, nullptr, nullptr,
                          options.hash ? &hex : nullptr);
        } else {
            AppendTextRow(output.out, path, static_cast<int>(row), entry.texts);
        }
    }
}

// Lists the image at `path`, or each image of a host archive.
ImageOutput ListPath(const std::string& path, const Options& options,
                     const platform::ImageReader& reader) {
    ImageOutput output;
    Messages messages(options.yes, output.err);
    const viewer::PathImages found = viewer::ImagesAt(path, reader);
    for (const viewer::ImageEvent& problem : found.problems) {
        messages.Report(problem);
        // An archive inside an archive is said, not counted as a failure: it was not asked for.
        output.ok = output.ok && problem.outcome == ImageOutcome::ArchiveInArchive;
    }
    for (const std::string& image : found.images) {
        ListImage(image, options, reader, messages, output);
    }
    return output;
}

}  // namespace

bool WalkCollection(const Options& options, const std::function<void(ImageOutput&)>& each) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = viewer::FindImages(options.paths, problems);
    for (const std::string& problem : problems) {
        Err("varnello-cli: " + problem + '\n');
    }
    bool ok = problems.empty();

    // Each thread takes the next image; the results are handed on in order as they come.
    std::vector<std::promise<ImageOutput>> results(images.size());
    std::vector<std::future<ImageOutput>> outputs;
    outputs.reserve(results.size());
    for (auto& result : results) {
        outputs.push_back(result.get_future());
    }
    std::atomic<size_t> next = 0;
    auto work = [&] {
        viewer::ImageFiles reader;
        for (size_t i = next++; i < images.size(); i = next++) {
            // Whatever one image throws ends that image, never the walk.
            try {
                results[i].set_value(ListPath(images[i], options, reader));
            } catch (...) {
                results[i].set_exception(std::current_exception());
            }
        }
    };
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = std::min<size_t>(options.jobs > 0 ? options.jobs : processors,
                                         std::max<size_t>(images.size(), 1));
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < jobs; ++i) {
        threads.emplace_back(work);
    }
    for (size_t i = 0; i < images.size(); ++i) {
        try {
            ImageOutput image = outputs[i].get();
            each(image);
            Err(image.err);
            ok = ok && image.ok;
        } catch (const std::exception& error) {
            Err("varnello-cli: " + images[i] + ": " + error.what() + '\n');
            ok = false;
        } catch (...) {
            Err("varnello-cli: " + images[i] + ": failed\n");
            ok = false;
        }
    }
    return ok;
}

int RunLs(const Options& options) {
    const bool ok = WalkCollection(options, [](ImageOutput& image) { Out(image.out); });
    return ok ? kExitOk : kExitFailure;
}

}  // namespace varnello::cli
