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
#include "cli/grep.h"
#include "cli/image_messages.h"
#include "cli/listing.h"
#include "cli/output.h"
#include "platform/path.h"
#include "platform/text.h"
#include "viewer/archive_images.h"
#include "viewer/collection_search.h"
#include "viewer/image_files.h"
#include "viewer/image_listing.h"
#include "viewer/name_pattern.h"
#include "viewer/partition_walk.h"

namespace varnello::cli {

namespace {

using viewer::ImageOutcome;

// The digest of each entry's file; nothing for an entry without one.
std::vector<std::optional<platform::Sha256Digest>> Digests(const viewer::EntryFiles& files) {
    std::vector<std::optional<platform::Sha256Digest>> digests(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i])
            digests[i] = platform::Sha256(*files[i]);
    }
    return digests;
}

// Adds one directory's entries to `output`: its rows, with --hash the digests of its files;
// for dupes its files instead of rows; for grep the lines of their views that hold the pattern.
void AddDirectory(const std::string& path, const viewer::ImageListing& listing,
                  const viewer::EntryFiles& files, const Options& options, ImageOutput& output) {
    if (options.command == "grep") {
        AppendGrepHits(output.out, path, options, listing, files);
        return;
    }
    const std::vector<std::optional<platform::Sha256Digest>> digests = Digests(files);
    if (options.command == "dupes") {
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

// Lists one image, adding to `output` its rows and then those of each partition in it, the
// partition's path "IMAGE/PARTITION"; with --hash the digests of their files. dupes prints no
// rows, it keeps the files; grep reads the files and prints the lines it finds.
void ListImage(const std::string& path, const Options& options, const platform::ImageReader& reader,
               ImageMessages& messages, ImageOutput& output) {
    viewer::ImageListing listing;
    viewer::EntryFiles files;
    const bool readFiles = options.hash || options.command == "grep";
    const viewer::OpenResult result =
        readFiles ? viewer::ListImageFiles(path, reader, messages, listing, files)
                  : viewer::ListImage(path, reader, messages, listing);
    output.ok = output.ok && result == viewer::OpenResult::Opened;
    if (const std::string faults = viewer::DirectoryFaultsText(listing); !faults.empty())
        output.err += "varnello-cli: " + path + ": " + faults + '\n';
    // An image whose directory could not be read whole has no file read: nothing to compare,
    // and no partition is opened from it.
    if (options.command == "dupes" && result != viewer::OpenResult::Opened)
        return;
    files.resize(listing.entries.size());
    AddDirectory(path, listing, files, options, output);
    if (result != viewer::OpenResult::Opened || !viewer::MayHoldPartitions(listing))
        return;
    for (const viewer::PartitionListing& inner : viewer::ListPartitions(path, reader, readFiles))
        AddDirectory(inner.path, inner.listing, inner.files, options, output);
}

// Lists the image at `path`, or each image of a host archive.
ImageOutput ListPath(const std::string& path, const Options& options,
                     const platform::ImageReader& reader) {
    ImageOutput output;
    ImageMessages messages(options.yes, output.err);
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
