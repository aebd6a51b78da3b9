// varnello-cli ls: the directory lists of a whole collection, read by several threads and
// printed in the order of the paths.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <exception>
#include <future>
#include <thread>

#include "cli/commands.h"
#include "cli/image_messages.h"
#include "cli/listing.h"
#include "cli/output.h"
#include "platform/path.h"
#include "platform/text.h"
#include "viewer/archive_images.h"
#include "viewer/collection_search.h"
#include "viewer/image_listing.h"
#include "viewer/name_pattern.h"

namespace varnello::cli {

namespace {

using viewer::ImageOutcome;

// What one image gives: its lines, its messages, and whether it could be read.
struct ImageOutput {
    std::string out;
    std::string err;
    bool ok = true;
};

// Lists one image, adding to `output`.
void ListImage(const std::string& path, const Options& options, const platform::ImageReader& reader,
               ImageMessages& messages, ImageOutput& output) {
    viewer::ImageListing listing;
    const viewer::OpenResult result = viewer::ListImage(path, reader, messages, listing);
    output.ok = output.ok && result == viewer::OpenResult::Opened;
    if (const std::string faults = viewer::DirectoryFaultsText(listing); !faults.empty())
        output.err += "varnello-cli: " + path + ": " + faults + '\n';
    for (size_t row = 0; row < listing.entries.size(); ++row) {
        const viewer::ListedEntry& entry = listing.entries[row];
        if (!options.namePattern.empty() &&
            !viewer::MatchesNamePattern(options.namePattern, entry.name))
            continue;
        if (options.json) {
            AppendJsonRow(output.out, path, static_cast<int>(row), listing, entry);
        } else {
            AppendTextRow(output.out, path, static_cast<int>(row), entry.texts);
        }
    }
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

int RunLs(const Options& options) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = viewer::FindImages(options.paths, problems);
    for (const std::string& problem : problems) {
        Err("varnello-cli: " + problem + '\n');
    }
    bool ok = problems.empty();

    // Each thread takes the next image; the results are printed in order as they come.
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
            const ImageOutput image = outputs[i].get();
            Out(image.out);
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
    return ok ? kExitOk : kExitFailure;
}

}  // namespace varnello::cli
