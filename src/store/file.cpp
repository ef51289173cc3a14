#include "store/file.h"
#include "store/little_endian.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace store::fs {

namespace {
// Far past any table's data, so it never overlaps a record.
constexpr std::uint64_t APPEND_LOCK_OFFSET = 0x7FFFFFFEull;

std::atomic<unsigned> tempCounter{0};

// The simulated free space of a test of a full disk; unset: none simulated.
std::atomic<bool> spaceSimulated{false};
std::uint64_t spaceLeft = 0;

std::function<bool(Step)> stepWatcher;

// Whether the step may go ahead; a watcher's refusal reads as a full disk.
bool mayTake(Step step, int& osCode)
{
    if (!stepWatcher || stepWatcher(step))
        return true;
    osCode = DISK_FULL;
    return false;
}

std::filesystem::path tempPathBeside(const std::filesystem::path& beside, unsigned long processId,
                                     const std::string& suffix)
{
    const unsigned n = tempCounter.fetch_add(1);
    std::filesystem::path name = ".";
    name += beside.filename();
    name += "." + std::to_string(processId) + "." + std::to_string(n) + suffix;
    return beside.parent_path() / name;
}
}  // namespace

void watchSteps(std::function<bool(Step)> watcher)
{
    stepWatcher = std::move(watcher);
}

bool removeFile(const std::filesystem::path& path, int& osCode)
{
    if (!mayTake(Step::Remove, osCode))
        return false;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (!error)
        return true;
#ifdef _WIN32
    osCode = error.value();
#else
    osCode = ACCESS_DENIED;
#endif
    return false;
}

bool File::sync(int& osCode)
{
    return mayTake(Step::Sync, osCode) && flushToDisk(osCode);
}

void simulateFreeSpace(std::optional<std::uint64_t> bytes)
{
    spaceLeft = bytes.value_or(0);
    spaceSimulated = bytes.has_value();
}

bool File::writeAt(std::uint64_t offset, const void* data, std::size_t size, int& osCode)
{
    if (!mayTake(Step::Write, osCode))
        return false;
    if (!spaceSimulated)
        return writeAll(offset, data, size, osCode);
    std::uint64_t length = 0;
    if (!this->size(length, osCode))
        return false;
    const std::uint64_t end = offset + size;
    const std::uint64_t needed = end > length ? end - std::max(offset, length) : 0;
    std::size_t fits = size;
    if (needed > spaceLeft)
        fits = static_cast<std::size_t>(std::max(offset, length) + spaceLeft - offset);
    if (fits > 0 && !writeAll(offset, data, fits, osCode))
        return false;
    spaceLeft -= std::min(needed, spaceLeft);
    if (fits < size) {
        osCode = DISK_FULL;
        return false;
    }
    return true;
}

bool File::truncate(std::uint64_t bytes, int& osCode)
{
    if (!mayTake(Step::Cut, osCode))
        return false;
    std::uint64_t length = 0;
    if (spaceSimulated && !size(length, osCode))
        return false;
    if (!cut(bytes, osCode))
        return false;
    if (spaceSimulated && bytes < length)
        spaceLeft += length - bytes;
    return true;
}

#ifndef _WIN32

namespace {
int dosCode(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ACCESS_DENIED;
    case EWOULDBLOCK:
        return SHARING_VIOLATION;
    case EMFILE:
    case ENFILE:
        return 4;  // too many open files
    case ENOSPC:
    case EFBIG:
        return DISK_FULL;
    default:
        return err;
    }
}

// After a lock is taken the path may already name another file (a pack put a
// new one in its place); the lock then guards nothing.
bool stillAtPath(int fd, const std::filesystem::path& path)
{
    struct stat held{}, named{};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

int openLocked(const std::filesystem::path& path, int flags, int lockKind, int& osCode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Without waiting: a named pipe or a device opens at once and is then refused.
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0) {
            osCode = dosCode(errno);
            return -1;
        }
        struct stat st{};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            osCode = ACCESS_DENIED;
            return -1;
        }
        if (::flock(fd, lockKind | LOCK_NB) != 0) {
            osCode = errno == EWOULDBLOCK ? SHARING_VIOLATION : dosCode(errno);
            ::close(fd);
            return -1;
        }
        if (stillAtPath(fd, path))
            return fd;
        ::close(fd);
    }
    osCode = SHARING_VIOLATION;
    return -1;
}
}  // namespace

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), appendLocked_(std::exchange(other.appendLocked_, false))
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        appendLocked_ = std::exchange(other.appendLocked_, false);
    }
    return *this;
}

File File::open(const std::filesystem::path& path, Access access, Share share, int& osCode)
{
    File f;
    const int flags = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
    f.fd_ = openLocked(path, flags, share == Share::Exclusive ? LOCK_EX : LOCK_SH, osCode);
    return f;
}

File File::create(const std::filesystem::path& path, int& osCode)
{
    File f;
    f.fd_ = openLocked(path, O_WRONLY | O_CREAT, LOCK_EX, osCode);
    if (f.fd_ >= 0 && ::ftruncate(f.fd_, 0) != 0) {
        osCode = dosCode(errno);
        f.close();
    }
    return f;
}

File File::createBeside(const std::filesystem::path& near, std::filesystem::path& made, int& osCode,
                        const std::string& suffix)
{
    File f;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = tempPathBeside(near, static_cast<unsigned long>(::getpid()), suffix);
        // The user's umask decides, as for every file the user makes; a file
        // that replaces another takes that one's permissions when it goes in place.
        const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            osCode = dosCode(errno);
            return f;
        }
        ::flock(fd, LOCK_EX | LOCK_NB);  // new and unnamed to others: cannot be held
        f.fd_ = fd;
        return f;
    }
    osCode = 80;  // file exists
    return f;
}

File File::openPrepared(const std::filesystem::path& path, int& osCode)
{
    return open(path, Access::ReadWrite, Share::Exclusive, osCode);
}

bool File::isOpen() const { return fd_ >= 0; }

void File::close()
{
    if (fd_ >= 0) {
        ::close(fd_);  // releases the locks
        fd_ = -1;
    }
    appendLocked_ = false;
}

long long File::readAt(std::uint64_t offset, void* data, std::size_t size, int& osCode)
{
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            osCode = dosCode(errno);
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

bool File::writeAll(std::uint64_t offset, const void* data, std::size_t size, int& osCode)
{
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            osCode = dosCode(errno);
            return false;
        }
        if (n == 0) {
            osCode = 29;  // write fault
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool File::size(std::uint64_t& bytes, int& osCode) const
{
    struct stat st{};
    if (::fstat(fd_, &st) != 0) {
        osCode = dosCode(errno);
        return false;
    }
    bytes = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool File::cut(std::uint64_t bytes, int& osCode)
{
    if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) {
        osCode = dosCode(errno);
        return false;
    }
    return true;
}

bool File::flushToDisk(int& osCode)
{
    if (::fsync(fd_) != 0) {
        osCode = dosCode(errno);
        return false;
    }
    return true;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, int& osCode)
{
    if (!mayTake(Step::Rename, osCode))
        return false;
    // The new file takes the permissions of the one it replaces.
    struct stat st{};
    if (::stat(to.c_str(), &st) == 0)
        ::chmod(from.c_str(), st.st_mode & 07777);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        osCode = dosCode(errno);
        return false;
    }
    return syncFolder(to.parent_path(), osCode);
}

bool syncFolder(const std::filesystem::path& folder, int& osCode)
{
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    const int dirFd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        osCode = dosCode(errno);
        return false;
    }
    const bool synced = ::fsync(dirFd) == 0;
    if (!synced)
        osCode = dosCode(errno);
    ::close(dirFd);
    return synced;
}

bool File::tryLockAppend()
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(APPEND_LOCK_OFFSET);
    lock.l_len = 1;
    // Open-file-description locks: two opens in this process exclude each other too.
    if (::fcntl(fd_, F_OFD_SETLK, &lock) != 0)
        return false;
    appendLocked_ = true;
    return true;
}

void File::unlockAppend()
{
    if (!appendLocked_)
        return;
    struct flock lock{};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(APPEND_LOCK_OFFSET);
    lock.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &lock);
    appendLocked_ = false;
}

bool File::replaceWith(File&& replacement, const std::filesystem::path& replacementPath,
                       const std::filesystem::path& path, int& osCode)
{
    struct stat st{};
    if (::fstat(fd_, &st) == 0)
        ::fchmod(replacement.fd_, st.st_mode & 07777);
    if (!replacement.sync(osCode) || !mayTake(Step::Rename, osCode))
        return false;
    // The replacement is locked already, so the name never points at an unlocked file.
    if (::rename(replacementPath.c_str(), path.c_str()) != 0) {
        osCode = dosCode(errno);
        return false;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    *this = std::move(replacement);
    return true;
}

#else  // _WIN32

// Replacing a table on Windows
//
// A pack or an empty writes the new table into a file beside the old one
// (createBeside) and then puts it in the table's place with replaceWith. The
// table is held with share mode 0 for as long as it is open, so no other
// opener, this program included, ever gets a handle to it: every other open is
// refused with the sharing violation (32), and nobody may rename or delete it.
// Windows cannot rename another file over a file held that way: the rename has
// to open the target for deletion, which the share mode refuses (a rename by
// handle with POSIX semantics, Windows 10 1607 and later on NTFS, needs delete
// sharing on every handle of the target; Wine 8 does not offer it at all).
// So the new table is copied into the held file in place, behind a journal:
//
//   1. The replacement's bytes get a trailer (a mark, their length and a
//      checksum) and are flushed to disk.
//   2. The replacement is renamed, by its own handle, to ".<table name>.journal"
//      beside the table and flushed again. From here on the journal is the
//      table: this rename is the one step that commits the pack or the empty.
//   3. The journal's bytes are copied over the table through the held handle,
//      the table is cut at their length and flushed.
//   4. The journal is deleted by its handle.
//
// Every open of a table first looks for its journal. A process that ends
// between 2 and 4 leaves one; as long as it was alive it held the table, so a
// journal seen by a later opener always belongs to an ended replacement. A
// whole journal (mark, length and checksum agree) is copied over the table
// again (step 3 is repeated from the start) and deleted; one that is not whole
// cannot have come past step 2, so the table was never touched, and it is
// deleted. An ending before step 2 leaves only the file beside the table,
// which is not the table and is not looked at again. The table is therefore
// always either as it was before the pack or as it is after it.
//
// Relies on: CreateFileW share modes, SetFileInformationByHandle with
// FileRenameInfo, FileDispositionInfo and FileEndOfFileInfo, and
// FlushFileBuffers (all Windows Vista and later, Wine included).

namespace {
// The system's own error number: 2 file not found, 3 path not found, 5 access
// denied, 32 sharing violation, 33 lock violation, 112 disk full, ...
int dosCode(DWORD err) { return static_cast<int>(err); }

HANDLE openHandle(const std::filesystem::path& path, DWORD access, DWORD share, DWORD disposition,
                  int& osCode)
{
    HANDLE h = ::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        osCode = dosCode(::GetLastError());
        return nullptr;
    }
    return h;
}

constexpr char JOURNAL_MARK[16] = {'T', 'a', 'r', 'v', 'e', 'l', 'i', 's', ' ',
                                   'j', 'o', 'u', 'r', 'n', 'a', 'l'};
constexpr std::size_t TRAILER_SIZE = sizeof JOURNAL_MARK + 16;
// Tables are small: a replacement is copied over the table in one write, so
// that a reader of another program that goes by the header's count sees the
// old table or the new one even before the next open settles the journal.
constexpr DWORD COPY_BLOCK = 64u << 20;

std::filesystem::path journalPath(const std::filesystem::path& table)
{
    std::filesystem::path name = ".";
    name += table.filename();
    name += ".journal";
    return table.parent_path() / name;
}

bool readBlock(HANDLE h, std::uint64_t offset, char* out, DWORD size, int& osCode)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(h, out, size, &got, &at)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    if (got != size) {
        osCode = 38;  // reached the end of the file
        return false;
    }
    return true;
}

bool writeBlock(HANDLE h, std::uint64_t offset, const char* in, DWORD size, int& osCode)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD put = 0;
    if (!::WriteFile(h, in, size, &put, &at)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    if (put != size) {
        osCode = 29;  // write fault
        return false;
    }
    return true;
}

bool fileSize(HANDLE h, std::uint64_t& bytes, int& osCode)
{
    LARGE_INTEGER n{};
    if (!::GetFileSizeEx(h, &n)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    bytes = static_cast<std::uint64_t>(n.QuadPart);
    return true;
}

bool cutAt(HANDLE h, std::uint64_t bytes, int& osCode)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes);
    if (!::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    return true;
}

bool flush(HANDLE h, int& osCode)
{
    if (!::FlushFileBuffers(h)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    return true;
}

// FNV-1a over the first `length` bytes of the file.
bool checksum(HANDLE h, std::uint64_t length, std::uint64_t& sum, int& osCode)
{
    std::string block;
    sum = 14695981039346656037ull;
    for (std::uint64_t at = 0; at < length;) {
        const auto n = static_cast<DWORD>(std::min<std::uint64_t>(COPY_BLOCK, length - at));
        block.resize(n);
        if (!readBlock(h, at, block.data(), n, osCode))
            return false;
        for (char c : block)
            sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        at += n;
    }
    return true;
}

// Copies the first `length` bytes of `from` over `to`, cuts `to` there and
// flushes it.
bool copyOver(HANDLE from, HANDLE to, std::uint64_t length, int& osCode)
{
    std::string block;
    for (std::uint64_t at = 0; at < length;) {
        const auto n = static_cast<DWORD>(std::min<std::uint64_t>(COPY_BLOCK, length - at));
        block.resize(n);
        if (!readBlock(from, at, block.data(), n, osCode) || !writeBlock(to, at, block.data(), n, osCode))
            return false;
        at += n;
    }
    return cutAt(to, length, osCode) && flush(to, osCode);
}

bool renameByHandle(HANDLE h, const std::filesystem::path& target, int& osCode)
{
    const std::wstring name = target.wstring();
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));
    if (!::SetFileInformationByHandle(h, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    return true;
}

bool deleteByHandle(HANDLE h, int& osCode)
{
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    return true;
}

// The length of the replacement that the journal holds, when it is whole.
bool wholeJournal(HANDLE journal, std::uint64_t& length)
{
    int ignored = 0;
    std::uint64_t size = 0;
    char trailer[TRAILER_SIZE];
    if (!fileSize(journal, size, ignored) || size < TRAILER_SIZE ||
        !readBlock(journal, size - TRAILER_SIZE, trailer, TRAILER_SIZE, ignored) ||
        std::memcmp(trailer, JOURNAL_MARK, sizeof JOURNAL_MARK) != 0)
        return false;
    length = getLittleEndian(trailer + sizeof JOURNAL_MARK, 8);
    std::uint64_t sum = 0;
    return length == size - TRAILER_SIZE && checksum(journal, length, sum, ignored) &&
           sum == getLittleEndian(trailer + sizeof JOURNAL_MARK + 8, 8);
}

// Finishes or drops the replacement that a journal beside the table records.
// `table` is a handle to the table opened for writing with share mode 0.
bool settleJournal(HANDLE table, const std::filesystem::path& journalFile, int& osCode)
{
    HANDLE journal = ::CreateFileW(journalFile.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (journal == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND)
            return true;
        osCode = dosCode(err);
        return false;
    }
    std::uint64_t length = 0;
    const bool done = (!wholeJournal(journal, length) || copyOver(journal, table, length, osCode)) &&
                      deleteByHandle(journal, osCode);
    ::CloseHandle(journal);
    return done;
}
}  // namespace

File::~File() { close(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      appendLocked_(std::exchange(other.appendLocked_, false))
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        appendLocked_ = std::exchange(other.appendLocked_, false);
    }
    return *this;
}

File File::open(const std::filesystem::path& path, Access access, Share share, int& osCode)
{
    File f;
    const DWORD rights = GENERIC_READ | (access == Access::ReadWrite ? GENERIC_WRITE : 0);
    const DWORD mode = share == Share::Exclusive ? 0 : (FILE_SHARE_READ | FILE_SHARE_WRITE);
    f.handle_ = openHandle(path, rights, mode, OPEN_EXISTING, osCode);
    if (!f.handle_)
        return f;
    const std::filesystem::path journal = journalPath(std::filesystem::absolute(path));
    if (::GetFileAttributesW(journal.c_str()) == INVALID_FILE_ATTRIBUTES)
        return f;
    // A replacement that ended half way: finish it or drop it before anything is read.
    if (access == Access::ReadWrite && share == Share::Exclusive) {
        if (!settleJournal(f.handle_, journal, osCode))
            f.close();
        return f;
    }
    f.close();
    HANDLE held = openHandle(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, osCode);
    if (!held)
        return f;
    const bool settled = settleJournal(held, journal, osCode);
    ::CloseHandle(held);
    if (settled)
        f.handle_ = openHandle(path, rights, mode, OPEN_EXISTING, osCode);
    return f;
}

File File::create(const std::filesystem::path& path, int& osCode)
{
    File f;
    f.handle_ = openHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS, osCode);
    return f;
}

File File::createBeside(const std::filesystem::path& beside, std::filesystem::path& made, int& osCode,
                        const std::string& suffix)
{
    File f;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = tempPathBeside(beside, static_cast<unsigned long>(::GetCurrentProcessId()), suffix);
        // DELETE: replaceWith renames it by its handle and deletes it.
        f.handle_ = openHandle(made, GENERIC_READ | GENERIC_WRITE | DELETE, 0, CREATE_NEW, osCode);
        if (f.handle_ || osCode != ERROR_FILE_EXISTS)
            return f;
    }
    return f;
}

File File::openPrepared(const std::filesystem::path& path, int& osCode)
{
    File f;
    // DELETE, as createBeside gives it: replaceWith renames it by its handle.
    f.handle_ = openHandle(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, OPEN_EXISTING, osCode);
    return f;
}

bool File::isOpen() const { return handle_ != nullptr; }

void File::close()
{
    if (handle_) {
        ::CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
    appendLocked_ = false;
}

long long File::readAt(std::uint64_t offset, void* data, std::size_t size, int& osCode)
{
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t pos = offset + done;
        at.Offset = static_cast<DWORD>(pos);
        at.OffsetHigh = static_cast<DWORD>(pos >> 32);
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        if (!::ReadFile(static_cast<HANDLE>(handle_), out + done, want, &got, &at)) {
            const DWORD err = ::GetLastError();
            if (err == ERROR_HANDLE_EOF)
                break;
            osCode = dosCode(err);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<long long>(done);
}

bool File::writeAll(std::uint64_t offset, const void* data, std::size_t size, int& osCode)
{
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t pos = offset + done;
        at.Offset = static_cast<DWORD>(pos);
        at.OffsetHigh = static_cast<DWORD>(pos >> 32);
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        if (!::WriteFile(static_cast<HANDLE>(handle_), in + done, want, &put, &at)) {
            osCode = dosCode(::GetLastError());
            return false;
        }
        if (put == 0) {
            osCode = 29;
            return false;
        }
        done += put;
    }
    return true;
}

bool File::size(std::uint64_t& bytes, int& osCode) const
{
    return fileSize(static_cast<HANDLE>(handle_), bytes, osCode);
}

bool File::cut(std::uint64_t bytes, int& osCode)
{
    return cutAt(static_cast<HANDLE>(handle_), bytes, osCode);
}

bool File::flushToDisk(int& osCode) { return flush(static_cast<HANDLE>(handle_), osCode); }

bool syncFolder(const std::filesystem::path&, int&) { return true; }

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, int& osCode)
{
    if (!mayTake(Step::Rename, osCode))
        return false;
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    return true;
}

bool File::tryLockAppend()
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(APPEND_LOCK_OFFSET);
    at.OffsetHigh = static_cast<DWORD>(APPEND_LOCK_OFFSET >> 32);
    if (!::LockFileEx(static_cast<HANDLE>(handle_),
                      LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return false;
    appendLocked_ = true;
    return true;
}

void File::unlockAppend()
{
    if (!appendLocked_)
        return;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(APPEND_LOCK_OFFSET);
    at.OffsetHigh = static_cast<DWORD>(APPEND_LOCK_OFFSET >> 32);
    ::UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
    appendLocked_ = false;
}

// The journalled copy described at the top of this half; the table keeps its handle.
bool File::replaceWith(File&& replacement, const std::filesystem::path& /*replacementPath*/,
                       const std::filesystem::path& path, int& osCode)
{
    auto* from = static_cast<HANDLE>(replacement.handle_);
    auto* to = static_cast<HANDLE>(handle_);
    std::uint64_t length = 0, sum = 0;
    if (!fileSize(from, length, osCode) || !checksum(from, length, sum, osCode))
        return false;
    char trailer[TRAILER_SIZE];
    std::memcpy(trailer, JOURNAL_MARK, sizeof JOURNAL_MARK);
    putLittleEndian(trailer + sizeof JOURNAL_MARK, length, 8);
    putLittleEndian(trailer + sizeof JOURNAL_MARK + 8, sum, 8);
    if (!writeBlock(from, length, trailer, TRAILER_SIZE, osCode) || !flush(from, osCode) ||
        !mayTake(Step::Rename, osCode) || !renameByHandle(from, journalPath(std::filesystem::absolute(path)), osCode) ||
        !flush(from, osCode))
        return false;
    if (!copyOver(from, to, length, osCode) || !deleteByHandle(from, osCode))
        return false;
    replacement.close();
    return true;
}

#endif

}  // namespace store::fs
