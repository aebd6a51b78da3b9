// The rows of a program's --help, kept in constant tables that the help text and the manual
// page are both made from.
#pragma once

#include <string>
#include <string_view>

namespace varnello::platform {

// A command of a program that has several: its forms after the program's name ('\n' between
// two forms) and what it does.
struct UsageCommand {
    const char* name;
    const char* synopsis;
    const char* text;
};

// An option, or a kind of argument (IMAGE, FOLDER) when `name` starts with no '-'. `argument`
// is the value it takes, empty for none.
struct UsageOption {
    const char* name;
    const char* argument;
    const char* text;
};

// One help row: two blanks, `term` in a column `width` wide (followed by at least one blank),
// and `text` whose lines ('\n' between them) go on under its first.
std::string UsageRow(std::string_view term, std::string_view text, size_t width);

// `text` with every `placeholder` replaced by `value`.
std::string ReplaceAll(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace varnello::platform
