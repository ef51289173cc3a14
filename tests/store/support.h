// Test helpers: a temporary working folder, file reading and writing, and a
// failure handler that records and answers as told.
#pragma once

#include "dbf_bytes.h"
#include "store/runtime_types.h"
#include "store/workspace.h"
#include "file_bytes.h"
#include "recording_folder_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace storetest {

using testsupport::readFile;
using testsupport::writeFile;

// The record bytes (flag included) of record `recno` of a table file.
std::string recordBytes(const std::string& file, long recno);
long storedCount(const std::string& file);

// Whether a test can read a table file while one of its own work areas holds
// it: locks are advisory on Linux; on Windows the share mode 0 of an exclusive
// open refuses every other open, the test's own included. What a held table
// shows its readers is checked where they exist.
#ifdef _WIN32
inline constexpr bool kHeldFileReadable = false;
#else
inline constexpr bool kHeldFileReadable = true;
#endif

// Waits (up to ten seconds) until no other process holds `path`; true when free.
bool waitUntilFree(const std::filesystem::path& path);

// A fresh current folder for each test, removed afterwards, and a recording
// handler that answers Default unless `answer` says otherwise.
class StoreTest : public testsupport::RecordingFolderTest {
protected:
    StoreTest() : RecordingFolderTest("store", store::Moment{store::Date{2026, 3, 9}, store::TimeOfDay{10, 0, 0}}) {}

    // Writes `name` (".dbf" added) in the current folder.
    void table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows,
               DbfOptions options = {});
};

// Failure record checks in one line.
void expectFailure(const store::Error& e, int genCode, const char* subsystem, int subCode,
                   const char* description, bool canRetry, bool canDefault);

}  // namespace storetest
