// Points the system's temporary folder at a test's own folder for the life of
// the object, and puts back what was there: TMPDIR on Linux, TMP on Windows
// (where GetTempPath reads it first).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const std::filesystem::path& folder);
    ~TemporaryFolderVariable();
    TemporaryFolderVariable(const TemporaryFolderVariable&) = delete;
    TemporaryFolderVariable& operator=(const TemporaryFolderVariable&) = delete;

private:
    std::optional<std::string> previous_;
};
