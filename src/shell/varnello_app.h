// The application: reads the command line, shows the main window and runs until it closes.
#pragma once

namespace varnello::shell {

class CMyVarnelloApp {
  public:
    // The program's start; returns its exit status.
    int InitInstance(int argc, char** argv);
};

}  // namespace varnello::shell
