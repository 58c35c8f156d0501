// Not a test: saves the windows as a person sees them, for a look by eye.
// From the folder with the pictures, build/<dir>/drivesim:
//   SCREENSHOT_DIR=/work/main/screenshots QT_QPA_PLATFORM=offscreen tests/drivesim_screenshots
#include "CarFixture.h"
#include "WindowFixture.h"

#include "model/Avtomobil.h"
#include "model/DriveRecord.h"

#include "formkit/testing/Accessible.h"
#include "formkit/testing/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtGlobal>

namespace drivesim::testing {
namespace {

QString ShotPath(const char* name) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    return QDir(folder).filePath(QString::fromLatin1(name));
}

void SaveText(const QString& text, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

using Screenshots = WindowTest;

TEST_F(Screenshots, OfTheThreeWindows) {
    // The driver takes a second and a half for a key after a road picture.
    std::int64_t now = 0;
    SetReactionClock([&now] { return now += 750; });
    ShowMainWindow();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form1.get(), ShotPath("drivesim-rest.png")));
    SaveText(formkit::testing::AccessibleTree(form1.get()),
             ShotPath("drivesim-rest-accessible.txt"));

    // Gear 4 at its top speed, an obstacle on the left drawn at :20, the reaction counter at 5.
    Press(Qt::Key_Return);
    const int pressesOfGear[] = {20, 20, 30, 50};
    for (const int presses : pressesOfGear) {
        Press(Qt::Key_Up);
        Press(Qt::Key_W, presses);
        ProcessEvents();
    }
    UseTime(TimeGivingDraws(1, 1));
    for (int tick = 1; tick <= 20; ++tick) {
        form1->Timer1Timer();
        if (tick > 15) {
            form1->Timer2Timer();
        }
    }
    ProcessEvents();
    EXPECT_EQ(Car.Speed, 120);
    EXPECT_EQ(Car.HazardLeft, 1);
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form1.get(), ShotPath("drivesim-120.png")));
    SaveText(formkit::testing::AccessibleTree(form1.get()),
             ShotPath("drivesim-120-accessible.txt"));

    // The obstacle met with A, a red light run and then stopped for, and the results.
    Press(Qt::Key_A);
    for (int tick = 0; tick < 11; ++tick) {
        form1->Timer2Timer();
    }
    UseTime(TimeGivingDraws(2, 3));
    for (int tick = 1; tick <= 20; ++tick) {
        form1->Timer1Timer();
    }
    UseTime(TimeGivingDraws(0, 0));
    for (int tick = 0; tick < 11; ++tick) {
        form1->Timer2Timer();
    }
    Press(Qt::Key_Space);
    for (int tick = 0; tick < 9; ++tick) {
        form1->Timer1Timer();
        form1->Timer2Timer();
    }
    ProcessEvents();
    QTimer::singleShot(0, [] {
        QWidget* results = QApplication::activeModalWidget();
        ASSERT_NE(results, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(formkit::testing::SaveScreenshot(results, ShotPath("drivesim-results.png")));
        SaveText(formkit::testing::AccessibleTree(results),
                 ShotPath("drivesim-results-accessible.txt"));
        results->close();
    });
    form1->N6->trigger();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form1.get(), ShotPath("drivesim-after.png")));
    SetReactionClock({});

    form2->Show();
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form2.get(), ShotPath("drivesim-help.png")));
    form2->RichEdit1->moveCursor(QTextCursor::End);
    ProcessEvents();
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form2.get(), ShotPath("drivesim-help-events.png")));
    form2->Close();
    form3->Show();
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form3.get(), ShotPath("drivesim-about.png")));
    form3->Close();
}

} // namespace
} // namespace drivesim::testing
