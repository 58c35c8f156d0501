#include "formkit/testing/TestMain.h"

#include "formkit/Program.h"

#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace formkit::testing {

namespace {

QtMessageHandler g_qtMessages = nullptr;

// The offscreen platform warns about every window it cannot raise; nothing is wrong then.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    g_qtMessages(type, context, text);
}

} // namespace

int runTests(int argc, char** argv, const char* programName) {
    // gtest_discover_tests lists the tests without the test's environment.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    g_qtMessages = qInstallMessageHandler(dropPlatformNoise);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    InitProgram(programName);
    return RUN_ALL_TESTS();
}

} // namespace formkit::testing
