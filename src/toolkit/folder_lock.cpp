#include "toolkit/folder_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QString>
#include <QSysInfo>

#include <set>

#include "runtime/abrupt_end.h"

namespace toolkit {

namespace {

QString qtPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromStdString(path.string());
#endif
}

// The lock files this process holds, so that a lock of its own is told
// from one left by a killed copy that had the same process number.
std::set<QString>& heldHere()
{
    static std::set<QString> paths;
    return paths;
}

// A lock left by a copy that was killed names that copy's process. When a
// later copy is given the same process number (Windows hands numbers out
// again; Wine gives them in the same order at every start), the lock looks
// held by a running program and the folder stays shut. No other copy can be
// this process, so such a lock, when not one of ours, is stale.
void dropOwnStaleLock(QLockFile& file, const QString& path)
{
    qint64 pid = 0;
    QString hostname;
    QString application;
    if (!heldHere().count(path) && file.getLockInfo(&pid, &hostname, &application) &&
        pid == QCoreApplication::applicationPid() &&
        hostname.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)  // Windows writes it in capitals
        file.removeStaleLockFile();
}

}  // namespace

struct FolderLock::Held {
    explicit Held(const QString& path) : path(path), file(path) {}
    ~Held()
    {
        if (taken) heldHere().erase(path);
    }
    QString path;
    QLockFile file;
    bool taken = false;

    // The lock file at `path` when it could be taken; else null and `error`.
    static std::unique_ptr<Held> take(const QString& path, QLockFile::LockError& error)
    {
        auto held = std::make_unique<Held>(path);
        dropOwnStaleLock(held->file, path);
        if (held->file.tryLock(0)) {
            heldHere().insert(path);
            held->taken = true;
            error = QLockFile::NoError;
            return held;
        }
        error = held->file.error();
        return nullptr;
    }
};

FolderLock::FolderLock(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (const auto canonical = std::filesystem::weakly_canonical(absolute, error); !error)
        absolute = canonical;
    QLockFile::LockError lockError = QLockFile::NoError;
    held_ = Held::take(qtPath(absolute / kFolderLockName), lockError);
    if (!held_ && lockError != QLockFile::LockFailedError) {
        const QByteArray name = QCryptographicHash::hash(qtPath(absolute).toUtf8(), QCryptographicHash::Sha1).toHex();
        held_ = Held::take(QDir::temp().filePath(QStringLiteral("Tarvelis-") + QString::fromLatin1(name.left(16)) +
                                              QStringLiteral(".lck")),
                        lockError);
    }
    // Ended at once (the fatal path, an end by the system inside a window's
    // loop), the program still lets go of the folder.
    if (held_) abruptEnd_ = runtime::onAbruptEnd([held = held_.get()] { held->file.unlock(); });
    state_ = held_                                      ? State::Held
             : lockError == QLockFile::LockFailedError ? State::HeldElsewhere
                                                        : State::Unavailable;
}

FolderLock::~FolderLock()
{
    if (abruptEnd_) runtime::dropAbruptEnd(abruptEnd_);
}

}  // namespace toolkit
