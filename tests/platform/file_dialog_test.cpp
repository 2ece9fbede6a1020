#include <gtest/gtest.h>

#include "platform/file_dialog.h"
#include "tests/support/program_state_fixture.h"

using Platform::FileDialogRecorder;

namespace {

class FileDialogTest : public TestSupport::ProgramStateTest {
protected:
    void TearDown() override {
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }
};

TEST_F(FileDialogTest, RecordsRequestsAndAnswersFromScript) {
    FileDialogRecorder::QueueAnswer("/tmp/x.TRC");
    Platform::FileDialogRequest r{"Trace Debug", "TRC files|*.TRC|All files (*.*)|*.*", 1, "QV.TRC", false};
    EXPECT_EQ(Platform::ShowFileDialog(r), "/tmp/x.TRC");
    EXPECT_EQ(Platform::ShowFileDialog(r), "") << "nothing queued: cancelled";
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 2u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Trace Debug");
    EXPECT_FALSE(Platform::ShowFontDialog(QFont()).has_value());
}

TEST(FileDialogFilters, PairsBecomeNameFilters) {
    EXPECT_EQ(Platform::NameFiltersFrom("TRC files|*.TRC|All files (*.*)|*.*"),
              QStringList({"TRC files (*.TRC)", "All files (*.*)"}));
    EXPECT_EQ(Platform::NameFiltersFrom("Logs|*.log;*.txt"), QStringList({"Logs (*.log *.txt)"}));
}

}  // namespace
