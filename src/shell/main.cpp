/*
 * The application object lives until InitInstance returns the process's exit code.
 */
#include "shell/varnello_app.h"

int main(int argc, char** argv) {
    return varnello::shell::CMyVarnelloApp().InitInstance(argc, argv);
}
