/*
 * Reads values straight out of table-file bytes, waits for a file that another process holds,
 * writes test tables into the current folder and checks a failure record field by field.
 * recordBytes and storedCount take the whole file content as read from disk and read little-endian
 * numbers at fixed offsets of its header. waitUntilFree polls with exclusive opens. expectFailure
 * bundles the checks that every failure record in these tests shares.
 */
#include "support.h"

#include "store/runtime_types.h"
#include "store/file.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace storetest {

namespace {
// Builds the value least significant byte first: the loop runs from the fourth byte down, shifting
// the earlier bytes up, so bytes 01 02 00 00 give 2 << 8 | 1 = 513; the caller must supply at
// least at + 4 bytes.
unsigned long get32(const std::string& s, std::size_t at)
{
    unsigned long v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}
}  // namespace

std::string recordBytes(const std::string& file, long recno)
{
    // Header length is the 16-bit little-endian value at offsets 8-9 and record length the one at
    // 10-11; record numbers count from 1, so with header 97 and record length 20, record 3 starts
    // at 97 + 2 * 20 = 137.
    const unsigned headerLength = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
    const unsigned recordLength = static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8;
    return file.substr(headerLength + static_cast<std::size_t>(recno - 1) * recordLength, recordLength);
}

// The count is the 32-bit value at offset 4 of the header, as the file states it, read by get32.
long storedCount(const std::string& file) { return static_cast<long>(get32(file, 4)); }

bool waitUntilFree(const std::filesystem::path& path)
{
    // Up to 1000 tries 10 ms apart, about ten seconds; an exclusive read open succeeds only when
    // no other handle holds the file.
    for (int i = 0; i < 1000; ++i) {
        int osCode = 0;
        if (store::fs::File::open(path, store::fs::Access::Read, store::fs::Share::Exclusive, osCode).isOpen())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void StoreTest::table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows,
                      DbfOptions options)
{
    // The bytes come from makeDbf with the given columns, rows and options, and ".dbf" is appended
    // to the name.
    writeFile(name + ".dbf", makeDbf(cols, rows, options));
}

void expectFailure(const store::Error& e, int genCode, const char* subsystem, int subCode,
                   const char* description, bool canRetry, bool canDefault)
{
    // Severity is always expected to be 2 and canSubstitute false; the optional fields are
    // compared as engaged values, so an empty subsystem, code or description fails the check.
    EXPECT_EQ(e.genCode, genCode);
    EXPECT_EQ(e.subsystem, std::optional<std::string>(subsystem));
    EXPECT_EQ(e.subCode, std::optional<int>(subCode));
    EXPECT_EQ(e.description, std::optional<std::string>(description));
    EXPECT_EQ(e.severity, 2);
    EXPECT_EQ(e.canRetry, canRetry);
    EXPECT_EQ(e.canDefault, canDefault);
    EXPECT_FALSE(e.canSubstitute);
}

}  // namespace storetest
