// varnello-cli extract: the files of an image written out as host files, never over one that
// exists.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "viewer/listed_file.h"
#include "viewer/safe_name.h"

namespace varnello::cli {

namespace {

// PC64 files number their extension: name.p00 to name.p99.
constexpr int kPc64Numbers = 100;

// Why files cannot be written into `folder`; empty when they can.
std::string FolderProblem(const std::string& folder) {
    struct stat status;
    if (stat(folder.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(status.st_mode))
        return std::strerror(ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// Writes `bytes` under the first of the names `nameFor` gives (0, 1, ...) that is free; the
// name written, or nothing after a message.
std::optional<std::string> WriteUnderFreeName(const std::string& prefix, std::string_view bytes,
                                              const std::function<std::string(int)>& nameFor,
                                              int names) {
    for (int n = 0; n < names; ++n) {
        const std::string path = prefix + nameFor(n);
        const int error = platform::CreateNewFile(path, bytes);
        if (error == 0)
            return path;
        if (error != EEXIST) {
            Err("varnello-cli: cannot write " + path + ": " + std::strerror(error) + "\n");
            return std::nullopt;
        }
    }
    Err("varnello-cli: cannot write " + prefix + nameFor(0) + ": every numbered name is taken\n");
    return std::nullopt;
}

}  // namespace

int RunExtract(const Options& options) {
    if (!options.toFolder.empty()) {
        if (const std::string problem = FolderProblem(options.toFolder); !problem.empty()) {
            Err("varnello-cli: cannot write into " + options.toFolder + ": " + problem + "\n");
            return kExitFailure;
        }
    }
    Session session(options);
    const viewer::OpenResult result = session.Open();
    if (result == viewer::OpenResult::Refused)
        return kExitRefused;
    if (result == viewer::OpenResult::DirectoryFailed)
        return kExitFailure;
    const int count = session.RowCount();
    std::vector<int> rows = options.rows;
    for (const int row : rows) {
        if (row >= count) {
            Err("varnello-cli: no row " + std::to_string(row) + ": the directory has " +
                std::to_string(count) + " rows\n");
            return kExitUsage;
        }
    }
    if (rows.empty()) {
        for (int row = 0; row < count; ++row)
            rows.push_back(row);
    }

    std::string prefix = options.toFolder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    int status = kExitOk;
    for (const int asked : rows) {
        const int row = session.ListRow(asked);
        const std::optional<viewer::CMyVarnelloDlg::FileOut> file =
            viewer::ReadFileOut(session.dialog(), row, session.window());
        const viewer::ListedEntry* entry = viewer::ListedEntryOf(session.dialog(), row);
        if (!file || entry == nullptr) {
            status = kExitFailure;
            continue;
        }
        // What was read before a bad block is written all the same.
        if (file->readError)
            status = kExitFailure;
        std::string contents = options.p00 ? viewer::Pc64Header(session.dialog(), row) : "";
        contents += file->bytes;
        const std::string stem = viewer::SafeStem(entry->name);
        const std::string& name = file->name;
        // A Convert file is a program file: in a PC64 file it is "name.p00".
        viewer::ListedEntry program = *entry;
        program.type = "prg";
        const viewer::ListedEntry* typed = file->geosConvert ? &program : entry;
        const std::optional<std::string> written =
            options.p00
                ? WriteUnderFreeName(
                      prefix, contents,
                      [&](int n) { return stem + viewer::Pc64Extension(*typed, n); }, kPc64Numbers)
                : WriteUnderFreeName(
                      prefix, contents, [&](int n) { return viewer::NumberedName(name, n); },
                      INT_MAX);
        if (!written)
            return kExitFailure;  // the folder takes no files: a full disk, no permission
        Err("varnello-cli: wrote " + *written + " (" + std::to_string(contents.size()) +
            " bytes)\n");
    }
    return status;
}

}  // namespace varnello::cli
