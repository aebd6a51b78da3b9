// varnello-cli ls: the directory lists of a whole collection, read by several threads and
// printed in the order of the paths.
#include <algorithm>
#include <future>
#include <iostream>
#include <thread>

#include "cli/collection.h"
#include "cli/commands.h"
#include "cli/listing.h"
#include "cli/name_pattern.h"
#include "cli/posix_image_reader.h"
#include "platform/text.h"

namespace varnello::cli {

namespace {

// What one image gives: its lines, its messages, and whether it could be read.
struct ImageOutput {
    std::string out;
    std::string err;
    bool ok = true;
};

// The messages of one image, each on one line after the image's path; questions are answered
// from --yes.
class Messages : public platform::MessageBoxHost {
  public:
    Messages(const std::string& path, bool yes, std::string& err)
        : path_(path), yes_(yes), err_(err) {}

    platform::MessageBoxAnswer MessageBox(const std::string& text,
                                          platform::MessageBoxKind kind) override {
        err_ += "varnello-cli: " + path_ + ": " + OneLine(text) + "\n";
        if (kind != platform::MessageBoxKind::YesNoWarning)
            return platform::MessageBoxAnswer::Ok;
        return yes_ ? platform::MessageBoxAnswer::Yes : platform::MessageBoxAnswer::No;
    }

  private:
    // The lines of a message box, without their indents, joined by blanks.
    static std::string OneLine(std::string_view text) {
        std::string line;
        while (!text.empty()) {
            const size_t end = std::min(text.find('\n'), text.size());
            const std::string_view part =
                platform::TrimLeft(platform::TrimRight(text.substr(0, end)));
            if (!part.empty())
                line.append(line.empty() ? "" : " ").append(part);
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        return line;
    }

    const std::string& path_;
    bool yes_;
    std::string& err_;
};

ImageOutput ListImage(const std::string& path, const Options& options,
                      const PosixImageReader& reader, disk::DiskImage& scratch) {
    ImageOutput output;
    Messages messages(path, options.yes, output.err);
    ImageListing listing;
    const viewer::OpenResult result = ReadListing(path, messages, reader, scratch, listing);
    output.ok = result == viewer::OpenResult::Opened;
    if (result == viewer::OpenResult::Refused)
        return output;
    for (size_t row = 0; row < listing.rows.size(); ++row) {
        const viewer::DirEntry& entry = listing.rows[row];
        if (!options.namePattern.empty() &&
            !MatchesNamePattern(options.namePattern, entry.text[viewer::kColumnFileName]))
            continue;
        if (options.json) {
            AppendJsonRow(output.out, path, static_cast<int>(row), listing);
        } else {
            AppendTextRow(output.out, path, static_cast<int>(row), entry);
        }
    }
    return output;
}

}  // namespace

int RunLs(const Options& options) {
    std::vector<std::string> problems;
    const std::vector<std::string> images = FindImages(options.paths, problems);
    for (const std::string& problem : problems) {
        std::cerr << "varnello-cli: " << problem << '\n';
    }
    bool ok = problems.empty();

    // Each thread takes the next image; the results are printed in order as they come.
    std::vector<std::promise<ImageOutput>> results(images.size());
    std::vector<std::future<ImageOutput>> outputs;
    for (auto& result : results) {
        outputs.push_back(result.get_future());
    }
    std::atomic<size_t> next = 0;
    auto work = [&] {
        disk::DiskImage scratch;
        PosixImageReader reader;
        for (size_t i = next++; i < images.size(); i = next++) {
            results[i].set_value(ListImage(images[i], options, reader, scratch));
        }
    };
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = std::min<size_t>(options.jobs > 0 ? options.jobs : processors,
                                         std::max<size_t>(images.size(), 1));
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < jobs; ++i) {
        threads.emplace_back(work);
    }
    for (auto& output : outputs) {
        const ImageOutput image = output.get();
        std::cout << image.out;
        std::cerr << image.err;
        ok = ok && image.ok;
    }
    std::cout.flush();
    return ok ? kExitOk : kExitFailure;
}

}  // namespace varnello::cli
