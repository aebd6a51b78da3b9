#include <csignal>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/huge_heap.h"
#include "cli/options.h"
#include "cli/output.h"

int main(int argc, char** argv) {
    using namespace varnello::cli;
    // A closed pipe (`| head`) ends the output, not the program: the work folder is still
    // removed on the way out.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.options) {
        Err("varnello-cli: " + parsed.error + "\n\n" + Usage());
        return kExitUsage;
    }
    const Options* options = &*parsed.options;
    if (options->command == "help") {
        Out(Usage());
        return kExitOk;
    }
    if (options->command == "version") {
        Out("varnello-cli " VARNELLO_VERSION "\n");
        return kExitOk;
    }
    // A double-sided image, a large file and its view, in huge pages: 16 MB holds the
    // disassembly of the largest file of a D71, and the pages never touched cost nothing. Measured
    // on a virtual machine, the disassembly of 61,438 bytes (890 kB of text): about half the time
    // of the same heap mapped in advance in small pages.
    UseHugePageHeap(16 << 20);
    if (options->command == "ls")
        return RunLs(*options);
    if (options->command == "dupes")
        return RunDupes(*options);
    if (options->command == "dir")
        return RunDir(*options);
    if (options->command == "cat")
        return RunCat(*options);
    if (options->command == "extract")
        return RunExtract(*options);
    if (options->command == "map")
        return RunMap(*options);
    if (options->command == "check")
        return RunCheck(*options);
    if (options->command == "grep")
        return RunGrep(*options);
    return RunView(*options);
}
