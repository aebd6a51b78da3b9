// The shell completions of varnello-cli (written by hand) offer every command, option, view,
// sort column and format of the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "cli/usage_table.h"
#include "platform/host_archive.h"
#include "platform/usage_table.h"
#include "support/cli_runner.h"
#include "viewer/image_listing.h"

namespace varnello::test {
namespace {

const std::string kCompletionDir = VARNELLO_SAMPLES_DIR "/../res/completion/";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An extension as the completions match it: '#' (a digit) as [0-9].
std::string ExtensionPattern(std::string_view extension) {
    std::string pattern;
    for (const char c : extension)
        pattern += c == '#' ? std::string("[0-9]") : std::string(1, c);
    return pattern;
}

// The names of the formats read as the completions match them.
std::vector<std::string> FormatPatterns() {
    std::vector<std::string> patterns;
    std::string prefixDigits;
    for (const viewer::FormatNaming& format : viewer::FormatsRead()) {
        for (const std::string& extension : format.extensions)
            patterns.push_back("|" + ExtensionPattern(extension) + "|");
        for (const std::string& prefix : format.prefixes)
            prefixDigits += prefix.substr(0, prefix.size() - 1);
    }
    // The Zipcode parts' prefixes, 1! to 4!, as one class of digits.
    if (!prefixDigits.empty())
        patterns.push_back("[" + prefixDigits.substr(0, 1) + "-" +
                           prefixDigits.substr(prefixDigits.size() - 1) + "]!*");
    for (const std::string_view extension : platform::ArchiveExtensions())
        patterns.push_back("|" + std::string(extension) + "|");
    return patterns;
}

// A completion file with its lists, which are split over lines, as one run of '|'-separated
// names: "|d64|d71|...|".
std::string CompletionText(const std::string& file) {
    std::string text = ReadText(kCompletionDir + file);
    text = platform::ReplaceAll(text, "'\n    formats+='", "");
    text = platform::ReplaceAll(text, "'\nformats+='", "");
    text = platform::ReplaceAll(text, "'\n  formats+='", "");
    text = platform::ReplaceAll(text, "='", "='|");
    return platform::ReplaceAll(text, "'", "|'");
}

TEST(CompletionTest, BashAndZshOfferEverythingTheProgramsTake) {
    std::vector<std::string> cliWords = FormatPatterns();
    for (const platform::UsageCommand& command : cli::kCommands)
        cliWords.push_back(command.name);
    for (const platform::UsageOption& option : cli::kOptions)
        cliWords.push_back(option.name);
    cliWords.insert(cliWords.end(), {"--as", "--help", "--version"});
    cliWords.insert(cliWords.end(), std::begin(cli::kViews), std::end(cli::kViews));
    cliWords.insert(cliWords.end(), std::begin(cli::kColumnNames), std::end(cli::kColumnNames));
    cliWords.push_back("0 1 2 3 4 5 6 7");
    std::vector<std::string> windowWords = FormatPatterns();
    windowWords.insert(windowWords.end(), {"--help", "--version"});

    const std::pair<const char*, const std::vector<std::string>&> files[] = {
        {"varnello-cli.bash", cliWords},
        {"_varnello-cli", cliWords},
        {"varnello.bash", windowWords},
        {"_varnello", windowWords},
    };
    for (const auto& [file, words] : files) {
        SCOPED_TRACE(file);
        const std::string text = CompletionText(file);
        ASSERT_GT(text.size(), 100u);
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

// The bash function, run as bash runs it on Tab.
TEST(CompletionTest, BashCompletesCommandsViewsAndColumns) {
    struct Case {
        std::string words;
        int current;
        std::string reply;
    };
    const Case cases[] = {
        {"varnello-cli ''", 1, "dir cat view ls dupes extract map check grep --help --version"},
        {"varnello-cli view --as ''", 3, "basic asm hex petscii scrcode text picture"},
        {"varnello-cli dir --sort s", 3, "size start sector"},
        {"varnello-cli view --s", 2, "--sort --start"},
        {"varnello-cli ls --", 2, "--yes --json --hash --name --jobs --help --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const std::string script = "source '" + kCompletionDir +
                                   "varnello-cli.bash'; COMP_WORDS=(" + c.words +
                                   "); COMP_CWORD=" + std::to_string(c.current) +
                                   "; _varnello_cli; echo \"${COMPREPLY[*]}\"";
        const ProcessResult run = RunProcess("/bin/bash", {"-c", script});
        EXPECT_EQ(run.out, c.reply + "\n");
    }
}

}  // namespace
}  // namespace varnello::test
