#include "platform/posix_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <thread>

namespace varnello::platform {

namespace {

// An outside program's output is a text view; anything larger is not a source listing, and
// the cap keeps a runaway program from filling the disk.
constexpr rlim_t kOutputLimit = 64 << 20;

using Clock = std::chrono::steady_clock;

// Waits for `pid` until `deadline`; kills its process group when the deadline passes.
RunOutcome WaitFor(pid_t pid, Clock::time_point deadline) {
    auto pause = std::chrono::microseconds(100);
    while (true) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? RunOutcome::Exited : RunOutcome::Crashed;
        if (done < 0 && errno != EINTR)
            return RunOutcome::Crashed;
        if (Clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return RunOutcome::TimedOut;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
}

// Moves `fd` above the standard descriptors. When our own process was started with one of
// them closed, open() hands out 0, 1 or 2, which the child's dup2 calls would then overwrite.
int AboveStandard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

void CloseAll(std::initializer_list<int> fds) {
    for (const int fd : fds) {
        if (fd >= 0)
            close(fd);
    }
}

}  // namespace

bool PosixProcessRunner::IsExecutable(const std::string& path) const {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string PosixProcessRunner::FindOnPath(const std::string& name) const {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string folders(path);
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry means the current folder; a program found there is not trusted.
        if (end > begin && folders[begin] == '/') {
            std::string candidate = folders.substr(begin, end - begin) + "/" + name;
            if (IsExecutable(candidate))
                return candidate;
        }
        begin = end + 1;
    }
    return {};
}

RunOutcome PosixProcessRunner::Run(const std::vector<std::string>& argv,
                                   const std::string& outputPath, std::chrono::milliseconds limit) {
    if (argv.empty())
        return RunOutcome::NotStarted;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    const int output =
        AboveStandard(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (output < 0)
        return RunOutcome::NotStarted;
    const int input = AboveStandard(open("/dev/null", O_RDONLY | O_CLOEXEC));
    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2] = {-1, -1};
    if (input >= 0 && pipe2(report, O_CLOEXEC) == 0) {
        report[0] = AboveStandard(report[0]);
        report[1] = AboveStandard(report[1]);
    }
    if (input < 0 || report[0] < 0 || report[1] < 0) {
        CloseAll({output, input, report[0], report[1]});
        return RunOutcome::NotStarted;
    }

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        // Standard error is ours, or /dev/null when ours is closed (open takes the lowest free
        // descriptor, which is 2 once 0 and 1 are set).
        if (fcntl(STDERR_FILENO, F_GETFD) < 0)
            (void)open("/dev/null", O_WRONLY);
        const rlimit cap{kOutputLimit, kOutputLimit};
        setrlimit(RLIMIT_FSIZE, &cap);
        signal(SIGXFSZ, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        execv(args[0], args.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(output);
    close(input);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return RunOutcome::NotStarted;
    }
    setpgid(pid, pid);  // also from here, so the group exists before any kill

    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got > 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return RunOutcome::NotStarted;
    }
    return WaitFor(pid, Clock::now() + limit);
}

}  // namespace varnello::platform
