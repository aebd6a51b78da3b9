/*
 * Turns the raw findings of a disk check into lines of text and plain values. ReportCheck first
 * lists the names of all directory entries, then builds each finding's kind, files, entries and
 * sentence from that list. CheckImageFile puts reading an image from a path in front of the same
 * steps, and CheckSummary words the closing line. Findings refer to files by their index in the
 * directory, so the check and the names must come from the same directory.
 */
#include "viewer/check_report.h"

#include "disk/directory.h"
#include "disk/disk_check.h"
#include "platform/text.h"
#include "viewer/dir_rows.h"
#include "viewer/file_read.h"
#include "viewer/image_open.h"

namespace varnello::viewer {

namespace {

using disk::FindingKind;

// Declared ahead because Owners and File use it before its definition.
std::vector<std::string> FindingFiles(const disk::Finding& finding,
                                      const std::vector<std::string>& names);

std::string Block(const disk::Finding& finding) {
    return platform::Format("track %d sector %d", finding.track, finding.sector);
}

const char* SystemName(disk::SystemBlock block) {
    switch (block) {
        case disk::SystemBlock::Header:
            return "the disk header";
        case disk::SystemBlock::Map:
            return "the block map";
        case disk::SystemBlock::Directory:
            return "the directory";
        case disk::SystemBlock::Boot:
            return "the boot sector";
    }
    // Reached only by a value outside the enumerators above. With no default in the switch,
    // compilers can warn when a new enumerator is not handled.
    return "the disk";
}

// "\"A\"", "the directory and \"A\"", "\"A\" and \"B\"".
std::string Owners(const disk::Finding& finding, const std::vector<std::string>& names) {
    std::vector<std::string> owners;
    if (finding.system)
        owners.emplace_back(SystemName(*finding.system));
    for (const std::string& name : FindingFiles(finding, names))
        owners.push_back('"' + name + '"');
    std::string text;
    for (size_t i = 0; i < owners.size(); ++i) {
        // The last owner is joined with "and", those before it with commas: the directory, "A" and
        // "B".
        if (i > 0)
            text += i + 1 == owners.size() ? " and " : ", ";
        text += owners[i];
    }
    return text;
}

// The file a chain finding is about.
std::string File(const disk::Finding& finding, const std::vector<std::string>& names) {
    // Names only the first file, and falls back to a general word when the finding has no entry
    // within the directory.
    const std::vector<std::string> files = FindingFiles(finding, names);
    return files.empty() ? std::string("a file") : '"' + files.front() + '"';
}

std::string WhyUnreadable(const disk::Finding& finding) {
    // A known sector error has its own words. Otherwise the raw error byte is shown as two hex
    // digits, so 5 reads $05.
    if (finding.error != disk::SectorError::None)
        return SectorErrorText(finding.error);
    return platform::Format("error byte $%02X", finding.errorByte);
}

// These words are values that other code compares: NamesBlock in check_disk.cpp looks for
// "map_count_wrong", so a change here must be made there too. They are string literals, so the
// pointer kept in ReportedFinding stays valid for the whole run. Not every word follows its
// enumerator, as FreeBlockLost shows.
const char* FindingKindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::UsedBlockFree:
            return "used_block_free";
        case FindingKind::FreeBlockLost:
            return "unowned_block_used";
        case FindingKind::CrossLinked:
            return "cross_linked";
        case FindingKind::ChainLoops:
            return "chain_loops";
        case FindingKind::ChainLeavesDisk:
            return "chain_leaves_disk";
        case FindingKind::ChainUnreadable:
            return "chain_unreadable";
        case FindingKind::BlockCountWrong:
            return "block_count_wrong";
        case FindingKind::DirectoryLoops:
            return "directory_loops";
        case FindingKind::DirectoryLeavesTrack:
            return "directory_leaves_track";
        case FindingKind::ReadError:
            return "read_error";
        case FindingKind::MapCountWrong:
            return "map_count_wrong";
    }
    return "unknown";
}

// Gives one name per entry, in directory order and with none left out, because a finding's entry
// number is used directly as an index into this list.
std::vector<std::string> EntryNames(const disk::Directory& dir) {
    std::vector<std::string> names;
    names.reserve(dir.entries.size());
    for (const disk::DirectoryEntry& entry : dir.entries)
        names.push_back(FormatDirEntry(entry, dir.geosDisk).text[kColumnFileName]);
    return names;
}

std::vector<std::string> FindingFiles(const disk::Finding& finding,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const int entry : finding.entries) {
        // Numbers outside the directory are dropped. The sign is tested before the cast, which
        // would turn -1 into a huge index. FindingEntries applies the same test, so files[i] and
        // entries[i] of a report speak of the same file.
        if (entry >= 0 && static_cast<size_t>(entry) < names.size())
            files.push_back(names[static_cast<size_t>(entry)]);
    }
    return files;
}

// The entries of FindingFiles.
std::vector<int> FindingEntries(const disk::Finding& finding,
                                const std::vector<std::string>& names) {
    std::vector<int> entries;
    for (const int entry : finding.entries) {
        if (entry >= 0 && static_cast<size_t>(entry) < names.size())
            entries.push_back(entry);
    }
    return entries;
}

// Builds one line without a closing full stop: what is wrong, then what a repair would change.
std::string FindingText(const disk::Finding& finding, const std::vector<std::string>& names) {
    switch (finding.kind) {
        case FindingKind::UsedBlockFree:
            return Block(finding) + " is free in the block map but used by " +
                   Owners(finding, names) +
                   "; a repair would mark it used, so that nothing is written over it";
        case FindingKind::FreeBlockLost:
            return Block(finding) +
                   " is used in the block map but nothing owns it; a repair would mark it free";
        case FindingKind::CrossLinked:
            return Block(finding) + " belongs to both " + Owners(finding, names) +
                   "; a repair would give each its own copy of the block";
        // In this case and the next, the block named is the one the link points to, not the one
        // that holds the link.
        case FindingKind::ChainLoops:
            return File(finding, names) + ": its chain links back to " + Block(finding) +
                   ", a block it already holds; a repair would end the file at the block "
                   "before that link";
        case FindingKind::ChainLeavesDisk:
            return File(finding, names) + ": its chain links to " + Block(finding) +
                   ", which the disk does not have; a repair would end the file at the block "
                   "before that link";
        case FindingKind::ChainUnreadable:
            return File(finding, names) + ": its chain ends at " + Block(finding) +
                   ", which cannot be read (" + WhyUnreadable(finding) +
                   "); a repair would end the file at the block before it";
        // expected is the directory's count and found the chain's, and the repair takes the
        // chain's. With 12 and 10 the line says 12 blocks, the chain holds 10, and the count would
        // be set to 10.
        case FindingKind::BlockCountWrong:
            return File(finding, names) +
                   platform::Format(
                       ": the directory says %d blocks, the chain holds %d; a repair "
                       "would set the count to %d",
                       finding.expected, finding.found, finding.found);
        case FindingKind::DirectoryLoops:
            return "the directory chain links back to " + Block(finding) +
                   ", a block it already holds; a repair would end the directory at the block "
                   "before that link";
        case FindingKind::DirectoryLeavesTrack:
            return "the directory chain links to " + Block(finding) +
                   ", off the directory track; a repair would end the directory at the block "
                   "before that link";
        case FindingKind::ReadError: {
            std::string text = Block(finding) + " cannot be read (" + WhyUnreadable(finding) + ")";
            // The block may belong to nothing known, and then the part about owners is left out.
            if (finding.system || !finding.entries.empty())
                text += ", it holds part of " + Owners(finding, names);
            return text + "; a repair cannot recover its bytes, only mark them lost";
        }
        case FindingKind::MapCountWrong:
            // Here expected is the count stored in the map and found is the number of bits marked
            // free. The finding is about a whole track, so no sector is named.
            return platform::Format(
                "track %d: the block map counts %d free blocks but its bits mark %d; the drive "
                "goes by the count; a repair would set the count to %d",
                finding.track, finding.expected, finding.found, finding.found);
    }
    return "unknown finding";
}

}  // namespace

CheckReport ReportCheck(const disk::DiskCheck& check, const disk::Directory& dir) {
    CheckReport report;
    report.hasBlockMap = check.hasBlockMap;
    // Made once for all findings, since it formats every directory entry.
    const std::vector<std::string> names = EntryNames(dir);
    for (const disk::Finding& finding : check.findings) {
        // The values fill ReportedFinding in the order of its fields, so reordering that struct
        // means reordering these. The two vectors and the text are the report's own, so it does
        // not need the directory or the check afterwards.
        report.findings.push_back({FindingKindName(finding.kind), finding.track, finding.sector,
                                   FindingFiles(finding, names), FindingEntries(finding, names),
                                   FindingText(finding, names)});
    }
    return report;
}

std::optional<CheckReport> CheckImageFile(const std::string& path,
                                          const platform::ImageReader& reader,
                                          ImageEvents& events) {
    const std::optional<CheckedImage> checked = CheckImage(path, reader, events);
    disk::DiskImage image;
    // The order matters: *checked may only be read once it is known to hold a value. A failure in
    // either step gives no report, which is different from a clean one.
    if (!checked || !LoadCheckedImage(path, *checked, reader, events, image))
        return std::nullopt;
    const disk::Directory dir = disk::ReadDirectory(image);
    return ReportCheck(disk::CheckDisk(image, dir), dir);
}

std::string CheckSummary(const CheckReport& report) {
    const size_t found = report.findings.size();
    // No findings give "clean", 1 gives "1 finding" and 3 give "3 findings". The count is cast
    // because %d takes an int.
    std::string text = found == 0 ? std::string("clean")
                                  : platform::Format("%d finding%s", static_cast<int>(found),
                                                     found == 1 ? "" : "s");
    // Added to a clean result as well, so that "clean" is not taken to cover blocks that were
    // never compared with a map.
    if (!report.hasBlockMap)
        text += " (no block map: only the directory was read)";
    return text;
}

}  // namespace varnello::viewer
