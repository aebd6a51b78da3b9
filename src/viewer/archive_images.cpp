#include "viewer/archive_images.h"

#include <algorithm>

#include "disk/image_format.h"
#include "disk/zipcode.h"
#include "platform/path.h"

namespace varnello::viewer {

uint64_t MemberReadCap(std::string_view memberName) {
    const std::optional<disk::ImageFormat> format = disk::ImageFormatOf(memberName);
    return format ? disk::MaxReadSize(*format) : 0;
}

bool IsCollectionName(std::string_view name) {
    return IsImageName(name) || platform::IsArchiveName(name);
}

std::optional<std::pair<std::string, std::string>> SplitArchiveName(std::string_view path) {
    for (size_t slash = path.find('/', 1); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const std::string_view archive = path.substr(0, slash);
        if (platform::IsArchiveName(archive) && slash + 1 < path.size())
            return std::pair{std::string(archive), std::string(path.substr(slash + 1))};
    }
    return std::nullopt;
}

std::string ShownName(std::string_view path) {
    if (const auto split = SplitArchiveName(path))
        return std::string(platform::PathFindFileName(split->first)) + ": " + split->second;
    return std::string(platform::PathFindFileName(path));
}

std::vector<std::string> OnePathPerZipcodePack(std::vector<std::string> paths) {
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    const auto laterPart = [&sorted](const std::string& path) {
        const std::optional<int> part = disk::ZipcodePartOf(path);
        for (int earlier = 1; part && earlier < *part; ++earlier) {
            if (std::binary_search(sorted.begin(), sorted.end(),
                                   disk::ZipcodePartPath(path, earlier)))
                return true;
        }
        return false;
    };
    std::erase_if(paths, laterPart);
    return paths;
}

PathImages ImagesAt(const std::string& path, const platform::ImageReader& reader) {
    PathImages found;
    const platform::ArchiveContents* contents =
        platform::IsArchiveName(path) ? reader.ArchiveAt(path) : nullptr;
    if (!contents) {
        found.images.push_back(path);
        return found;
    }
    const auto problem = [&](ImageOutcome outcome, std::string member, std::string text) {
        ImageEvent event = MakeEvent(outcome, path, 0);
        event.member = std::move(member);
        event.problem = std::move(text);
        found.problems.push_back(std::move(event));
    };
    for (const platform::ArchiveMember& member : contents->members) {
        if (platform::IsArchiveName(member.name)) {
            problem(ImageOutcome::ArchiveInArchive, member.name, "");
            continue;
        }
        if (!IsImageName(member.name))
            continue;
        switch (member.state) {
            case platform::MemberState::Read:
            case platform::MemberState::NotKept:
                found.images.push_back(path + "/" + member.name);
                break;
            case platform::MemberState::Encrypted:
                problem(ImageOutcome::MemberEncrypted, member.name, "");
                break;
            case platform::MemberState::Damaged:
                problem(ImageOutcome::MemberDamaged, member.name, member.problem);
                break;
            case platform::MemberState::NotAsked:
                break;
        }
    }
    switch (contents->state) {
        case platform::ArchiveState::Read:
            break;
        case platform::ArchiveState::CannotOpen:
            problem(ImageOutcome::CannotOpen, "", "");
            return found;
        case platform::ArchiveState::Damaged:
            problem(contents->members.empty() ? ImageOutcome::ArchiveUnreadable
                                              : ImageOutcome::ArchiveDamaged,
                    "", contents->problem);
            break;
        case platform::ArchiveState::TooLarge:
            problem(ImageOutcome::ArchiveTooLarge, "", "");
            break;
        case platform::ArchiveState::TooManyMembers:
            problem(ImageOutcome::ArchiveTooManyMembers, "", "");
            break;
    }
    if (found.images.empty() && found.problems.empty())
        problem(ImageOutcome::NoImageInArchive, "", "");
    found.images = OnePathPerZipcodePack(std::move(found.images));
    return found;
}

}  // namespace varnello::viewer
