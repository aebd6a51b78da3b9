// The directory list of one image as varnello-cli prints it: one tab-separated line or one JSON
// object per entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "viewer/dir_rows.h"
#include "viewer/image_listing.h"
#include "viewer/listed_file.h"

namespace varnello::cli {

// A JSON string of `text`, quotes and escapes included.
void AppendJsonString(std::string& out, std::string_view text);

// "PATH\tROW\t" and the eight texts of the list, ending in "\n".
void AppendTextRow(std::string& out, const std::string& path, int row, const viewer::DirRow& texts);

// One JSON object with the header's and the entry's values and the list's texts, ending in "\n".
// `chainBlocks`, when given, is written as "chain_blocks" (null for an entry without a chain);
// `ls` gives none, as it reads no chains. `geos`, when given, adds a GEOS file's info after
// "geos" ("geos_class", "geos_author", "geos_info", "geos_type", "geos_structure", "geos_date").
// `sha256`, when given, is written last as "sha256" (null for an entry without a file).
void AppendJsonRow(std::string& out, const std::string& path, int row,
                   const viewer::ImageListing& listing, const viewer::ListedEntry& entry,
                   const std::optional<int>* chainBlocks = nullptr,
                   const viewer::GeosFileFacts* geos = nullptr,
                   const std::optional<std::string>* sha256 = nullptr);

}  // namespace varnello::cli
