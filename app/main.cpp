#include "CommandLine.h"
#include "Main.h"

int main(int argc, char** argv)
{
    // --help, --version and --diff answer before any window exists, with no display needed.
    const int status = RunWithoutWindow(argc, argv);
    if (status >= 0)
        return status;
    return RunApplication(argc, argv);
}
