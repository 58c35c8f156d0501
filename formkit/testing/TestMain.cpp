/*
 * Prepares a process for window tests and runs its GoogleTest suite. The platform, the home
 * folders and the message filter are set before the QApplication exists, so that they already
 * apply while it starts. The temporary home is a local made before the application, so it is
 * removed after the application is gone.
 */
#include "formkit/testing/TestMain.h"

#include "formkit/Program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>

#include <gtest/gtest.h>

namespace formkit::testing {

namespace {

QtMessageHandler g_qtMessages = nullptr;

// The offscreen platform warns about every window it cannot raise; nothing is wrong then.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    // The handler that was installed before gets the rest.
    g_qtMessages(type, context, text);
}

} // namespace

bool UseOwnHome(const QTemporaryDir& home) {
    if (!home.isValid()) {
        return false;
    }
    const QDir root(home.path());
    // The environment takes bytes, so paths are put in the file system's encoding.
    const QByteArray path = QFile::encodeName(root.path());
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(root.filePath(QStringLiteral(".local/state"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral(".cache"))));
    QStandardPaths::setTestModeEnabled(true);
    return true;
}

int runTests(int argc, char** argv, const char* programName) {
    // gtest_discover_tests lists the tests without the test's environment.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Reached when all three variables are unset or empty; a platform the caller chose stays.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir home;
    if (!UseOwnHome(home)) {
        std::fprintf(stderr, "runTests: no temporary folder for the tests' home: %s\n",
                     qPrintable(home.errorString()));
        return 1;
    }
    // The old handler is kept for dropPlatformNoise to pass messages on to.
    g_qtMessages = qInstallMessageHandler(dropPlatformNoise);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    InitProgram(programName);
    return RUN_ALL_TESTS();
}

} // namespace formkit::testing
