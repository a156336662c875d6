#pragma once
// Runs srec_cat, the independent reader and writer of load files, on files in a scratch
// folder of the test's own.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace srec {

using Bytes = std::vector<uint8_t>;

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvane-formats-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void Write(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline Bytes Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string Text(const std::string& path)
{
    const Bytes data = Read(path);
    return std::string(data.begin(), data.end());
}

// srec_cat with these arguments; its status, and what it said on stderr in *said.
inline int Run(const std::string& arguments, const std::string& errors, std::string* said = nullptr)
{
    const int status = std::system((std::string(SREC_CAT) + " " + arguments + " 2>'" + errors + "'").c_str());
    if (said)
        *said = Text(errors);
    return status;
}

// A dump whose byte i is (i * 7 + seed) & 0xFF: no two neighbours alike.
inline Bytes Sample(size_t size, int seed = 0)
{
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return data;
}

}  // namespace srec
