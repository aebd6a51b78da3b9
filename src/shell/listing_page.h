// Our BASIC listing pages as styled text. A listing is monospaced text in colours, so a view
// that paints only the lines in sight can show it at once, where a rich-text browser takes a
// noticeable while to lay out a long program. Pages of any other shape are left to the browser.
#pragma once

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/line_view.h"

namespace varnello::shell {

struct StyledText {
    QString text;  // lines separated by '\n'
    std::vector<LineView::ColorRun> runs;
};

// The text a browser shows for a BASIC listing page: white space collapsed as HTML does, a line
// break for each <br> and paragraph, entities decoded, <font color> runs kept. Nothing when the
// page is not a listing page or holds markup beyond those few tags.
std::optional<StyledText> ParseListingPage(std::string_view page);

}  // namespace varnello::shell
