#include "support.h"

#include "store/clock.h"
#include "store/file.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace storetest {

namespace {
void put16(std::string& s, std::size_t at, unsigned v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::size_t at, unsigned long v)
{
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

unsigned long get32(const std::string& s, std::size_t at)
{
    unsigned long v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}
}  // namespace

std::string makeDbf(const std::vector<Col>& cols, const std::vector<Row>& rows, DbfOptions options)
{
    int recordLength = 1;
    for (const Col& c : cols)
        recordLength += c.width;
    const int headerLength = 32 + 32 * static_cast<int>(cols.size()) + 1 + options.headerPadding;
    std::string out(static_cast<std::size_t>(headerLength), '\0');
    out[0] = static_cast<char>(options.version);
    out[1] = 99;  // 1999-01-01
    out[2] = 1;
    out[3] = 1;
    put32(out, 4, options.storedCount < 0 ? rows.size() : static_cast<unsigned long>(options.storedCount));
    put16(out, 8, static_cast<unsigned>(headerLength));
    put16(out, 10, static_cast<unsigned>(recordLength));
    out[29] = 0x57;  // a code-page mark that rewrites must keep
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        const Col& c = cols[i];
        for (std::size_t k = 0; k < c.name.size() && k < 10; ++k)
            out[at + k] = c.name[k];
        out[at + 11] = c.type;
        if (c.type == 'C') {
            out[at + 16] = static_cast<char>(c.width & 0xFF);
            out[at + 17] = static_cast<char>(c.width >> 8);
        } else {
            out[at + 16] = static_cast<char>(c.width);
            out[at + 17] = static_cast<char>(c.decimals);
        }
    }
    out[32 + 32 * cols.size()] = 0x0D;
    for (const Row& r : rows) {
        out += r.deleted ? '*' : ' ';
        for (std::size_t i = 0; i < cols.size(); ++i) {
            std::string v = i < r.values.size() ? r.values[i] : std::string{};
            const auto w = static_cast<std::size_t>(cols[i].width);
            if (v.size() > w)
                v.resize(w);
            const std::string pad(w - v.size(), ' ');
            out += cols[i].type == 'N' ? pad + v : v + pad;
        }
    }
    if (options.endOfFileByte)
        out += '\x1A';
    return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string recordBytes(const std::string& file, long recno)
{
    const unsigned headerLength = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
    const unsigned recordLength = static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8;
    return file.substr(headerLength + static_cast<std::size_t>(recno - 1) * recordLength, recordLength);
}

long storedCount(const std::string& file) { return static_cast<long>(get32(file, 4)); }

bool waitUntilFree(const std::filesystem::path& path)
{
    for (int i = 0; i < 1000; ++i) {
        int osCode = 0;
        if (store::fs::File::open(path, store::fs::Access::Read, store::fs::Share::Exclusive, osCode).isOpen())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void StoreTest::SetUp()
{
    static std::atomic<int> counter{0};
    previous_ = std::filesystem::current_path();
    folder = std::filesystem::temp_directory_path() /
             ("tarvelis-store-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    store::Clock::set(store::Moment{store::Date{2026, 3, 9}, store::TimeOfDay{10, 0, 0}});
    previousHandler_ = store::installFailureHandler([this](const store::Error& e) {
        failures.push_back(e);
        return answer ? answer(e) : store::Reply{store::Answer::Default};
    });
}

void StoreTest::TearDown()
{
    ws.DBCLOSEALL();
    store::installFailureHandler(previousHandler_);
    store::Clock::set(std::nullopt);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder);
}

void StoreTest::table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows,
                      DbfOptions options)
{
    writeFile(name + ".dbf", makeDbf(cols, rows, options));
}

void expectFailure(const store::Error& e, int genCode, const char* subsystem, int subCode,
                   const char* description, bool canRetry, bool canDefault)
{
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
