// The desktop program's arguments and options, as --help and the manual page show them. Free
// of Qt, for the program that writes the manual pages.
#pragma once

#include "platform/usage_table.h"

namespace varnello::shell {

inline constexpr platform::UsageOption kArguments[] = {
    {"IMAGE", "", "open this image at start-up, as if it were dropped on the window"},
    {"ARCHIVE", "", "open the image inside, or show an archive of several as a collection"},
    {"FOLDER", "",
     "open this folder as a collection: its images in a tree, searched by\n"
     "the search box"},
};

inline constexpr platform::UsageOption kOptions[] = {
    {"--help", "", "show this help and exit"},
    {"--version", "", "show the version and exit"},
};

// The width of the name column of the help's rows.
inline constexpr size_t kUsageColumn = 11;

}  // namespace varnello::shell
