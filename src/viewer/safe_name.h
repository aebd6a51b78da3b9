// Host file names for the files of an image: what a file is saved or extracted as.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "viewer/image_listing.h"

namespace varnello::viewer {

// The default host name of a listed file: its name as the list shows it (UTF-8), made safe on
// any file system, and its type as the extension.
// - '/', '\', ':', '*', '?', '"', '<', '>', '|', NUL and control characters become '_';
// - trailing blanks are trimmed; a leading '.' or '-' becomes '_' (no hidden files, no names
//   taken for options, no "." or ".."); an empty name becomes "unnamed";
// - the device names of other systems (CON, NUL, COM1, ...) get a '_' appended;
// - the extension is ".prg", ".seq", ".usr", ".rel" or ".del" by type, ".bin" for the kinds
//   with no type of their own (partitions, kinds 6 and 7); none for a CP/M file, whose name
//   NAME.EXT carries its own.
std::string SafeFileName(const ListedEntry& entry);

// The stem alone, made safe as above: what SafeFileName puts before the extension.
std::string SafeStem(std::string_view name);

// The name `name` takes when it is the n-th to want it: the name itself for 0, then
// "stem (1).ext", "stem (2).ext", ... (the number before the extension).
std::string NumberedName(std::string_view name, int n);

// The first of name, "stem (1).ext", "stem (2).ext", ... that `taken` says is free.
std::string UniqueFileName(std::string_view name,
                           const std::function<bool(const std::string&)>& taken);

}  // namespace varnello::viewer
