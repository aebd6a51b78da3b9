// The words of a disk check: each kind of finding names its block and files and says what a
// repair would change.
#include "viewer/check_report.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "disk/directory.h"
#include "disk/disk_check.h"

namespace varnello::viewer {
namespace {

using disk::FindingKind;

disk::DirectoryEntry Named(const char* name) {
    disk::DirectoryEntry entry;
    entry.type = 0x82;
    entry.name.fill(0xA0);
    for (size_t i = 0; name[i] != 0; ++i)
        entry.name[i] = static_cast<uint8_t>(name[i]);
    return entry;
}

// A finding with its block and files; the figures of the few kinds that have them follow.
disk::Finding Found(FindingKind kind, int track, int sector, std::vector<int> entries,
                    int expected = 0, int found = 0) {
    disk::Finding finding;
    finding.kind = kind;
    finding.track = track;
    finding.sector = sector;
    finding.entries = std::move(entries);
    finding.expected = expected;
    finding.found = found;
    return finding;
}

disk::Finding WithSystem(disk::Finding finding, disk::SystemBlock system) {
    finding.system = system;
    return finding;
}

disk::Finding WithError(disk::Finding finding, disk::SectorError error, uint8_t errorByte) {
    finding.error = error;
    finding.errorByte = errorByte;
    return finding;
}

TEST(CheckReportTest, EachFindingInOneLine) {
    disk::Directory dir;
    dir.entries = {Named("GAME"), Named("INTRO")};
    struct Case {
        disk::Finding finding;
        const char* kind;
        const char* text;
    };
    const Case cases[] = {
        {Found(FindingKind::UsedBlockFree, 17, 1, {0}), "used_block_free",
         "track 17 sector 1 is free in the block map but used by \"game\"; a repair would mark "
         "it used, so that nothing is written over it"},
        {WithSystem(Found(FindingKind::CrossLinked, 18, 4, {1}), disk::SystemBlock::Directory),
         "cross_linked",
         "track 18 sector 4 belongs to both the directory and \"intro\"; a repair would give "
         "each its own copy of the block"},
        {WithError(Found(FindingKind::ChainUnreadable, 3, 7, {1}), disk::SectorError::Error23,
                   0x05),
         "chain_unreadable",
         "\"intro\": its chain ends at track 3 sector 7, which cannot be read (error 23, data "
         "block checksum wrong); a repair would end the file at the block before it"},
        {Found(FindingKind::BlockCountWrong, 17, 0, {0}, 5, 2), "block_count_wrong",
         "\"game\": the directory says 5 blocks, the chain holds 2; a repair would set the "
         "count to 2"},
        {WithError(Found(FindingKind::ReadError, 20, 0, {}), disk::SectorError::None, 0x08),
         "read_error",
         "track 20 sector 0 cannot be read (error byte $08); a repair cannot recover its bytes, "
         "only mark them lost"},
        {Found(FindingKind::MapCountWrong, 5, 0, {}, 22, 21), "map_count_wrong",
         "track 5: the block map counts 22 free blocks but its bits mark 21; the drive goes by "
         "the count; a repair would set the count to 21"},
    };
    disk::DiskCheck check;
    check.hasBlockMap = true;
    for (const Case& test : cases)
        check.findings.push_back(test.finding);
    const CheckReport report = ReportCheck(check, dir);
    ASSERT_EQ(report.findings.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_STREQ(report.findings[i].kind, cases[i].kind);
        EXPECT_EQ(report.findings[i].text, cases[i].text);
        EXPECT_EQ(report.findings[i].files.size(), cases[i].finding.entries.size());
    }
    EXPECT_EQ(CheckSummary(report), "6 findings");
    EXPECT_EQ(CheckSummary(ReportCheck({}, dir)),
              "clean (no block map: only the directory was read)");
}

}  // namespace
}  // namespace varnello::viewer
