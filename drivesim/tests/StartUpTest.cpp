// The program started as a user starts it, where no window can be shown.
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A display number that no X server on this machine serves.
QString UnservedDisplay() {
    // Starts at 99 and moves up past each number whose socket file exists: if X99 and X100 are
    // there, the result is ":101".
    int number = 99;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
        ++number;
    }
    return QStringLiteral(":%1").arg(number);
}

TEST(StartUp, WithoutADisplayThatAnswersTheProgramSaysSoInOneLineAndExitsWith1) {
    struct Case {
        const char* name;
        std::optional<QString> display;
        QString says;
    };
    const QString display = UnservedDisplay();
    const Case cases[] = {
        {"no display", std::nullopt,
         QStringLiteral("drivesim: потрібен графічний сеанс, не задано ні DISPLAY, ні "
                        "WAYLAND_DISPLAY / a graphical session is needed")},
        {"a display that does not answer", display,
         QStringLiteral("drivesim: графічний сеанс DISPLAY=%1 не відповідає / the graphical "
                        "session DISPLAY=%1 does not answer")
             .arg(display)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child starts from a copy of this process's environment, so the variables that could
        // lead Qt to a working session or platform must go. An inherited
        // QT_QPA_PLATFORM=offscreen, for example, would let the program start with no display at
        // all.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            environment.remove(QString::fromLatin1(name));
        }
        // An empty optional leaves DISPLAY unset, which is a different case from a set value that
        // nobody answers.
        if (c.display) {
            environment.insert(QStringLiteral("DISPLAY"), *c.display);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DRIVESIM_EXECUTABLE), {});
        // The limit is 60 seconds. False also covers a program that could not be started, and
        // errorString tells which it was.
        ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();

        const QString errors = QString::fromUtf8(program.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash has to show up here
        // first.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 1);
        // The newline that ends the message would give an empty last part; skipping it makes
        // "text\n" count as one line. The size check must stop the test before lines[0] is read.
        const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << errors.toStdString();
        EXPECT_TRUE(lines[0].startsWith(c.says)) << lines[0].toStdString();
    }
}

} // namespace
