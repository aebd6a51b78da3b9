// Files and outside programs on the real system: the data folder, and converters that hang,
// crash, print megabytes or cannot be run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"
#include "support/viewer_fixture.h"

namespace varnello::platform {
namespace {

using namespace std::chrono_literals;

// Writes an executable shell script named `name` into `folder`.
std::string WriteScript(const std::string& folder, const std::string& name, const std::string& body,
                        mode_t mode = 0755) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), mode);
    return path;
}

TEST(PosixFilesTest, DataFolderFollowsXdgDataHome) {
    EXPECT_EQ(LocalAppDataFolderFrom("/data", "/home/u"), "/data");
    EXPECT_EQ(LocalAppDataFolderFrom("relative", "/home/u"), "/home/u/.local/share");
    EXPECT_EQ(LocalAppDataFolderFrom("", "/home/u"), "/home/u/.local/share");
    EXPECT_EQ(LocalAppDataFolderFrom(nullptr, "/home/u"), "/home/u/.local/share");
    EXPECT_EQ(LocalAppDataFolderFrom(nullptr, nullptr), "");
    EXPECT_EQ(LocalAppDataFolderFrom(nullptr, "relative"), "");
}

TEST(PosixFilesTest, FolderAndFileOperations) {
    PosixFiles files;
    const std::string folder = test::TempFolder() + "/a/b/Varnello";
    EXPECT_FALSE(files.Exists(folder));
    EXPECT_TRUE(files.CreateFolder(folder));  // parents too
    EXPECT_TRUE(files.CreateFolder(folder));
    const std::string page = folder + "/view.html";
    EXPECT_TRUE(files.WriteFile(page, "first page"));
    EXPECT_TRUE(files.WriteFile(page, "second"));
    EXPECT_EQ(files.ReadFile(page, 100), "second");
    EXPECT_EQ(files.FileSize(page), 6u);
    EXPECT_EQ(files.ReadFile(page, 5), std::nullopt);
    EXPECT_EQ(files.FileSize(folder), std::nullopt);
    std::string error;
    EXPECT_TRUE(files.RemoveFile(page, error));
    EXPECT_FALSE(files.Exists(page));
    EXPECT_FALSE(files.WriteFile(folder + "/missing/view.html", "x"));
    // A folder in the way that is not empty cannot be deleted.
    EXPECT_TRUE(files.CreateFolder(folder + "/source.txt/inner"));
    EXPECT_FALSE(files.RemoveFile(folder + "/source.txt", error));
    EXPECT_FALSE(error.empty());
}

// Files written out of images: a new file never replaces one, a saved file does, and a
// failure says why.
TEST(PosixFilesTest, NewAndSavedFiles) {
    const std::string folder = test::TempFolder();
    const std::string path = folder + "/name.prg";
    EXPECT_EQ(CreateNewFile(path, "first"), 0);
    EXPECT_EQ(CreateNewFile(path, "second"), EEXIST);
    EXPECT_EQ(test::ReadFileBytes(path), "first");
    EXPECT_EQ(CreateNewFile(folder + "/missing/name.prg", "x"), ENOENT);

    PosixFiles files;
    std::string error;
    EXPECT_TRUE(files.SaveFile(path, "saved", error));
    EXPECT_EQ(test::ReadFileBytes(path), "saved");
    EXPECT_FALSE(files.SaveFile(folder + "/missing/name.prg", "x", error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(files.SaveFile(folder, "x", error));
    EXPECT_EQ(error, "Is a directory");
}

TEST(PosixProcessTest, OutcomesOfARun) {
    const std::string folder = test::TempFolder();
    PosixProcessRunner runner;
    const std::string output = folder + "/out.txt";
    const struct {
        std::string body;
        RunOutcome outcome;
        std::string written;
    } cases[] = {
        {"echo \"arg: $1\"; exit 3", RunOutcome::Exited, "arg: in file\n"},
        {"echo partial; kill -SEGV $$", RunOutcome::Crashed, "partial\n"},
        {"echo before; sleep 30", RunOutcome::TimedOut, "before\n"},
        // A child left behind keeps no one waiting: the whole group is killed.
        {"sleep 30 & echo forked; wait", RunOutcome::TimedOut, "forked\n"},
        {"cat", RunOutcome::Exited, ""},  // standard input is empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string script = WriteScript(folder, "tool", c.body);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runner.Run({script, "in file"}, output, 300ms), c.outcome);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(test::ReadFileBytes(output), c.written);
    }
}

// Started from a process whose standard input, output or error is closed, the tool still gets
// an empty input, its output in the file and a usable standard error.
TEST(PosixProcessTest, RunsFromAProcessWithAStandardDescriptorClosed) {
    const std::string folder = test::TempFolder();
    const std::string output = folder + "/out.txt";
    const std::string script =
        WriteScript(folder, "tool", "cat; echo \"cat: $?\"; : >&2 && echo \"stderr: open\"");
    for (const int closed : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        SCOPED_TRACE(closed);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(closed);
            const bool ran = PosixProcessRunner().Run({script}, output, 5s) == RunOutcome::Exited;
            _exit(ran ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(test::ReadFileBytes(output), "cat: 0\nstderr: open\n");
    }
}

TEST(PosixProcessTest, ProgramsThatCannotStart) {
    const std::string folder = test::TempFolder();
    PosixProcessRunner runner;
    const std::string notExecutable = WriteScript(folder, "plain", "echo hi", 0644);
    EXPECT_EQ(runner.Run({notExecutable}, folder + "/out.txt", 1s), RunOutcome::NotStarted);
    EXPECT_EQ(runner.Run({folder + "/missing"}, folder + "/out.txt", 1s), RunOutcome::NotStarted);
    EXPECT_EQ(runner.Run({"/bin/true"}, folder + "/no/such/folder/out.txt", 1s),
              RunOutcome::NotStarted);
    EXPECT_EQ(runner.Run({}, folder + "/out.txt", 1s), RunOutcome::NotStarted);
}

TEST(PosixProcessTest, OutputIsCapped) {
    const std::string folder = test::TempFolder();
    PosixProcessRunner runner;
    const std::string script = WriteScript(folder, "flood", "exec yes 0123456789abcdef");
    EXPECT_EQ(runner.Run({script}, folder + "/out.txt", 10s), RunOutcome::Crashed);
    EXPECT_EQ(PosixFiles().FileSize(folder + "/out.txt"), 64u << 20);
}

TEST(PosixProcessTest, FindsExecutablesOnPathOnly) {
    const std::string folder = test::TempFolder();
    WriteScript(folder, "tmpview", "true");
    WriteScript(folder, "plain", "true", 0644);
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ("::relative:" + folder + ":/usr/bin").c_str(), 1);
    PosixProcessRunner runner;
    EXPECT_EQ(runner.FindOnPath("tmpview"), folder + "/tmpview");
    EXPECT_EQ(runner.FindOnPath("plain"), "");
    EXPECT_EQ(runner.FindOnPath("../tmpview"), "");
    EXPECT_EQ(runner.FindOnPath("sh"), "/usr/bin/sh");
    setenv("PATH", saved.c_str(), 1);
}

// The viewer with a converter script on PATH, on the real file system.
TEST(PosixViewerTest, ConverterScriptsThatMisbehaveShowThePlainText) {
    const std::string bin = test::TempFolder();
    const std::string data = test::TempFolder();
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    test::FileDisk disk;
    disk.AddFile(test::WithLoadAddress(0x0801,
                                       "\x7e"
                                       "AB"),
                 {.name = "SOURCE"});
    const std::string image = disk.disk.Save("source.d64");
    const struct {
        std::string body;
        std::string petscii;
    } cases[] = {
        {"echo \"converted $(basename $1)\"", "converted source.prg\r\n"},
        {"sleep 30", ".ab"},
        {"kill -KILL $$", ".ab"},
        {"exec yes", ".ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        WriteScript(bin, "tmpview", c.body);
        PosixFiles files;
        PosixProcessRunner processes;
        MemoryWindow window;
        viewer::DialogOptions options;
        options.dataFolder = data;
        options.tmpViewTimeLimit = 500ms;
        viewer::CMyVarnelloDlg dialog(window, files, processes, options);
        dialog.OnInitDialog();
        ASSERT_EQ(dialog.OpenImageFile(image), viewer::OpenResult::Opened);
        window.ListSetSelectionMark(0);
        dialog.OnFileListClick();
        dialog.RenderView(viewer::ViewPetscii);
        EXPECT_EQ(window.Text(viewer::IDC_PETSCII_TEXT), c.petscii);
        dialog.OnFileExit();
        EXPECT_FALSE(files.Exists(data + "/source.prg"));
        EXPECT_FALSE(files.Exists(data + "/source.txt"));
        EXPECT_FALSE(files.Exists(data + "/view.html"));
        EXPECT_TRUE(files.Exists(data + "/instructions.html"));
    }
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace varnello::platform
