// The build machine's tools (poppler's pdftotext, Debian's python3, LibreOffice)
// that tests read their results with. On Linux they are found on the path; a
// test program built for Windows and run under Wine starts the same Linux
// programs through drive Z: (Wine runs them natively) and hands them its
// files by their Linux names. On a real Windows machine they are not there,
// and the tests that need them say so and skip.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace hosttools {

// True in a Windows program that runs under Wine.
bool underWine();

// The program to start for the build machine's `name` (e.g. "pdftotext"):
// Debian's in /usr/bin before any other on the path; empty when there is none.
QString program(const QString& name);

// A file's name as the build machine's tools take it.
QString path(const std::filesystem::path& file);

// What a tool did: whether it ended within its time, its exit code and what it wrote.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QByteArray out, err;
    bool succeeded() const { return finished && exitCode == 0; }
};

// Runs the tool in `workingFolder` (the current one when empty) and waits for it.
Outcome execute(const QString& name, const QStringList& arguments, const std::filesystem::path& workingFolder = {},
                int timeoutMs = 60000);

// The tool's output; empty when it could not run or did not end in time.
QByteArray run(const QString& name, const QStringList& arguments, int timeoutMs = 60000);

}  // namespace hosttools
