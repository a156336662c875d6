// File access on Windows: wide-character paths throughout, so that any file name the
// user can see can be opened and saved, whatever the system's narrow code page.

#include "FileAccess.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <climits>

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size, nullptr, nullptr);
    return utf8;
}

// The system's message for an error code, in the user's language, without the line
// break it ends with.
std::string SystemReason(DWORD error)
{
    wchar_t buffer[1024];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                    buffer, static_cast<DWORD>(sizeof buffer / sizeof buffer[0]), nullptr);
    while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' '))
        --length;
    if (length == 0)
        return "Error " + std::to_string(error);
    return Utf8(std::wstring(buffer, length));
}

// Closes a handle on every way out of a function.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // Closes now, so that an error of the close itself can be reported.
    bool close()
    {
        BOOL ok = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok != 0;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The path of the file an open handle refers to, links resolved.
bool FinalPath(HANDLE file, fs::path& path)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetFinalPathNameByHandleW(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            buffer.resize(length);
            path = fs::path(buffer);
            return true;
        }
        buffer.resize(length);
    }
}

// The attributes a user sets on a file, which its replacement and its copies keep.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

TFileRead ReadFileStart(const fs::path& path, size_t maxBytes)
{
    TFileRead result;
    if (path.empty()) {
        result.Error = SystemReason(ERROR_FILE_NOT_FOUND);
        return result;
    }
    // A folder cannot be opened this way (the system refuses it with its own reason).
    FileHandle file(::CreateFileW(path.native().c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        result.Error = SystemReason(::GetLastError());
        return result;
    }
    // A device (NUL, COM1) or a pipe is not read: it may never end, or wait for ever.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        result.NotRegular = true;
        return result;
    }

    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        result.Size = static_cast<uint64_t>(size.QuadPart);
    // Room for the file as it stands and one byte more, which tells that it grew; a file
    // that keeps growing gets more as it comes.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<uint64_t>(maxBytes, result.Size + 1)));
    size_t got = 0;
    while (got < maxBytes) {
        if (got == buffer.size())
            buffer.resize(std::min(maxBytes, std::max<size_t>(2 * buffer.size(), 4096)));
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(buffer.size() - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(file.get(), buffer.data() + got, chunk, &n, nullptr)) {
            result.Error = SystemReason(::GetLastError());
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    buffer.resize(got);
    result.Bytes = std::move(buffer);
    result.Ok = true;
    return result;
}

TFileWrite WriteFileAtomically(const fs::path& path, const unsigned char* data, size_t size, const fs::path& permissionsOf)
{
    TFileWrite result;
    auto refuse = [&](DWORD error) {
        result.Error = SystemReason(error);
        return result;
    };
    if (path.empty())
        return refuse(ERROR_FILE_NOT_FOUND);

    fs::path target(path);
    DWORD keptAttributes = 0;
    const bool exists = ::GetFileAttributesW(target.native().c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        // A missing file is what a save makes, and a missing folder fails below, where
        // the temporary file is made; any other reason is reported before anything is
        // written.
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return refuse(error);
    } else {
        // Opened for no access and shared in every way, so that it disturbs no one who
        // holds the file open; links are followed, as a save through a link updates the
        // file it names and keeps the link.
        FileHandle existing(::CreateFileW(target.native().c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!existing.valid())
            return refuse(::GetLastError());
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(existing.get(), &info))
            return refuse(::GetLastError());
        // As the system answers a write into a folder.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return refuse(ERROR_ACCESS_DENIED);
        if (::GetFileType(existing.get()) != FILE_TYPE_DISK) {
            result.NotRegular = true;
            return result;
        }
        // The rename would replace a read-only file only where the folder allows it; a
        // save onto it is refused as a write into it would be.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            return refuse(ERROR_ACCESS_DENIED);
        if (::GetFileAttributesW(target.native().c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (!FinalPath(existing.get(), target))
                return refuse(::GetLastError());
        }
        // The rights the file grants the user, not only its attributes.
        FileHandle writable(::CreateFileW(target.native().c_str(), FILE_WRITE_DATA,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!writable.valid())
            return refuse(::GetLastError());
        // The attributes a user sets on a file are kept by its replacement.
        keptAttributes = info.dwFileAttributes & KeptAttributes;
    }

    // A copy takes the attributes its original has.
    if (!exists && !permissionsOf.empty()) {
        const DWORD original = ::GetFileAttributesW(permissionsOf.native().c_str());
        if (original != INVALID_FILE_ATTRIBUTES && !(original & FILE_ATTRIBUTE_DIRECTORY))
            keptAttributes = original & KeptAttributes;
    }

    fs::path temporary;
    HANDLE made = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    for (unsigned attempt = 0; attempt < 100 && made == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPathFor(target, attempt);
        made = ::CreateFileW(temporary.native().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             keptAttributes ? keptAttributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    if (made == INVALID_HANDLE_VALUE)
        return refuse(error);
    FileHandle file(made);

    auto fail = [&](DWORD failure) {
        if (file.valid())
            file.close();
        ::DeleteFileW(temporary.native().c_str());
        result.Error = SystemReason(failure);
        return result;
    };

    if (!WriteAll(file.get(), data, size))
        return fail(::GetLastError());
    if (!::FlushFileBuffers(file.get()))
        return fail(::GetLastError());
    if (!file.close())
        return fail(::GetLastError());
    // A rename within the folder, which the file system makes whole or not at all.
    // ReplaceFileW would keep more of the old file (its security settings), but some of
    // its failures leave the old file under no name at all.
    if (!::MoveFileExW(temporary.native().c_str(), target.native().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(::GetLastError());

    result.Ok = true;
    return result;
}

unsigned long CurrentProcessId()
{
    return ::GetCurrentProcessId();
}

bool ProcessMayRun(unsigned long id)
{
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process)
        // No process has the id; any other refusal (access denied) is of one that runs.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    // A process that has ended stays open to whoever holds a handle to it.
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}
