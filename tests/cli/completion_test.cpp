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

TEST(CompletionTest, BashAndZshOfferEverythingTheProgramTakes) {
    std::vector<std::string> words;
    for (const platform::UsageCommand& command : cli::kCommands)
        words.push_back(command.name);
    for (const platform::UsageOption& option : cli::kOptions)
        words.push_back(option.name);
    words.insert(words.end(), {"--as", "--help", "--version"});
    words.insert(words.end(), std::begin(cli::kViews), std::end(cli::kViews));
    words.insert(words.end(), std::begin(cli::kColumnNames), std::end(cli::kColumnNames));
    words.push_back("0 1 2 3 4 5 6 7");
    std::string prefixDigits;
    for (const viewer::FormatNaming& format : viewer::FormatsRead()) {
        for (const std::string& extension : format.extensions)
            words.push_back("|" + ExtensionPattern(extension) + "|");
        for (const std::string& prefix : format.prefixes)
            prefixDigits += prefix.substr(0, prefix.size() - 1);
    }
    // The Zipcode parts' prefixes, 1! to 4!, as one class of digits.
    ASSERT_FALSE(prefixDigits.empty());
    words.push_back("[" + prefixDigits.substr(0, 1) + "-" +
                    prefixDigits.substr(prefixDigits.size() - 1) + "]!*");
    for (const std::string_view extension : platform::ArchiveExtensions())
        words.push_back(std::string(extension));

    for (const char* file : {"varnello-cli.bash", "_varnello-cli"}) {
        SCOPED_TRACE(file);
        // The lists are split over lines: compare them as one run of '|'-separated names.
        std::string text = ReadText(kCompletionDir + file);
        ASSERT_FALSE(text.empty());
        text = platform::ReplaceAll(text, "'\n    formats+='", "");
        text = platform::ReplaceAll(text, "'\n  formats+='", "");
        text = platform::ReplaceAll(text, "='", "='|");
        text = platform::ReplaceAll(text, "'", "|'");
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
