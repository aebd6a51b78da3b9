// Command-line arguments of varnello-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varnello::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // done, with a failure the viewer reports
constexpr int kExitRefused = 2;  // image refused or not opened
constexpr int kExitUsage = 64;

struct Options {
    std::string command;  // dir, cat, view, ls, dupes, extract, map, check, grep, help or version
    bool yes = false;     // answer Yes to every question
    bool epyx = false;    // Epyx Toolkit BASIC tokens
    bool json = false;    // with dir, ls and dupes: JSON Lines
    bool hash = false;    // with ls: the SHA-256 of each file; always with dupes
    std::string view;     // with view: asm, hex, petscii, scrcode or basic
    std::string image;
    int row = -1;                      // with map: -1 when none is given
    std::vector<int> sortColumns;      // header clicks, in order
    std::optional<std::string> start;  // with view: typed into the start-address box
    std::vector<std::string> paths;    // with ls and dupes: images and folders; with check: images
    std::string namePattern;           // with ls: file names kept; empty keeps all
    int jobs = 0;                      // with ls, dupes and check: threads; 0 for one per processor
    std::vector<int> rows;             // with extract: the rows written; empty for all
    std::string toFolder;              // with extract: where the files go; empty for here
    bool p00 = false;                  // with extract: PC64 files
    std::string png;                   // with map: the file written, "-" for standard output
    std::string pattern;               // with grep: the fixed string searched for
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // what was wrong when there are no options
};

// Parses the arguments after the program name.
ParseResult ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string Usage();

}  // namespace varnello::cli
