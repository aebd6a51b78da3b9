/*
 * Formats one directory entry as a tab-separated line or as a JSON object on a line of its own.
 * The row functions append to the caller's string and print nothing, which lets worker threads
 * build the output of several images at once. JSON objects are put together by hand: the first
 * member is written literally, the later ones through AppendKey, and text values go through
 * AppendJsonString, which grep and dupes use as well.
 */
#include "cli/listing.h"

#include <cstdio>

#include "viewer/archive_images.h"
#include "viewer/partition_path.h"

namespace varnello::cli {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

namespace {

// Keeps a missing text apart from an empty one: null against "".
void AppendJsonStringOrNull(std::string& out, const std::optional<std::string>& text) {
    if (text)
        AppendJsonString(out, *text);
    else
        out += "null";
}

// ,"key":
void AppendKey(std::string& out, const char* key) {
    // The comma comes first, so a member must already stand in the object. The key is not escaped
    // and has to be plain text.
    out += ",\"";
    out += key;
    out += "\":";
}

const char* JsonBool(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Each text is preceded by a tab, so an empty one still keeps its column. Nothing is escaped.
void AppendTextRow(std::string& out, const std::string& path, int row,
                   const viewer::DirRow& texts) {
    out += path;
    out += '\t';
    out += std::to_string(row);
    for (const std::string& text : texts.text) {
        out += '\t';
        out += text;
    }
    out += '\n';
}

// The disk's values are repeated in every row, so that each line can be read without the others.
// The pointer parameters have three states: a null pointer leaves the key out, an empty optional
// writes null, and a value is written as it is.
void AppendJsonRow(std::string& out, const std::string& path, int row,
                   const viewer::ImageListing& listing, const viewer::ListedEntry& entry,
                   const std::optional<int>* chainBlocks, const viewer::GeosFileFacts* geos,
                   const std::optional<std::string>* sha256) {
    out += "{\"path\":";
    AppendJsonString(out, path);
    // These two keys appear only for an image inside a host archive; "path" still holds the whole
    // name.
    if (const auto inArchive = viewer::SplitArchiveName(path)) {
        AppendKey(out, "archive");
        AppendJsonString(out, inArchive->first);
        AppendKey(out, "member");
        AppendJsonString(out, viewer::MemberImage(inArchive->second));
    }
    AppendKey(out, "row");
    out += std::to_string(row);
    AppendKey(out, "disk_name");
    AppendJsonString(out, listing.diskName);
    AppendKey(out, "disk_id");
    AppendJsonString(out, listing.diskId);
    AppendKey(out, "dos_type");
    AppendJsonString(out, listing.dosType);
    AppendKey(out, "blocks_free");
    out += std::to_string(listing.blocksFree);
    AppendKey(out, "geos_disk");
    out += JsonBool(listing.geosDisk);
    // The status line the window shows after opening; kept for scripts written against it.
    AppendKey(out, "status");
    AppendJsonString(out, viewer::DiskStatus(listing));
    AppendKey(out, "blocks");
    out += std::to_string(entry.blocks);
    // The first star reaches the optional, the second its number: a chain of 12 blocks gives 12,
    // an entry without a chain gives null.
    if (chainBlocks != nullptr) {
        AppendKey(out, "chain_blocks");
        out += *chainBlocks ? std::to_string(**chainBlocks) : "null";
    }
    AppendKey(out, "name");
    AppendJsonString(out, entry.name);
    AppendKey(out, "type");
    AppendJsonStringOrNull(out, entry.type);
    AppendKey(out, "closed");
    out += JsonBool(entry.closed);
    AppendKey(out, "locked");
    out += JsonBool(entry.locked);
    AppendKey(out, "load_address");
    out += entry.loadAddress ? std::to_string(*entry.loadAddress) : "null";
    AppendKey(out, "track");
    out += entry.track ? std::to_string(*entry.track) : "null";
    AppendKey(out, "sector");
    out += entry.sector ? std::to_string(*entry.sector) : "null";
    AppendKey(out, "geos");
    AppendJsonStringOrNull(out, entry.geos);
    // "geos" above is written for every entry, null included, while these keys appear only when
    // the caller passes the file's facts.
    if (geos != nullptr) {
        AppendKey(out, "geos_class");
        AppendJsonString(out, geos->className);
        AppendKey(out, "geos_author");
        AppendJsonString(out, geos->author);
        AppendKey(out, "geos_info");
        AppendJsonString(out, geos->description);
        AppendKey(out, "geos_type");
        out += std::to_string(geos->geosType);
        AppendKey(out, "geos_structure");
        AppendJsonString(out, geos->vlir ? "vlir" : "sequential");
        AppendKey(out, "geos_date");
        AppendJsonStringOrNull(out, geos->date);
    }
    AppendKey(out, "offset");
    out += std::to_string(entry.offset);
    AppendKey(out, "end_corrected");
    out += JsonBool(entry.endCorrected);
    // The cpm_ keys are left out altogether, not set to null, for an entry without CP/M values.
    if (const auto& cpm = entry.cpm) {
        AppendKey(out, "cpm_user");
        out += std::to_string(cpm->user);
        AppendKey(out, "cpm_records");
        out += std::to_string(cpm->records);
        AppendKey(out, "cpm_bytes");
        out += std::to_string(cpm->bytes);
        AppendKey(out, "cpm_kb");
        out += std::to_string(cpm->kilobytes);
        AppendKey(out, "cpm_read_only");
        out += JsonBool(cpm->readOnly);
        AppendKey(out, "cpm_system");
        out += JsonBool(cpm->system);
        AppendKey(out, "cpm_archived");
        out += JsonBool(cpm->archived);
        AppendKey(out, "cpm_bad_blocks");
        out += std::to_string(cpm->badBlocks);
    }
    AppendKey(out, "texts");
    // The opening bracket is written with column 0 and the closing one after the loop, so the
    // array is well formed only if there is at least one text. Three texts a, b and c would give
    // ["a","b","c"].
    for (size_t column = 0; column < entry.texts.text.size(); ++column) {
        out += column == 0 ? "[" : ",";
        AppendJsonString(out, entry.texts.text[column]);
    }
    out += ']';
    // With --hash, ls passes a pointer for every row, so an entry without a file has
    // "sha256":null; without --hash the key is missing.
    if (sha256 != nullptr) {
        AppendKey(out, "sha256");
        AppendJsonStringOrNull(out, *sha256);
    }
    out += "}\n";
}

}  // namespace varnello::cli
