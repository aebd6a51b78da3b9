// varnello-tmpview as a whole process: the text or the failure line, and its exit statuses.
#include <gtest/gtest.h>

#include <fstream>

#include "render/tmp_source_builder.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

// Writes `bytes` to a file named `name` in a fresh temporary folder and returns its path.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(TmpviewTest, WritesTheSourceText) {
    const std::string file = WriteFile(
        "source.prg", render::test::BuildTmpSource({{0xC0, {0x30, 0x01, 0x60}}}, {"done"}));
    const ProcessResult result = RunProcess(VARNELLO_TMPVIEW, {file});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "done     rts\n");
    EXPECT_EQ(result.err, "");
}

TEST(TmpviewTest, WritesTheFailureLineForOtherFiles) {
    const std::string file = WriteFile("basic.prg", {0x01, 0x08, 0x0B, 0x08, 0x0A, 0x00, 0x99});
    const ProcessResult result = RunProcess(VARNELLO_TMPVIEW, {file});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Source file could not be parsed.\n");
}

TEST(TmpviewTest, UnreadableFileAndUsageErrors) {
    const ProcessResult missing = RunProcess(VARNELLO_TMPVIEW, {"/nonexistent/source.prg"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err, "");
    EXPECT_EQ(RunProcess(VARNELLO_TMPVIEW, {}).status, 64);
    EXPECT_EQ(RunProcess(VARNELLO_TMPVIEW, {"a", "b"}).status, 64);
}

// The viewer decodes a source in process when no tmpview is on PATH.
TEST(TmpviewTest, TheViewerShowsASourceAsText) {
    const std::string sources = std::string(VARNELLO_CORPUS_DIR) + "/../tmp-sources";
    const std::string text = ReadFileBytes(sources + "/text/lsrn.s");
    if (text.empty())
        GTEST_SKIP() << "no sources in " << sources;
    const ProcessResult result = RunCli({"view", "--as", "petscii", sources + "/Source2.d64", "0"});
    EXPECT_EQ(result.status, 0);
    std::string crlf;
    for (const std::string& line : Lines(text)) {
        crlf += line + "\r\n";
    }
    EXPECT_EQ(result.out, crlf);
    EXPECT_EQ(result.err, "Status: Turbo Mac Pro\n");
}

}  // namespace
}  // namespace varnello::test
