// The project's demo disk through the command-line tool, as a user first sees it.
#include <gtest/gtest.h>

#include "support/cli_runner.h"

namespace varnello::test {
namespace {

const std::string kDemo = VARNELLO_SAMPLES_DIR "/demo.d64";

TEST(DemoDiskTest, Directory) {
    const ProcessResult dir = RunCli({"dir", kDemo});
    EXPECT_EQ(dir.status, 0);
    EXPECT_EQ(dir.out,
              "Disk name: VARNELLO DEMO   \nDisk ID: VD\nDOS type: 2A\nBlocks free: 660\nStatus: \n"
              "Size\tFile Name\tType\tStart\tTrack\tSector\tGEOS\tOffset\n"
              "   1\thello\tprg\t  2049 ($0801)\t01\t00\t\t91653\n"
              "   1\tborder\tprg\t 49152 ($C000)\t01\t0A\t\t91685\n"
              "   1\treadme\tseq\t\t01\t14\t\t91717\n"
              "   1\tscreen\tprg<\t  1024 ($0400)\t01\t09\t\t91749\n");
}

TEST(DemoDiskTest, EachFileInTheViewChosenForIt) {
    const ProcessResult basic = RunCli({"view", "--as", "basic", kDemo, "0"});
    EXPECT_EQ(basic.status, 0);
    EXPECT_EQ(basic.err, "Status: BASIC program\n");
    EXPECT_NE(basic.out.find("<p>10 <font color=\"blue\">rem</font> varnello demo disk<br>\r\n"
                             "20 <font color=\"blue\">print</font> <font color=\"blue\">chr$</font>"
                             "(147);\"hello from the demo disk\"<br>\r\n"),
              std::string::npos)
        << basic.out;
    EXPECT_TRUE(
        basic.out.ends_with("60 <font color=\"blue\">end</font><br>\r\n</p></body></html>"));

    const ProcessResult assembly = RunCli({"view", "--as", "asm", kDemo, "1"});
    EXPECT_EQ(assembly.err, "Status: Machine language\n");
    EXPECT_TRUE(
        assembly.out.starts_with("c000: a2 00     ldx #$00\r\n"
                                 "c002: bd 16 c0  lda $c016,x\r\n"
                                 "c005: f0 06     beq $c00d\r\n"
                                 "c007: 20 d2 ff  jsr $ffd2\t; print char in .A\r\n"))
        << assembly.out;

    const ProcessResult text = RunCli({"view", "--as", "petscii", kDemo, "2"});
    EXPECT_EQ(text.err, "Status: Ok\n");
    EXPECT_TRUE(text.out.starts_with("Varnello demo disk\r\n\r\nThis sequential file"));

    const ProcessResult screen = RunCli({"view", "--as", "scrcode", kDemo, "3"});
    EXPECT_EQ(screen.out, "this text is stored as screen codes at $0400.");

    const ProcessResult hex = RunCli({"view", "--as", "hex", kDemo, "1"});
    EXPECT_TRUE(
        hex.out.starts_with("Offset Bytes                  | PETSCII  | ScrCode\r\n"
                            "------------------------------+----------+---------\r\n"
                            "c000: a2 00 bd 16 c0 f0 06 20 | ....-..  | \"@=v-.f \r\n"))
        << hex.out;
}

}  // namespace
}  // namespace varnello::test
