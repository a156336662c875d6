// A save onto an existing file that the user may not write is refused with the system's
// reason and leaves the file exactly as it was, though the folder would allow the rename
// that replaces it. Root may write any file, and so may replace it: CTest runs this test
// once as the user running it and once as an ordinary user.

#include <doctest/doctest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Document.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "SideFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Folder {
    std::string path;
    Folder()
    {
        char name[] = "/tmp/tarvane-protected-XXXXXX";
        if (::mkdtemp(name))
            path = name;
    }
    ~Folder()
    {
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    ::unlink((path + "/" + name).c_str());
            }
            ::closedir(dir);
        }
        ::rmdir(path.c_str());
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }
};

void Write(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

Bytes Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the system lets this process open the file for writing: asked by opening it,
// not as the program asks.
bool SystemLetsWrite(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace

TEST_CASE("a save onto a file the user may not write is refused and the file kept")
{
    struct Case {
        const char* name;
        mode_t mode;
        TDumpFormat format;
    };
    const Case cases[] = {
        {"writable: replaced, mode kept", 0644, TDumpFormat::Raw},
        {"read-only for all, raw", 0444, TDumpFormat::Raw},
        {"read-only for all, Intel HEX", 0444, TDumpFormat::IntelHex},
        {"owner may only read", 0400, TDumpFormat::Raw},
        {"no permissions at all, S-record", 0000, TDumpFormat::SRecord},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name)
        {
            Folder folder;
            REQUIRE(!folder.path.empty());
            const std::string target = folder.path + "/original.bin";
            const Bytes original{0x11, 0x22, 0x33, 0x44, 0x55};
            Write(target, original);
            REQUIRE(::chmod(target.c_str(), c.mode) == 0);
            struct stat before {};
            REQUIRE(::stat(target.c_str(), &before) == 0);
            const bool writable = SystemLetsWrite(target);
            INFO("euid " << ::geteuid() << ", the system lets it write: " << writable);
            if (::geteuid() != 0)
                REQUIRE(writable == ((c.mode & 0200) != 0));

            TDumpSlot slot(Bytes{0xAA, 0xBB, 0xCC, 0xDD});
            TSideFile slotFile;
            const TSaveResult result = slotFile.Save(slot, target, c.format, false).Result;

            struct stat after {};
            REQUIRE(::stat(target.c_str(), &after) == 0);
            CHECK((after.st_mode & 07777) == c.mode);
            // Read back with the owner's right to read, which root has anyway.
            ::chmod(target.c_str(), 0600);
            if (writable) {
                CHECK(result.Ok);
                if (c.format == TDumpFormat::Raw)
                    CHECK(Read(target) == Bytes{0xAA, 0xBB, 0xCC, 0xDD});
                CHECK(slotFile.Path() == target);
            } else {
                CHECK_FALSE(result.Ok);
                CHECK(result.Fault.Code() == TFault::System);
                CHECK(result.Fault.Reason() == "Permission denied");
                CHECK(Read(target) == original);
                CHECK(after.st_ino == before.st_ino);
                CHECK(after.st_size == before.st_size);
                CHECK(slotFile.Path().empty());
            }
            // No temporary file is left behind either way.
            CHECK(folder.Names() == std::vector<std::string>{"original.bin"});
        }
    }
}
