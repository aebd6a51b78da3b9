// The text a Turbo Macro Pro source converter writes, as the PETSCII view shows it.
#pragma once

#include <string>
#include <string_view>

namespace varnello::viewer {

// What a converter writes for a file that is not a source.
constexpr std::string_view kConverterFailureOutput = "Source file could not be parsed.\r\n";

// The converter's lines, each ending "\r\n". Output that is not UTF-8 is read as one
// character per byte.
std::string ConverterText(const std::string& output);

}  // namespace varnello::viewer
