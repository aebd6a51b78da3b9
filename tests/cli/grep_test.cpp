// varnello-cli grep: lines found in the files' views as text or JSON, and grep's exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

// "GAME": 10 PRINT "HIGH SCORE" at $0801; "NOTES": a sequential file of two lines.
std::string ScoreDisk() {
    ImageBuilder disk = ImageBuilder::D64();
    std::vector<uint8_t> program = {0x01, 0x08, 0x14, 0x08, 0x0A, 0x00, 0x99, 0x20, 0x22};
    for (const char c : std::string_view("HIGH SCORE\"\0\0\0", 14))
        program.push_back(static_cast<uint8_t>(c));
    disk.WriteChain({{17, 0}}, program);
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "GAME"});
    disk.WriteChain({{17, 1}}, Bytes("SCORES\rHIGH SCORE 100\r"));
    disk.SetEntry(1, 1, {.type = 0x81, .first = {17, 1}, .name = "NOTES"});
    return disk.Save("scores.d64");
}

TEST(GrepCommandTest, HitsAsTextAndJson) {
    const std::string disk = ScoreDisk();
    const ProcessResult text = RunCli({"grep", "high SCORE", disk});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, disk + "\t0\tbasic\t1\t10 print \"high score\"\n" + disk +
                            "\t0\tpetscii\t1\t..... \"high score\"...\n" + disk +
                            "\t0\tscrcode\t1\tthj@y \"HIGH SCORE\"@@@\n" + disk +
                            "\t1\tpetscii\t2\thigh score 100\n" + disk +
                            "\t1\tscrcode\t1\tSCORESmHIGH SCORE 100m\n");

    const ProcessResult json = RunCli({"grep", "--json", "print", disk});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "{\"path\":\"" + disk +
                            "\",\"row\":0,\"name\":\"game\",\"view\":\"basic\",\"line\":1,"
                            "\"text\":\"10 print \\\"high score\\\"\"}\n");
}

// As grep(1): 0 when a line is found, 1 when none is, 2 when a path cannot be read, whatever
// was found elsewhere; 64 for a usage error.
TEST(GrepCommandTest, ExitStatusAsGrep) {
    const std::string disk = ScoreDisk();
    const std::string missing = TempFolder() + "/missing.d64";
    EXPECT_EQ(RunCli({"grep", "LOW SCORE", disk}).status, 1);
    EXPECT_EQ(RunCli({"grep", "--jobs", "2", "HIGH", disk, disk}).status, 0);
    EXPECT_EQ(RunCli({"grep", "HIGH", disk, missing}).status, 2);
    EXPECT_EQ(RunCli({"grep", "HIGH"}).status, 64);
    EXPECT_EQ(RunCli({"grep", "", disk}).status, 64);
    EXPECT_EQ(RunCli({"grep", "--sort", "name", "HIGH", disk}).status, 64);
}

}  // namespace
}  // namespace varnello::test
