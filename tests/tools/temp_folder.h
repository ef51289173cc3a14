// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tools_test {

// Owns one newly created folder for the lifetime of the object; the constructor keeps picking
// names until one is created.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("tarvelis-tools-" + std::to_string(random()) + std::to_string(random()));
            // create_directory returns false when the folder already exists, so the loop retries
            // until this call is the one that made it.
            if (std::filesystem::create_directory(path_))
                return;
        }
    }
    ~TempFolder()
    {
        // The error_code overload reports a failed removal instead of throwing, so the destructor
        // never throws.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so the folder is removed exactly once.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Joins a name onto the folder without creating anything.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    // Creates any missing parent folders first; binary mode writes the bytes without newline
    // translation.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readBytes(const std::filesystem::path& file)
{
    // A file that cannot be opened yields an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tools_test
