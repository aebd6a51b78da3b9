// An image opened in the viewer with a window kept in memory: message boxes go to standard
// error, questions are answered from the --yes flag. Pages stay in memory; the work files of
// a tmpview on PATH go to a private temporary folder, removed at the end.
#pragma once

#include "cli/options.h"
#include "platform/memory_window.h"
#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "viewer/archive_images.h"
#include "viewer/partition_path.h"
#include "viewer/varnello_dlg.h"

namespace varnello::cli {

class Session {
  public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the image, the partitions its path names after it ("IMAGE/PART/SUB"), and clicks
    // the headers the options name. What a Lynx archive's directory got wrong goes to standard
    // error.
    viewer::OpenResult Open();

    // Rows as the command line counts them: inside a partition its entries from 0, without the
    // list's ".." row. ListRow is the list's row of such a row.
    int RowCount();
    int ListRow(int row) const;

    platform::MemoryWindow& window() { return window_; }
    viewer::CMyVarnelloDlg& dialog() { return dialog_; }

  private:
    // Opens each partition `path` names, one step after another; false, said, at one that
    // names none.
    bool OpenPartitions(const viewer::PartitionPath& path);

    // The files of the system; the work folder is made on the first write into it.
    class WorkFiles : public platform::PosixFiles {
      public:
        explicit WorkFiles(std::string folder) : folder_(std::move(folder)) {}
        bool WriteFile(const std::string& path, std::string_view bytes) override;
        const std::string& folder() const { return folder_; }
        bool made() const { return made_; }

      private:
        std::string folder_;
        bool made_ = false;
    };

    const Options& options_;
    WorkFiles files_;
    platform::MemoryWindow window_;
    platform::PosixProcessRunner processes_;
    viewer::ImageFiles images_;  // one open of the image, no stream buffers; archive members
    viewer::CMyVarnelloDlg dialog_;
};

}  // namespace varnello::cli
