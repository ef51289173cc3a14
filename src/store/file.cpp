#include "store/file.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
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

std::filesystem::path tempPathBeside(const std::filesystem::path& near, unsigned long processId)
{
    const unsigned n = tempCounter.fetch_add(1);
    std::string name = "." + near.filename().string() + "." + std::to_string(processId) + "." +
                       std::to_string(n) + ".tmp";
    return near.parent_path() / name;
}
}  // namespace

void simulateFreeSpace(std::optional<std::uint64_t> bytes)
{
    spaceLeft = bytes.value_or(0);
    spaceSimulated = bytes.has_value();
}

bool File::writeAt(std::uint64_t offset, const void* data, std::size_t size, int& osCode)
{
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
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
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

File File::createBeside(const std::filesystem::path& near, std::filesystem::path& made, int& osCode)
{
    File f;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = tempPathBeside(near, static_cast<unsigned long>(::getpid()));
        const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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

bool File::sync(int& osCode)
{
    if (::fsync(fd_) != 0) {
        osCode = dosCode(errno);
        return false;
    }
    return true;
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
    if (!replacement.sync(osCode))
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

namespace {
int dosCode(DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return NOT_FOUND;
    case ERROR_LOCK_VIOLATION:
        return SHARING_VIOLATION;
    default:
        return static_cast<int>(err);
    }
}

HANDLE openHandle(const std::filesystem::path& path, DWORD access, DWORD share, DWORD disposition,
                  int& osCode)
{
    // FILE_SHARE_DELETE only lets a pack put its result in the file's place.
    HANDLE h = ::CreateFileW(path.c_str(), access, share | FILE_SHARE_DELETE, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        osCode = dosCode(::GetLastError());
        return nullptr;
    }
    return h;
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
    return f;
}

File File::create(const std::filesystem::path& path, int& osCode)
{
    File f;
    f.handle_ = openHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS, osCode);
    return f;
}

File File::createBeside(const std::filesystem::path& near, std::filesystem::path& made, int& osCode)
{
    File f;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = tempPathBeside(near, static_cast<unsigned long>(::GetCurrentProcessId()));
        f.handle_ = openHandle(made, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, osCode);
        if (f.handle_ || osCode != ERROR_FILE_EXISTS)
            return f;
    }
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
    LARGE_INTEGER n{};
    if (!::GetFileSizeEx(static_cast<HANDLE>(handle_), &n)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    bytes = static_cast<std::uint64_t>(n.QuadPart);
    return true;
}

bool File::cut(std::uint64_t bytes, int& osCode)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes);
    if (!::SetFileInformationByHandle(static_cast<HANDLE>(handle_), FileEndOfFileInfo, &end,
                                      sizeof end)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    return true;
}

bool File::sync(int& osCode)
{
    if (!::FlushFileBuffers(static_cast<HANDLE>(handle_))) {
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

bool File::replaceWith(File&& replacement, const std::filesystem::path& replacementPath,
                       const std::filesystem::path& path, int& osCode)
{
    if (!replacement.sync(osCode))
        return false;
    // Both handles allow deletion and nothing else, so the move succeeds while
    // every other opener is still refused.
    if (!::MoveFileExW(replacementPath.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        osCode = dosCode(::GetLastError());
        return false;
    }
    *this = std::move(replacement);
    return true;
}

#endif

}  // namespace store::fs
