// A listing as the text and colour runs of a line view: the lines a browser would show for the
// listing's page, so that the window reads exactly like the page.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "platform/styled_listing.h"
#include "shell/line_view.h"

namespace varnello::shell {

struct StyledText {
    QString text;  // lines separated by '\n'
    std::vector<LineView::ColorRun> runs;
};

// The colours are the page's own; with a valid `background`, each is shaded as needed to stay
// readable on it.
StyledText ListingText(const platform::StyledListing& listing, const QColor& background = {});

}  // namespace varnello::shell
