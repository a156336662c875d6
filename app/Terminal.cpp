/*
 * Chooses where output goes: on Windows a file whose handle answers GetConsoleMode gets a stream
 * of its own, over a buffer that gathers UTF-8 and passes it to WriteConsoleW. In the other cases,
 * and on other platforms, Stream() stays the standard stream. Gathered text waits until 4096 bytes
 * are pending, the stream is flushed or the object is destroyed.
 */
#include "Terminal.h"

#ifdef _WIN32

#include <streambuf>
#include <string>

#include <QString>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

namespace {

// Gathers UTF-8 and writes it to the console as UTF-16, whole characters at a time.
class TConsoleBuffer : public std::streambuf {
public:
    explicit TConsoleBuffer(HANDLE console) : console_(console) {}
    ~TConsoleBuffer() override { Write(pending_.size()); }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending_.push_back(traits_type::to_char_type(c));
        if (pending_.size() >= 4096)
            WriteWhole();
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<size_t>(count));
        if (pending_.size() >= 4096)
            WriteWhole();
        return count;
    }

    // A failed console write becomes -1, on which the stream's flush() sets its badbit.
    int sync() override { return Write(pending_.size()) ? 0 : -1; }

private:
    // Up to the last character begun, which may still lack its continuation bytes.
    void WriteWhole()
    {
        // With 41 D0 pending, end steps from 2 to 1 and D0 waits for its second byte. A complete
        // 41 D0 96 also stops at 1: a multibyte character at the end is held back either way, and
        // goes out with a later write.
        size_t end = pending_.size();
        while (end > 0 && (static_cast<unsigned char>(pending_[end - 1]) & 0xC0) == 0x80)
            --end;
        if (end > 0 && static_cast<unsigned char>(pending_[end - 1]) >= 0xC0)
            --end;
        Write(end);
    }

    bool Write(size_t bytes)
    {
        if (bytes == 0)
            return true;
        const std::wstring wide =
            QString::fromUtf8(pending_.data(), static_cast<qsizetype>(bytes)).toStdWString();
        // Taken out before the console call, so text whose write fails is dropped, not sent again.
        pending_.erase(0, bytes);
        DWORD written = 0;
        return WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }

    HANDLE console_;
    std::string pending_;
};

}  // namespace

TTerminalStream::TTerminalStream(FILE* file, std::ostream& standard) : standard_(standard)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return;
    console_ = std::make_unique<TConsoleBuffer>(handle);
    stream_ = std::make_unique<std::ostream>(console_.get());
}

TTerminalStream::~TTerminalStream()
{
    if (stream_)
        stream_->flush();
}

#else

TTerminalStream::TTerminalStream(FILE*, std::ostream& standard) : standard_(standard) {}

TTerminalStream::~TTerminalStream() = default;

#endif
