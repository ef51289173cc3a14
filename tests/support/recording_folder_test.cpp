/*
 * Sets up each test's temporary current folder, fixed clock and recording failure handler, and
 * TearDown undoes them in reverse order.
 */
#include "recording_folder_test.h"

namespace testsupport {

void RecordingFolderTest::SetUp()
{
    temp_.emplace(label_ + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                  TempFolder::Current::Enter);
    folder = temp_->path();
    runtime::Clock::set(now_);
    previousHandler_ = runtime::installFailureHandler([this](const runtime::Error& e) {
        failures.push_back(e);
        // Each failure is recorded before answering; with no answer set, the reply is Default.
        return answer ? answer(e) : runtime::Reply{runtime::Answer::Default};
    });
}

void RecordingFolderTest::TearDown()
{
    ws.DBCLOSEALL();
    runtime::installFailureHandler(previousHandler_);
    runtime::Clock::set(std::nullopt);
    temp_.reset();
}

}  // namespace testsupport
