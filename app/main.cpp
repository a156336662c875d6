#include "CommandLine.h"
#include "Main.h"

int main(int argc, char** argv)
{
    // Read once. --help, --version, --diff and a command line that makes no sense answer
    // before any window exists, with no display needed; the window gets the files.
    const TCommandLine commandLine = ReadCommandLine(argc, argv);
    if (!commandLine.OpensWindow())
        return RunWithoutWindow(commandLine);
    return RunApplication(argc, argv, commandLine.Files);
}
