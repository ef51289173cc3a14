// The build machine's tools (poppler's pdftotext, Debian's python3, LibreOffice)
// that tests read their results with. On Linux they are found on the path; a
// test program built for Windows and run under Wine starts the same Linux
// programs through drive Z: (Wine runs them natively) and hands them its
// files by their Linux names. On a real Windows machine they are not there,
// and the tests that need them say so and skip.
#pragma once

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

// Runs the tool and returns its output; empty when it could not run or failed.
QByteArray run(const QString& name, const QStringList& arguments, int timeoutMs = 60000);

}  // namespace hosttools
