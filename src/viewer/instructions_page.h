// The page shown at start-up and after File Close.
#pragma once

#include <string>
#include <string_view>

namespace varnello::viewer {

// A complete HTML document, pure ASCII, so its file is as many bytes long as the text.
extern const std::string_view InstructionsPage;

// The page as this system shows it: InstructionsPage with a last paragraph holding
// `converterNote` (plain text, escaped here), which names what converts Turbo Macro Pro sources.
// An empty note leaves the page as it is.
std::string InstructionsPageWith(std::string_view converterNote);

}  // namespace varnello::viewer
