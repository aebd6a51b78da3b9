#include "viewer/safe_name.h"

#include "platform/text.h"

namespace varnello::viewer {

namespace {

bool IsUnsafe(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows whatever their extension.
bool IsDeviceName(std::string_view stem) {
    const std::string upper = platform::ToUpperAscii(std::string(stem));
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::string SafeStem(std::string_view name) {
    std::string stem;
    for (const char c : name) {
        stem += IsUnsafe(static_cast<unsigned char>(c)) ? '_' : c;
    }
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    if (stem.empty())
        return "unnamed";
    if (stem[0] == '.' || stem[0] == '-')
        stem[0] = '_';
    if (IsDeviceName(stem))
        stem += '_';
    return stem;
}

std::string SafeFileName(const ListedEntry& entry) {
    // A CP/M file's name already ends in its own type: NAME.EXT.
    if (entry.type == "cpm")
        return SafeStem(entry.name);
    const bool typed = entry.type && *entry.type != "cbm";
    return SafeStem(entry.name) + "." + (typed ? *entry.type : "bin");
}

std::string NumberedName(std::string_view name, int n) {
    if (n == 0)
        return std::string(name);
    const size_t dot = name.rfind('.');
    const size_t split = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, split)) + " (" + std::to_string(n) + ")" +
           std::string(name.substr(split));
}

std::string UniqueFileName(std::string_view name,
                           const std::function<bool(const std::string&)>& taken) {
    for (int n = 0;; ++n) {
        std::string candidate = NumberedName(name, n);
        if (!taken(candidate))
            return candidate;
    }
}

}  // namespace varnello::viewer
