#include "host_tools.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace hosttools {

#ifdef _WIN32

namespace {

// Wine's own exports: present only under Wine.
using WineVersion = const char*(__cdecl*)();
using WineUnixName = char*(__cdecl*)(const wchar_t*);

FARPROC wineExport(const char* module, const char* name)
{
    const HMODULE handle = ::GetModuleHandleA(module);
    return handle ? ::GetProcAddress(handle, name) : nullptr;
}

}  // namespace

bool underWine() { return wineExport("ntdll.dll", "wine_get_version") != nullptr; }

QString program(const QString& name)
{
    if (!underWine()) return QStandardPaths::findExecutable(name);
    const QString debians = QStringLiteral("Z:/usr/bin/") + name;
    return QFileInfo::exists(debians) ? debians : QString();
}

QString path(const std::filesystem::path& file)
{
    const auto unixName = reinterpret_cast<WineUnixName>(wineExport("kernel32.dll", "wine_get_unix_file_name"));
    if (!unixName) return QString::fromStdWString(std::filesystem::absolute(file).wstring());
    char* name = unixName(std::filesystem::absolute(file).wstring().c_str());
    if (!name) return {};
    const QString out = QString::fromUtf8(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return out;
}

#else

bool underWine() { return false; }

QString program(const QString& name)
{
    const QString debians = QStringLiteral("/usr/bin/") + name;
    return QFileInfo::exists(debians) ? debians : QStandardPaths::findExecutable(name);
}

QString path(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

#endif

namespace {

QByteArray contentsOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A word as the shell reads it back unchanged.
QByteArray quoted(const QString& word)
{
    QByteArray out = word.toUtf8();
    out.replace('\'', "'\\''");
    return '\'' + out + '\'';
}

// Wine starts a Linux program with Wine's own standard handles, not the pipes
// QProcess made, and gives no handle to wait on. So the tool runs from a shell script
// that sends its output to files and, once it has ended, writes its exit code
// into a file whose arrival is what this side waits for.
Outcome executeUnderWine(const QString& name, const QStringList& arguments,
                         const std::filesystem::path& workingFolder, int timeoutMs)
{
    Outcome outcome;
    const QString tool = program(name);
    if (tool.isEmpty()) return outcome;
    QTemporaryDir scratch;
    if (!scratch.isValid()) return outcome;
    const auto there = [&](const char* file) { return QString(scratch.path() + '/' + file); };
    const auto unixName = [&](const char* file) { return quoted(path(std::filesystem::path(there(file).toStdWString()))); };

    QByteArray script = "cd " + quoted(path(workingFolder.empty() ? std::filesystem::current_path() : workingFolder));
    script += " || exit 1\n" + quoted(tool.mid(2));  // past the drive letter Z:
    for (const QString& argument : arguments) script += ' ' + quoted(argument);
    script += " >" + unixName("out") + " 2>" + unixName("err") + " </dev/null\n";
    script += "echo $? >" + unixName("code.part") + " && mv " + unixName("code.part") + ' ' + unixName("code") + '\n';
    QFile file(there("run.sh"));
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) return outcome;
    file.close();

    // Wine's start takes a Linux program by its Linux name; CreateProcess would look for sh.exe.
    QProcess shell;
    shell.start(QStringLiteral("start.exe"),
                {QStringLiteral("/unix"), QStringLiteral("/bin/sh"), path(std::filesystem::path(there("run.sh").toStdWString()))});
    if (!shell.waitForStarted()) return outcome;
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(there("code")) && !deadline.hasExpired()) QThread::msleep(20);
    if (!QFileInfo::exists(there("code"))) return outcome;
    outcome.finished = true;
    outcome.exitCode = contentsOf(there("code")).trimmed().toInt();
    outcome.out = contentsOf(there("out"));
    outcome.err = contentsOf(there("err"));
    return outcome;
}

}  // namespace

Outcome execute(const QString& name, const QStringList& arguments, const std::filesystem::path& workingFolder,
                int timeoutMs)
{
    if (underWine()) return executeUnderWine(name, arguments, workingFolder, timeoutMs);
    Outcome outcome;
    const QString tool = program(name);
    if (tool.isEmpty()) return outcome;
    QProcess process;
    if (!workingFolder.empty()) process.setWorkingDirectory(QString::fromStdWString(workingFolder.wstring()));
    process.start(tool, arguments);
    outcome.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

QByteArray run(const QString& name, const QStringList& arguments, int timeoutMs)
{
    Outcome outcome = execute(name, arguments, {}, timeoutMs);
    return outcome.finished ? outcome.out : QByteArray();
}

}  // namespace hosttools
