#include "host_tools.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

QByteArray run(const QString& name, const QStringList& arguments, int timeoutMs)
{
    const QString tool = program(name);
    if (tool.isEmpty()) return {};
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(timeoutMs)) return {};
    return process.readAllStandardOutput();
}

}  // namespace hosttools
