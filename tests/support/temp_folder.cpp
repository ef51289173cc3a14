#include "temp_folder.h"

#include <atomic>
#include <random>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Test names of parameterised tests hold a '/'; only plain characters go into the name.
std::string plain(std::string label)
{
    for (char& c : label)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) c = '_';
    return label;
}

}  // namespace

TempFolder::TempFolder(const std::string& label, Current current)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // create_directory says whether the folder is new: a name already taken,
    // by another test program running beside this one, is drawn again.
    do {
        path_ = base / ("tarvelis-" + plain(label) + "-" + std::to_string(random()) + std::to_string(random()) + "-" +
                        std::to_string(counter++));
    } while (!fs::create_directory(path_));
    if (current == Current::Enter) {
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!previous_.empty()) fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

}  // namespace testsupport
