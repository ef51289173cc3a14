#include "toolkit/folder_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QString>

#include "runtime/abrupt_end.h"

namespace toolkit {

struct FolderLock::Held {
    explicit Held(const QString& path) : file(path) {}
    QLockFile file;

    // The lock file at `path` when it could be taken; else null and `error`.
    static std::unique_ptr<Held> take(const QString& path, QLockFile::LockError& error)
    {
        auto held = std::make_unique<Held>(path);
        if (held->file.tryLock(0)) {
            error = QLockFile::NoError;
            return held;
        }
        error = held->file.error();
        return nullptr;
    }
};

namespace {

QString qtPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromStdString(path.string());
#endif
}

}  // namespace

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
