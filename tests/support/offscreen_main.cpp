// The main of every Qt test program: the tests run on Qt's offscreen
// platform (unless the environment names another) inside one toolkit run.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include "toolkit/application.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
#ifdef _WIN32
    // The offscreen platform on Windows reads its fonts from one folder, by
    // default one inside Qt's own that holds none; Wine does not pass QT_
    // variables through. Under Wine: the build machine's Liberation fonts,
    // Arial's and Courier New's metrics; on Windows: the system's fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        const QByteArray liberation("Z:/usr/share/fonts/truetype/liberation");
        qputenv("QT_QPA_FONTDIR", QFileInfo::exists(QString::fromLatin1(liberation))
                                      ? liberation
                                      : qgetenv("WINDIR") + QByteArray("/Fonts"));
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    toolkit::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
