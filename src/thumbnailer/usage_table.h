// varnello-thumbnailer's options, as --help and the manual page show them.
#pragma once

#include "platform/usage_table.h"

namespace varnello::thumbnailer {

inline constexpr platform::UsageOption kOptions[] = {
    {"-s", "SIZE", "the longer side of the picture in pixels, 1-4096"},
    {"--help", "", "show this help and exit"},
    {"--version", "", "show the version and exit"},
};

// The width of the name column of the help's rows.
inline constexpr size_t kUsageColumn = 11;

}  // namespace varnello::thumbnailer
