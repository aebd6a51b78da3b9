// varnello-cli grep: searched on the walk of ls, each image read whole as dupes reads it.
#include "cli/grep.h"

#include "cli/collection.h"
#include "cli/commands.h"
#include "cli/listing.h"
#include "cli/output.h"
#include "viewer/content_search.h"

namespace varnello::cli {

// Runs on the worker threads of WalkCollection, once for each directory, partitions included, and
// writes only to the `out` it is given.
void AppendGrepHits(std::string& out, const std::string& path, const Options& options,
                    const viewer::ImageListing& listing, const viewer::EntryFiles& files) {
    const viewer::ContentPattern pattern(options.pattern);
    for (const viewer::ContentHit& hit : viewer::SearchContents(listing, files, pattern)) {
        const std::string_view view = viewer::ContentViewName(hit.view);
        if (options.json) {
            out += "{\"path\":";
            AppendJsonString(out, path);
            out += ",\"row\":" + std::to_string(hit.row) + ",\"name\":";
            // A hit's row is an index into the entries of this same listing, so `listing` must be
            // the one that was searched.
            AppendJsonString(out, listing.entries[static_cast<size_t>(hit.row)].name);
            out += ",\"view\":";
            AppendJsonString(out, view);
            out += ",\"line\":" + std::to_string(hit.line) + ",\"text\":";
            AppendJsonString(out, hit.text);
            out += "}\n";
        } else {
            // The text line leaves out the entry's name, which only the JSON form has; the row
            // identifies the entry.
            out += path + '\t' + std::to_string(hit.row) + '\t';
            out.append(view);
            out += '\t' + std::to_string(hit.line) + '\t' + hit.text + '\n';
        }
    }
}

int RunGrep(const Options& options) {
    bool found = false;
    const bool ok = WalkCollection(options, [&](ImageOutput& image) {
        // For grep only hits are written to `out`, as messages go to `err`, so text here means a
        // match. Once set, `found` stays set.
        found = found || !image.out.empty();
        Out(image.out);
    });
    // As grep(1): an image that could not be read outweighs the lines found.
    if (!ok)
        return kExitRefused;
    // A walk that succeeds without a hit still ends in kExitFailure, so scripts can test for a
    // match.
    return found ? kExitOk : kExitFailure;
}

}  // namespace varnello::cli
