#include "cli/session.h"

#include <iostream>

namespace varnello::cli {

Session::Session(const Options& options)
    : window_([yes = options.yes](const platform::MemoryWindow::Message& message) {
          std::cerr << message.text << '\n' << std::flush;
          if (message.kind != platform::MessageBoxKind::YesNoWarning) {
              return platform::MessageBoxAnswer::Ok;
          }
          return yes ? platform::MessageBoxAnswer::Yes : platform::MessageBoxAnswer::No;
      }),
      dialog_(window_) {
    dialog_.OnInitDialog();
}

}  // namespace varnello::cli
