// Runs varnello-cli (or another program) as a whole process and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace varnello::test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` (no shell interpretation of their contents) in `folder`.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder = ".");

ProcessResult RunCli(const std::vector<std::string>& args, const std::string& folder = ".");

// The rows `varnello-cli dir` prints for an image, in the form of `ls`: "IMAGE\tROW\t" and the
// row's texts.
std::string DirRowsAsLs(const std::string& image, bool yes = false);

std::string ReadFileBytes(const std::string& path);

// `dir --json` rows without their "chain_blocks" values and GEOS files' info ("geos_class",
// ...), which `ls` does not read: the rest of each row is what `ls --json` writes.
std::string WithoutChainBlocks(std::string json);

// The lines of a text whose lines end with "\n".
std::vector<std::string> Lines(const std::string& text);

}  // namespace varnello::test
