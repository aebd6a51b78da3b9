#include "viewer/partition_path.h"

#include <algorithm>
#include <cctype>

#include "platform/host_archive.h"

namespace varnello::viewer {

namespace {

std::vector<std::string> SplitAtSlashes(std::string_view text) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t slash = text.find('/', start);
        parts.emplace_back(text.substr(start, slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// "#ROW": the row; nothing for any other step.
std::optional<size_t> RowNumber(std::string_view step) {
    if (step.size() < 2 || step.size() > 10 || step[0] != '#')
        return std::nullopt;
    size_t row = 0;
    for (const char digit : step.substr(1)) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        row = row * 10 + static_cast<size_t>(digit - '0');
    }
    return row;
}

}  // namespace

PartitionPath SplitPartitionPath(const std::string& path,
                                 const std::function<bool(const std::string&)>& isRegularFile) {
    if (isRegularFile(path))
        return {path, {}};
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        std::string image = path.substr(0, slash);
        if (!isRegularFile(image))
            continue;
        std::vector<std::string> steps = SplitAtSlashes(std::string_view(path).substr(slash + 1));
        if (platform::IsArchiveName(image)) {
            // The member's own folders belong to its name, up to the part named as an image.
            const auto member = std::ranges::find_if(steps, IsImageName);
            if (member == steps.end())
                return {path, {}};
            for (auto part = steps.begin(); part <= member; ++part)
                image += '/' + *part;
            steps.erase(steps.begin(), member + 1);
        }
        return {std::move(image), std::move(steps)};
    }
    return {path, {}};
}

std::string_view MemberImage(std::string_view member) {
    for (size_t start = 0; start < member.size();) {
        const size_t slash = std::min(member.find('/', start), member.size());
        if (IsImageName(member.substr(start, slash - start)))
            return member.substr(0, slash);
        start = slash + 1;
    }
    return member;
}

std::optional<int> FindPartitionRow(const ImageListing& listing, std::string_view step) {
    const std::vector<ListedEntry>& entries = listing.entries;
    if (const std::optional<size_t> row = RowNumber(step)) {
        if (*row < entries.size())
            return static_cast<int>(*row);
        return std::nullopt;
    }
    auto found =
        std::ranges::find_if(entries, [&](const ListedEntry& e) { return e.name == step; });
    if (found == entries.end()) {
        found = std::ranges::find_if(
            entries, [&](const ListedEntry& e) { return EqualsIgnoringAsciiCase(e.name, step); });
    }
    if (found == entries.end())
        return std::nullopt;
    return static_cast<int>(found - entries.begin());
}

std::string PartitionStep(const ImageListing& listing, int row) {
    const std::string& name = listing.entries.at(static_cast<size_t>(row)).name;
    if (!name.empty() && name.find('/') == std::string::npos && !name.starts_with('#') &&
        FindPartitionRow(listing, name) == row)
        return name;
    return '#' + std::to_string(row);
}

}  // namespace varnello::viewer
