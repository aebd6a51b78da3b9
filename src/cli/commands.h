// The commands of varnello-cli. Each returns the program's exit status.
#pragma once

#include "cli/options.h"

namespace varnello::cli {

int RunDir(const Options& options);
int RunCat(const Options& options);
int RunView(const Options& options);
int RunLs(const Options& options);
int RunDupes(const Options& options);
int RunExtract(const Options& options);
int RunMap(const Options& options);
int RunCheck(const Options& options);
int RunGrep(const Options& options);

}  // namespace varnello::cli
