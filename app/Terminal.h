#pragma once
// Where the command line's output goes on Windows. There a console shows text in its own
// code page (a Russian one 866, not the ANSI code page of the program's narrow strings),
// so the command line writes UTF-8, and a stream bound to a console hands it on through
// the wide console API: a file name in Cyrillic shows whole in any console. Redirected to
// a file or a pipe, the bytes go as they are (UTF-8, as the HTML page declares itself).
// On POSIX the streams are std::cout and std::cerr, in the locale's encoding.

#include <cstdio>
#include <memory>
#include <ostream>

class TTerminalStream {
public:
    // The stream in the place of `file` (stdout or stderr), whose standard stream is `standard`.
    TTerminalStream(FILE* file, std::ostream& standard);
    ~TTerminalStream();
    TTerminalStream(const TTerminalStream&) = delete;
    TTerminalStream& operator=(const TTerminalStream&) = delete;

    std::ostream& Stream() { return stream_ ? *stream_ : standard_; }

private:
    std::ostream& standard_;
    std::unique_ptr<std::streambuf> console_;
    std::unique_ptr<std::ostream> stream_;
};
