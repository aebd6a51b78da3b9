// The page that shows a GEOS file's info: its icon and the texts of its info block.
#pragma once

#include <string>

#include "render/geos_info.h"

namespace varnello::viewer {

// The page for a file listed as `name` whose GEOS type the list names `typeName`.
std::string GeosInfoPage(const render::GeosInfo& info, const std::string& name,
                         const std::string& typeName);

// "<", ">" and "&" as HTML writes them; a line end as "<br>".
std::string EscapeHtml(const std::string& text);

}  // namespace varnello::viewer
