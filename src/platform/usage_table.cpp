#include "platform/usage_table.h"

#include <algorithm>

namespace varnello::platform {

std::string UsageRow(std::string_view term, std::string_view text, size_t width) {
    std::string row = "  " + std::string(term);
    row.append(term.size() < width ? width - term.size() : 1, ' ');
    const std::string indent(2 + width, ' ');
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (start > 0)
            row += indent;
        row.append(text.substr(start, end - start));
        row += '\n';
        start = end + 1;
    }
    return row;
}

std::string ReplaceAll(std::string_view text, std::string_view placeholder,
                       std::string_view value) {
    std::string result;
    size_t start = 0;
    for (size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, start)) {
        result.append(text.substr(start, at - start));
        result.append(value);
        start = at + placeholder.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace varnello::platform
