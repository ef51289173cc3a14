// Two copies of the program on one working folder: the real program runs as
// the first copy, and the second one, started here in the test, is turned away
// with a message before it opens anything. A killed first copy leaves no lock.
#include "principal_test_support.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include "shell/single_copy.h"

namespace principal_test {
namespace {

class SingleCopy : public PrincipalFixture {
protected:
    void TearDown() override
    {
        if (first_.state() != QProcess::NotRunning) {
            first_.kill();
            first_.waitForFinished();
        }
        PrincipalFixture::TearDown();
    }

    // Starts the program on the fixture's folder and waits until it holds it.
    void startFirstCopy()
    {
        first_.setWorkingDirectory(QString::fromStdString(folder.string()));
        first_.start(QStringLiteral(TARVELIS_PROGRAM), {});
        ASSERT_TRUE(first_.waitForStarted());
        const fs::path lock = folder / "Tarvelis.lck";
        for (int i = 0; i < 400 && !(fs::exists(lock) && fs::file_size(lock) > 0); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(fs::exists(lock)) << "the first copy did not take the folder";
        ASSERT_EQ(first_.state(), QProcess::Running) << first_.readAllStandardError().toStdString();
    }

    QProcess first_;
};

TEST_F(SingleCopy, SecondCopyIsTurnedAwayWithAMessage)
{
    startFirstCopy();
    EXPECT_EQ(shell::holdWorkingFolder(), nullptr);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgStop");
    EXPECT_EQ(prompter->shown()[0].text, "Registrul este deja deschis in alta copie a programului.");
    EXPECT_EQ(prompter->shown()[0].title, "Atentie !");
    EXPECT_EQ(first_.state(), QProcess::Running);

    // Another working folder is free.
    fs::create_directory("other");
    fs::current_path("other");
    EXPECT_NE(shell::holdWorkingFolder(), nullptr);
    EXPECT_EQ(prompter->shown().size(), 1u);
}

TEST_F(SingleCopy, AKilledCopyLeavesNoLockThatStopsTheNext)
{
    startFirstCopy();
    first_.kill();
    ASSERT_TRUE(first_.waitForFinished());
    ASSERT_TRUE(fs::exists(folder / "Tarvelis.lck"));  // left behind by the killed copy

    const auto held = shell::holdWorkingFolder();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->state(), toolkit::FolderLock::State::Held);
    EXPECT_TRUE(prompter->shown().empty());
}

// Windows hands process numbers out again, and Wine gives the same ones in the
// same order at every start: the next copy may be the very process number
// that a killed copy wrote into its lock. A lock naming this process is stale
// unless this process took it.
TEST_F(SingleCopy, ALockLeftUnderThisVeryProcessNumberIsTakenOver)
{
    const QString lockPath = QString::fromStdString((folder / "Tarvelis.lck").string());
    QByteArray leftBehind;
    {
        QLockFile lock(lockPath);
        ASSERT_TRUE(lock.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        leftBehind = file.readAll();
    }
    {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(leftBehind);
    }

    const auto held = shell::holdWorkingFolder();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->state(), toolkit::FolderLock::State::Held);
    EXPECT_TRUE(prompter->shown().empty());

    // A lock this process holds still keeps a second hold out.
    EXPECT_EQ(toolkit::FolderLock(folder).state(), toolkit::FolderLock::State::HeldElsewhere);
    EXPECT_EQ(toolkit::FolderLock(folder).state(), toolkit::FolderLock::State::HeldElsewhere);
}

}  // namespace
}  // namespace principal_test
