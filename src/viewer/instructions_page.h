// The page shown at start-up and after File Close.
#pragma once

#include <string_view>

namespace varnello::viewer {

// A complete HTML document, pure ASCII, so its file is as many bytes long as the text.
extern const std::string_view InstructionsPage;

}  // namespace varnello::viewer
