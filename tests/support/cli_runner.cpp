#include "support/cli_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/image_builder.h"

namespace varnello::test {

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder) {
    const std::string outputs = TempFolder();
    const std::string outPath = outputs + "/out";
    const std::string errPath = outputs + "/err";
    ProcessResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(folder.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    }
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

ProcessResult RunCli(const std::vector<std::string>& args, const std::string& folder) {
    return RunProcess(VARNELLO_CLI, args, folder);
}

std::string DirRowsAsLs(const std::string& image, bool yes) {
    const ProcessResult dir = RunCli(yes ? std::vector<std::string>{"dir", "--yes", image}
                                         : std::vector<std::string>{"dir", image});
    const std::vector<std::string> lines = Lines(dir.out);
    std::string out;
    for (size_t row = 6; row < lines.size(); ++row) {
        out += image + "\t" + std::to_string(row - 6) + "\t" + lines[row] + "\n";
    }
    return out;
}

std::string WithoutChainBlocks(std::string json) {
    for (const char* name : {"chain_blocks", "geos_class", "geos_author", "geos_info", "geos_type",
                             "geos_structure", "geos_date"}) {
        const std::string key = ",\"" + std::string(name) + "\":";
        for (size_t at = 0; (at = json.find(key, at)) != std::string::npos;) {
            size_t end = at + key.size();
            if (json[end] == '"') {  // a string, which may hold commas and escaped quotes
                for (++end; json[end] != '"'; ++end)
                    end += json[end] == '\\' ? 1 : 0;
                ++end;
            } else {
                end = json.find(',', end);
            }
            json.erase(at, end - at);
        }
    }
    return json;
}

}  // namespace varnello::test
