// varnello-cli check: what is wrong with each disk given, read only.
#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/image_messages.h"
#include "cli/listing.h"
#include "cli/output.h"
#include "viewer/archive_images.h"
#include "viewer/check_report.h"

namespace varnello::cli {

namespace {

void AppendJson(std::string& out, const std::string& path, const viewer::CheckReport& report) {
    out += "{\"path\":";
    AppendJsonString(out, path);
    out += report.clean() ? ",\"clean\":true" : ",\"clean\":false";
    out += report.hasBlockMap ? ",\"block_map\":true" : ",\"block_map\":false";
    out += ",\"findings\":[";
    for (size_t i = 0; i < report.findings.size(); ++i) {
        const viewer::ReportedFinding& finding = report.findings[i];
        out += i == 0 ? "{\"kind\":" : ",{\"kind\":";
        AppendJsonString(out, finding.kind);
        out += ",\"track\":" + std::to_string(finding.track);
        out += ",\"sector\":" + std::to_string(finding.sector);
        out += ",\"files\":[";
        for (size_t f = 0; f < finding.files.size(); ++f) {
            if (f > 0)
                out += ',';
            AppendJsonString(out, finding.files[f]);
        }
        out += "],\"text\":";
        AppendJsonString(out, finding.text);
        out += '}';
    }
    out += "]}\n";
}

// What one image gives: its lines, its messages and its exit status.
struct ImageOutput {
    std::string out;
    std::string err;
    int status = kExitOk;
};

// Checks one image; kExitRefused when it cannot be read.
ImageOutput CheckImage(const std::string& path, const Options& options,
                       const platform::ImageReader& reader) {
    ImageOutput output;
    ImageMessages events(options.yes, output.err);
    std::optional<viewer::CheckReport> report;
    try {
        report = viewer::CheckImageFile(path, reader, events);
    } catch (const std::exception& error) {
        output.err += "varnello-cli: " + path + ": " + error.what() + '\n';
    }
    if (!report) {
        output.status = kExitRefused;
        return output;
    }
    if (options.json) {
        AppendJson(output.out, path, *report);
    } else {
        for (const viewer::ReportedFinding& finding : report->findings)
            output.out += path + ": " + finding.text + '\n';
        output.out += path + ": " + viewer::CheckSummary(*report) + '\n';
    }
    output.status = report->clean() ? kExitOk : kExitFailure;
    return output;
}

}  // namespace

int RunCheck(const Options& options) {
    // Each thread takes the next image; the results are printed in the order given.
    const std::vector<std::string>& paths = options.paths;
    std::vector<std::promise<ImageOutput>> results(paths.size());
    std::vector<std::future<ImageOutput>> outputs;
    outputs.reserve(results.size());
    for (auto& result : results)
        outputs.push_back(result.get_future());
    std::atomic<size_t> next = 0;
    auto work = [&] {
        const viewer::ImageFiles reader;
        for (size_t i = next++; i < paths.size(); i = next++)
            results[i].set_value(CheckImage(paths[i], options, reader));
    };
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = std::min<size_t>(options.jobs > 0 ? options.jobs : processors,
                                         std::max<size_t>(paths.size(), 1));
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < jobs; ++i)
        threads.emplace_back(work);

    int status = kExitOk;
    for (auto& output : outputs) {
        const ImageOutput image = output.get();
        Out(image.out);
        Err(image.err);
        // The worst outcome of all the images: cannot read, then found something.
        if (image.status == kExitRefused || (image.status == kExitFailure && status == kExitOk))
            status = image.status;
    }
    return status;
}

}  // namespace varnello::cli
