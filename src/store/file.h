// The store's file layer: the only place that calls the operating system's file
// functions. Errors come back as the system's error numbers in their DOS form
// (2 not found, 3 path not found, 5 access denied, 32 sharing violation,
// 33 lock violation); on Windows they are the system's own numbers unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace store::fs {

inline constexpr int NOT_FOUND = 2;
inline constexpr int ACCESS_DENIED = 5;
inline constexpr int SHARING_VIOLATION = 32;
inline constexpr int DISK_FULL = 112;

enum class Access { Read, ReadWrite };
// Exclusive: nobody else may open the file while it is open, this program included.
// Shared: others may open it shared too, nobody exclusively.
enum class Share { Exclusive, Shared };

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing regular file and takes its lock at once. On Windows it
    // first finishes or drops a replacement that a journal beside the file
    // shows was cut short (see replaceWith).
    static File open(const std::filesystem::path& path, Access access, Share share, int& osCode);
    // Opens or creates `path` for writing, exclusively, and empties it.
    static File create(const std::filesystem::path& path, int& osCode);
    // Creates a new, exclusively held file in the folder of `near`, named
    // ".<near's name>.<this process>.<n><suffix>", with the permissions the
    // user's umask gives a new file; `made` gets its path.
    static File createBeside(const std::filesystem::path& near, std::filesystem::path& made,
                             int& osCode, const std::string& suffix = ".tmp");
    // Opens a file made by createBeside and closed since, exclusively, ready to
    // be put in a table's place by replaceWith.
    static File openPrepared(const std::filesystem::path& path, int& osCode);

    bool isOpen() const;
    void close();

    // Bytes read (fewer at the end of the file), or -1 with osCode set.
    long long readAt(std::uint64_t offset, void* data, std::size_t size, int& osCode);
    // True when every byte was written. On a full disk the bytes that fit are
    // written and the result is false with DISK_FULL.
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size, int& osCode);
    bool size(std::uint64_t& bytes, int& osCode) const;
    bool truncate(std::uint64_t bytes, int& osCode);
    bool sync(int& osCode);

    // A lock on one byte far past any data, used as the append lock of a shared
    // table; it does not keep anyone from reading or writing records.
    bool tryLockAppend();
    void unlockAppend();

    // Puts `replacement` (a file from createBeside, at `replacementPath`) in the
    // place of this file at `path`, in one step, and carries on with it: the file's
    // lock is held throughout, so no other opener gets in between. Linux renames
    // the replacement over the file; Windows, which cannot rename over a file held
    // with share mode 0, copies it over the held file behind a journal whose
    // rename is the one step (the design is written down in file.cpp).
    bool replaceWith(File&& replacement, const std::filesystem::path& replacementPath,
                     const std::filesystem::path& path, int& osCode);

private:
    bool writeAll(std::uint64_t offset, const void* data, std::size_t size, int& osCode);
    bool flushToDisk(int& osCode);
    bool cut(std::uint64_t bytes, int& osCode);

#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool appendLocked_ = false;
};

// True while the process with this id runs.
bool processRunning(unsigned long processId);
unsigned long currentProcessId();

// Removes the temporary files that interrupted rewrites left in `folder`
// (".<file>.<process>.<n>.tmp", made by File::createBeside) whose process has
// ended; with `fileName` given, only those of that file. Returns how many went.
int removeLeftovers(const std::filesystem::path& folder, const std::string& fileName = {});

// The files of `folder` made by File::createBeside with `suffix` whose process
// has ended; with `fileName` given, only those made beside that file.
std::vector<std::filesystem::path> leftovers(const std::filesystem::path& folder, const std::string& suffix,
                                             const std::string& fileName = {});

// Puts the closed file `from` in the place of `to` (a file not held open) in
// one step, replacing what was there with the permissions it had, and makes
// the folder's new entry durable before it returns.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, int& osCode);

// Removes a file by its name; true when it is gone (or was never there).
bool removeFile(const std::filesystem::path& path, int& osCode);
// Commits the entries of `folder` (a file made or renamed in it) to the disk.
// Windows keeps them with the file's own flush; there it does nothing.
bool syncFolder(const std::filesystem::path& folder, int& osCode);

// The steps of the file layer that change what lies on the disk.
enum class Step { Write, Cut, Sync, Rename, Remove };
// For tests that stop a process, or fail a step, at an exact point: every
// write, cut, sync, rename and removal first asks `watcher`; false fails that
// step as a full disk does (DISK_FULL), with nothing done. Empty: none.
void watchSteps(std::function<bool(Step)> watcher);

// A disk with this many bytes free from now on, for tests of a full disk:
// writes that need more new space than is left write what fits and fail
// with DISK_FULL; writes over existing bytes need none, and cutting a file
// gives its space back. nullopt: the real disk alone decides.
void simulateFreeSpace(std::optional<std::uint64_t> bytes);

}  // namespace store::fs
