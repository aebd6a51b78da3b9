// Opening an image in the window: the checks of the file, the questions and their message
// boxes, and what is loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "disk/geometry.h"
#include "platform/memory_window.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/fake_system.h"
#include "support/host_archive_writer.h"
#include "support/image_builder.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {
namespace {

using disk::kD64Size;
using disk::kD71Size;
using disk::kHeaderOffset;

using platform::MemoryWindow;
using platform::MessageBoxAnswer;
using platform::MessageBoxKind;

using test::WriteFile;

// A file of `size` bytes: a formatted disk cut or padded to that size.
std::vector<uint8_t> DiskBytes(size_t size) {
    std::vector<uint8_t> bytes = test::ImageBuilder::D64().bytes();
    bytes.resize(size, 0);
    return bytes;
}

struct Outcome {
    bool ok;
    std::vector<MemoryWindow::Message> messages;
    disk::DiskImage image;
    std::string title;
};

// Opens `path` in a fresh window, answering every question with `answer`. The start-up leaves
// a placeholder image loaded, which every open releases.
Outcome Open(const std::string& path, MessageBoxAnswer answer) {
    MemoryWindow window([answer](const MemoryWindow::Message&) { return answer; });
    test::FakeFiles files;
    test::FakeProcessRunner processes{files};
    CMyVarnelloDlg dialog(window, files, processes);
    dialog.OnInitDialog();
    window.SetWindowTitle("unchanged");
    Outcome outcome;
    outcome.ok = dialog.OpenImageFile(path) == OpenResult::Opened;
    outcome.messages = window.messages();
    outcome.image = dialog.image();
    outcome.title = window.title();
    return outcome;
}

TEST(OpenImageTest, AcceptsBothExtensionsInAnyCaseAndTitlesWithTheUpperCaseName) {
    for (const char* name : {"GAMES.D64", "games.d64", "Games.D71"}) {
        SCOPED_TRACE(name);
        const Outcome outcome = Open(WriteFile(name, DiskBytes(kD64Size)), MessageBoxAnswer::No);
        EXPECT_TRUE(outcome.ok);
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_TRUE(outcome.image.loaded);
        EXPECT_EQ(outcome.image.size, static_cast<uint64_t>(kD64Size));
        EXPECT_EQ(outcome.image.bytes, DiskBytes(kD64Size));
        EXPECT_EQ(outcome.title, "Varnello - " + platform::ToUpperAscii(name));
    }
}

TEST(OpenImageTest, AnArchiveOpensAsItsOneImageOrAsACollectionOfSeveral) {
    const std::vector<uint8_t> bytes = DiskBytes(kD64Size);
    const std::string disk(bytes.begin(), bytes.end());
    const std::string one = WriteFile("one.zip", {});
    ASSERT_TRUE(test::WriteHostArchive(one, "zip", {{"game.d64", disk}}));
    const Outcome opened = Open(one, MessageBoxAnswer::No);
    EXPECT_TRUE(opened.ok);
    EXPECT_TRUE(opened.messages.empty());
    EXPECT_EQ(opened.image.bytes, DiskBytes(kD64Size));
    EXPECT_EQ(opened.title, "Varnello - ONE.ZIP: GAME.D64");

    const std::string several = WriteFile("several.zip", {});
    ASSERT_TRUE(test::WriteHostArchive(several, "zip", {{"a.d64", disk}, {"b.d64", disk}}));
    MemoryWindow window([](const MemoryWindow::Message&) { return MessageBoxAnswer::Ok; });
    test::FakeFiles files;
    test::FakeProcessRunner processes{files};
    CMyVarnelloDlg dialog(window, files, processes);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.OpenImageFile(several), OpenResult::Refused);
    EXPECT_EQ(window.collections(), std::vector<std::string>{several});
    EXPECT_EQ(dialog.OpenImageFile(several + "/b.d64"), OpenResult::Opened);
    EXPECT_EQ(window.title(), "Varnello - SEVERAL.ZIP: B.D64");

    const std::string locked = WriteFile("locked.zip", {});
    ASSERT_TRUE(test::WriteHostArchive(locked, "zip", {{"game.d64", disk}}, "secret"));
    const Outcome refused = Open(locked, MessageBoxAnswer::Ok);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "\"locked.zip\"\n\nEncrypted member game.d64, not read.");
}

TEST(OpenImageTest, RefusesOtherExtensionsWithoutOpening) {
    for (const char* name : {"disk", "disk.d64.bak", "disk.txt"}) {
        SCOPED_TRACE(name);
        const Outcome outcome = Open("/nonexistent/" + std::string(name), MessageBoxAnswer::Yes);
        EXPECT_FALSE(outcome.ok);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text,
                  std::string(name) +
                      "\n\nNot a disk image or file that Varnello reads (D64, D71, D81, D80, D82, "
                      "G64, G71, T64, Lynx, P00, PRG, NIB, X64, Zipcode, CVT, ARC, Arkive, LBR, "
                      "DNP, D1M, D2M, D4M)");
        EXPECT_EQ(outcome.messages[0].kind, MessageBoxKind::OkWarning);
        EXPECT_FALSE(outcome.image.loaded);
        EXPECT_EQ(outcome.title, "Varnello");
    }
}

// A P64 is a flux recording of a disk, not a PC64 file: the window says what it is.
TEST(OpenImageTest, RefusesAFluxRecordingSayingWhatItIs) {
    const Outcome outcome = Open(WriteFile("Disk.P64", {'P', '6', '4', '-', '1', '5', '4', '1'}),
                                 MessageBoxAnswer::Yes);
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text,
              "\"Disk.P64\"\n\nThis file is a P64 flux recording, not read.\n\nSelect another "
              "image.");
    EXPECT_EQ(outcome.messages[0].kind, MessageBoxKind::OkWarning);
    EXPECT_FALSE(outcome.image.loaded);
    EXPECT_EQ(outcome.title, "Varnello");
}

TEST(OpenImageTest, RefusesWhatCannotBeOpened) {
    const std::string folder = test::TempFolder() + "/folder.d64";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {std::string("/nonexistent/x.d64"), folder}) {
        const Outcome outcome = Open(path, MessageBoxAnswer::Yes);
        EXPECT_FALSE(outcome.ok);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text, "Unable to open file");
        EXPECT_EQ(outcome.messages[0].kind, MessageBoxKind::OkError);
        EXPECT_FALSE(outcome.image.loaded);
    }
}

// A G64 whose directory track did not decode: once its header's question is answered, the
// window says that the directory could not be read, and keeps nothing open.
TEST(OpenImageTest, G64DirectoryThatCannotBeRead) {
    const std::string corpus = std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path().string() +
                               "/corpus-formats/libsidplayfp_VICE-testprogs__scan35.g64";
    if (!std::filesystem::exists(corpus))
        GTEST_SKIP() << "no " << corpus;
    const std::string bytes = test::WithTrackWiped(test::ReadFileBytes(corpus), 18);
    const Outcome outcome =
        Open(WriteFile("nodir.g64", {bytes.begin(), bytes.end()}), MessageBoxAnswer::Yes);
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(outcome.messages.size(), 2u);
    EXPECT_EQ(outcome.messages[0].kind, MessageBoxKind::YesNoWarning);  // the header's link
    EXPECT_EQ(outcome.messages[1].text,
              "\"nodir.g64\"\n\nUnable to read directory: track 18, sector 1 could not be "
              "read.\n\nSelect another image.");
    EXPECT_EQ(outcome.messages[1].kind, MessageBoxKind::OkError);
    EXPECT_FALSE(outcome.image.loaded);
}

TEST(OpenImageTest, TooSmallFile) {
    const Outcome outcome = Open(WriteFile("small.d64", DiskBytes(91393)), MessageBoxAnswer::Yes);
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text,
              "\"small.d64\"\n\nFile is too small to be a D64 or D71 image file.\n\n"
              "          File size: 91393\nMinimum size: 349696\n\nSelect another image.");
    EXPECT_EQ(outcome.messages[0].kind, MessageBoxKind::OkError);
    EXPECT_FALSE(outcome.image.loaded);
}

TEST(OpenImageTest, WrongSizeAsksAndLoadsTheWholeFileOnYes) {
    const std::string path = WriteFile("errors.d64", DiskBytes(175531));
    const Outcome yes = Open(path, MessageBoxAnswer::Yes);
    EXPECT_TRUE(yes.ok);
    ASSERT_EQ(yes.messages.size(), 1u);
    EXPECT_EQ(yes.messages[0].text,
              "\"errors.d64\"\n\nFile is not the correct size\nfor a .D64 image file\n\n"
              "         File size: 175531\nExpected size: 174848\n\nContinue?");
    EXPECT_EQ(yes.messages[0].kind, MessageBoxKind::YesNoWarning);
    EXPECT_EQ(yes.image.size, 175531u);
    EXPECT_EQ(yes.image.bytes.size(), 175531u);

    const Outcome no = Open(path, MessageBoxAnswer::No);
    EXPECT_FALSE(no.ok);
    EXPECT_FALSE(no.image.loaded);
    EXPECT_EQ(no.title, "Varnello");
}

TEST(OpenImageTest, SizeTestIgnoresTheExtension) {
    EXPECT_TRUE(Open(WriteFile("a.d71", DiskBytes(kD64Size)), MessageBoxAnswer::No).ok);
    std::vector<uint8_t> d71 = test::ImageBuilder::D71().bytes();
    EXPECT_TRUE(Open(WriteFile("b.d64", d71), MessageBoxAnswer::No).ok);
    const Outcome odd = Open(WriteFile("c.d71", DiskBytes(200000)), MessageBoxAnswer::No);
    ASSERT_EQ(odd.messages.size(), 1u);
    EXPECT_NE(odd.messages[0].text.find("for a .D71 image file"), std::string::npos);
    EXPECT_NE(odd.messages[0].text.find("Expected size: 349696"), std::string::npos);
}

TEST(OpenImageTest, SmallestAcceptedFileIsAskedAboutSizeThenHeader) {
    std::vector<uint8_t> bytes = DiskBytes(91394);
    bytes[kHeaderOffset] = 0;  // no link to the directory
    const Outcome outcome = Open(WriteFile("tiny.d64", bytes), MessageBoxAnswer::Yes);
    EXPECT_TRUE(outcome.ok);
    ASSERT_EQ(outcome.messages.size(), 2u);
    EXPECT_NE(outcome.messages[0].text.find("Expected size: 174848"), std::string::npos);
    EXPECT_EQ(outcome.messages[1].text,
              "\"tiny.d64\"\n\nInvalid bytes found at:\n\nTrack: 18\nSector: 0\n\n"
              "Possible invalid or corrupt image\n\nContinue?");
    EXPECT_EQ(outcome.image.size, 91394u);
}

TEST(OpenImageTest, BadHeaderLinkAsks) {
    std::vector<uint8_t> bytes = DiskBytes(kD64Size);
    bytes[kHeaderOffset + 1] = 0x04;
    const std::string path = WriteFile("bad.d64", bytes);
    const Outcome yes = Open(path, MessageBoxAnswer::Yes);
    EXPECT_TRUE(yes.ok);
    ASSERT_EQ(yes.messages.size(), 1u);
    EXPECT_EQ(yes.messages[0].kind, MessageBoxKind::YesNoWarning);
    const Outcome no = Open(path, MessageBoxAnswer::No);
    EXPECT_FALSE(no.ok);
    EXPECT_FALSE(no.image.loaded);
}

TEST(OpenImageTest, HugeFileReadsNoMoreThanAD71ImageAndShowsItsRealSize) {
    // Sparse: no disk space is used.
    const std::string path = test::TempFolder() + "/huge.d64";
    std::ofstream(path, std::ios::binary).put(0);
    std::filesystem::resize_file(path, 200000000000);

    const Outcome no = Open(path, MessageBoxAnswer::No);
    EXPECT_FALSE(no.ok);
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0].text,
              "\"huge.d64\"\n\nFile is not the correct size\nfor a .D64 image file\n\n"
              "         File size: 200000000000\nExpected size: 174848\n\nContinue?");
    EXPECT_FALSE(no.image.loaded);
    EXPECT_EQ(no.title, "Varnello");

    const Outcome yes = Open(path, MessageBoxAnswer::Yes);
    EXPECT_TRUE(yes.ok);
    ASSERT_EQ(yes.messages.size(), 2u);  // the size, then the header's link of zeros
    EXPECT_NE(yes.messages[1].text.find("Invalid bytes found at:"), std::string::npos);
    EXPECT_EQ(yes.image.size, 200000000000u);
    EXPECT_EQ(yes.image.bytes.size(), static_cast<size_t>(kD71Size + kD71Size / 256));
    std::filesystem::remove(path);
}

TEST(OpenImageTest, PipesAndDevicesAreRefusedWithoutWaiting) {
    const std::string fifo = test::TempFolder() + "/pipe.d64";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = test::TempFolder() + "/device.d64";
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device}) {
        const Outcome outcome = Open(path, MessageBoxAnswer::Yes);
        EXPECT_FALSE(outcome.ok);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text, "Unable to open file");
        EXPECT_FALSE(outcome.image.loaded);
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(device);
}

TEST(OpenImageTest, TheWindowKeepsTheImageAsItWasWhenOpened) {
    test::ImageBuilder disk = test::ImageBuilder::D64("FIRST");
    const std::string path = disk.Save("kept.d64");
    MemoryWindow window;
    test::FakeFiles files;
    test::FakeProcessRunner processes{files};
    CMyVarnelloDlg dialog(window, files, processes);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.OpenImageFile(path), OpenResult::Opened);
    const std::vector<uint8_t> before = dialog.image().bytes;
    test::ImageBuilder::D64("SECOND").Save("kept.d64");
    EXPECT_EQ(dialog.image().bytes, before);
    EXPECT_EQ(dialog.diskName().substr(0, 5), "FIRST");
}

// A refused open has released the image shown before: nothing names it any more. The title is
// the one of no image, the status names the file refused.
TEST(OpenImageTest, ARefusedOpenLeavesNothingOfTheImageBefore) {
    const std::string good = test::ImageBuilder::D64("FIRST").Save("first.d64");
    const std::string notImage = WriteFile("notes.txt", {'h', 'i'});
    const std::string broken = WriteFile("broken.d64", std::vector<uint8_t>(100, 0));
    for (const std::string& refused : {notImage, broken}) {
        SCOPED_TRACE(refused);
        MemoryWindow window([](const MemoryWindow::Message&) { return MessageBoxAnswer::No; });
        test::FakeFiles files;
        test::FakeProcessRunner processes{files};
        CMyVarnelloDlg dialog(window, files, processes);
        dialog.OnInitDialog();
        ASSERT_EQ(dialog.OpenImageFile(good), OpenResult::Opened);
        ASSERT_EQ(window.title(), "Varnello - FIRST.D64");

        EXPECT_EQ(dialog.OpenImageFile(refused), OpenResult::Refused);
        EXPECT_EQ(window.title(), "Varnello");
        const std::string name = refused.substr(refused.rfind('/') + 1);
        EXPECT_EQ(window.Text(IDC_STATUS), "Not opened: " + name);
        EXPECT_EQ(window.Text(IDC_DISK_NAME), "");
        EXPECT_EQ(window.ListItemCount(), 0);
        EXPECT_FALSE(dialog.image().loaded);
    }
}

}  // namespace
}  // namespace varnello::viewer
