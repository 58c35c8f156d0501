// Not a test: saves the two windows as a person sees them, for a look by eye.
//   SCREENSHOT_DIR=/work/main/screenshots QT_QPA_PLATFORM=offscreen
//   build/<dir>/dispatchsim/tests/dispatchsim_screenshots
#include "WindowFixture.h"

#include "formkit/testing/Screenshot.h"

#include <QDir>
#include <QFrame>
#include <QTest>
#include <QtGlobal>

namespace dispatchsim::testing {
namespace {

QString ShotPath(const char* name) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    return QDir(folder).filePath(QString::fromLatin1(name));
}

using Screenshots = FleetWindowTest;

TEST_F(Screenshots, OfTheTwoWindows) {
    ShowConfiguration();
    Click(form1->BtRandom);
    ProcessEvents();
    EXPECT_TRUE(formkit::testing::SaveScreenshot(form1.get(), ShotPath("dispatchsim-config.png")));

    Type(form1->SeCountAvto, QStringLiteral("2"));
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Tick(4);
    Order(3, 7);
    Order(5, 2);
    Order(8, 1); // both cars busy: queued for one of them
    Tick(Distance(0, 3) + 1);
    Click(form2->BtAddZ);
    ProcessEvents();
    EXPECT_TRUE(form2->PnOrder->isVisible());
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form2.get(), ShotPath("dispatchsim-operation.png")));
}

TEST_F(Screenshots, OfABadCellSelectedAfterTheBuildRefusedIt) {
    ShowConfiguration();
    Click(form1->BtRandom);
    TypeCell(4, 3, QStringLiteral("x"));
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    Click(form2->BtExit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    ProcessEvents();
    EXPECT_TRUE(
        formkit::testing::SaveScreenshot(form1.get(), ShotPath("dispatchsim-bad-cell.png")));
}

} // namespace
} // namespace dispatchsim::testing
