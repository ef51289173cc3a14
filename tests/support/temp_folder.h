// A fresh folder under the system's temporary folder for one test, removed
// with its contents when the object goes. Made the current folder on request,
// in which case the folder that was current before is restored first.
// Plain C++ (no Qt, no GoogleTest), so every test program can use it.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
public:
    enum class Current { Keep, Enter };

    // `label` goes into the folder's name ("tarvelis-<label>-...") so that a
    // folder left behind by a killed test says whose it was.
    explicit TempFolder(const std::string& label = "test", Current current = Current::Keep);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;  // empty unless the folder was entered
};

}  // namespace testsupport
