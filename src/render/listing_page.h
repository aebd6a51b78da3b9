// The HTML page of a listing value: the page the browser control loads and the file the data
// folder keeps.
#pragma once

#include <string>

#include "platform/styled_listing.h"

namespace varnello::render {

// Writes the page of `listing`. The characters <, >, &, the no-break space, the pound sign, the
// arrows and pi are written as the entities the pages have always used.
std::string ListingPage(const platform::StyledListing& listing);

// Appends one line of runs as it stands on a page: coloured runs in <font color> elements.
void AppendLineHtml(std::string& page, const platform::TextLine& line);

}  // namespace varnello::render
