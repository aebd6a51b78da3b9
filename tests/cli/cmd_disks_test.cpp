// CMD disks from the command line: an FD disk lists its partitions, a native partition its
// files and sub-directories, and a partition's row has no file to write.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"
#include "support/cmd_builder.h"

namespace varnello::test {
namespace {

TEST(CliCmdDisksTest, DirListsPartitionsAndNativeDirectories) {
    NativeBuilder native(1, "NATIVE", "N1");
    native.SetEntry({1, 34}, 0,
                    {.type = 0x81,
                     .first = {1, 40},
                     .name = "NOTE",
                     .blocks = native.WriteChain({{1, 40}}, Bytes("HI"))});
    native.MakeSubdirectory({1, 50}, {1, 51}, {1, 1}, "SUB");
    native.SetEntry({1, 34}, 1, {.type = 0x86, .first = {1, 50}, .name = "SUB", .blocks = 2});
    const ProcessResult dnp = RunCli({"dir", WriteFile("native.dnp", native.bytes())});
    EXPECT_EQ(dnp.err, "");
    EXPECT_EQ(dnp.out,
              "Disk name: NATIVE          \n"
              "Disk ID: N1\n"
              "DOS type: 1H\n"
              "Blocks free: 218\n"
              "Status: \n"
              "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset\n"
              "   1\tnote\tseq\t\t01\t28\t\t8709\n"
              "   2\tsub\tdir\t\t01\t32\t\t8741\n");

    FdBuilder fd(disk::ImageFormat::D1M);
    fd.AddPartition(1, FdType::Native, "WORK", 0, 128, native.bytes());
    fd.AddPartition(2, FdType::C1571, "SIDES", 128, 683);
    const std::string image = WriteFile("disk.d1m", fd.bytes());
    const ProcessResult d1m = RunCli({"dir", "--json", image});
    EXPECT_EQ(d1m.err, "");
    EXPECT_NE(d1m.out.find("\"blocks\":256,\"chain_blocks\":null,\"name\":\"work\","
                           "\"type\":\"native\""),
              std::string::npos)
        << d1m.out;
    EXPECT_NE(d1m.out.find("\"blocks\":1366,\"chain_blocks\":null,\"name\":\"sides\","
                           "\"type\":\"1571\""),
              std::string::npos)
        << d1m.out;
    const ProcessResult cat = RunCli({"cat", image, "0"});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.err, "Nothing to display (partition)\n");
}

}  // namespace
}  // namespace varnello::test
