// The one main() of every test executable: a QApplication (offscreen under ctest) so
// widget, timer and socket tests have an event loop, and message boxes recorded.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/msg_box.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TOVO_TESTING", "1");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tovo Logger");
    Platform::MsgBoxRecorder::SetRecording(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
