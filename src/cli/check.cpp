// varnello-cli check: what is wrong with each disk given, read only.
#include <string>

#include "cli/commands.h"
#include "cli/listing.h"
#include "cli/output.h"
#include "viewer/archive_images.h"
#include "viewer/check_report.h"

namespace varnello::cli {

namespace {

// Every outcome is said on standard error, in the window's words; questions about doubtful
// images are answered from --yes.
class CheckEvents : public viewer::ImageEvents {
  public:
    explicit CheckEvents(bool yes) : yes_(yes) {}

    bool Report(const viewer::ImageEvent& event) override {
        std::string text = viewer::ArchiveOutcomeText(event);
        if (text.empty())
            text = viewer::WindowMessageFor(event).text;
        for (char& c : text) {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        Err("varnello-cli: " + event.path + ": " + text + '\n');
        return viewer::IsQuestion(event.outcome) && yes_;
    }

  private:
    bool yes_;
};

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

// Checks one image; kExitRefused when it cannot be read.
int CheckImage(const std::string& path, const Options& options,
               const platform::ImageReader& reader) {
    CheckEvents events(options.yes);
    const std::optional<viewer::CheckReport> report = viewer::CheckImageFile(path, reader, events);
    if (!report)
        return kExitRefused;
    std::string out;
    if (options.json) {
        AppendJson(out, path, *report);
    } else {
        for (const viewer::ReportedFinding& finding : report->findings)
            out += path + ": " + finding.text + '\n';
        out += path + ": " + viewer::CheckSummary(*report) + '\n';
    }
    Out(out);
    return report->clean() ? kExitOk : kExitFailure;
}

}  // namespace

int RunCheck(const Options& options) {
    const viewer::ImageFiles reader;
    int status = kExitOk;
    for (const std::string& path : options.paths) {
        int image = kExitRefused;
        try {
            image = CheckImage(path, options, reader);
        } catch (const std::exception& error) {
            Err("varnello-cli: " + path + ": " + error.what() + '\n');
        }
        // The worst outcome of all the images: cannot read, then found something.
        if (image == kExitRefused || (image == kExitFailure && status == kExitOk))
            status = image;
    }
    return status;
}

}  // namespace varnello::cli
