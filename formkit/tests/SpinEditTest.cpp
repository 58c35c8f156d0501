#include "formkit/SpinEdit.h"
#include "formkit/Error.h"

#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SpinEdit, ReadsTheIntegerInItsTextAndAnythingElseAsZero) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"12a", 0},
        {"2147483648", 0},
    };
    formkit::SpinEdit spin;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        spin.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(spin.Value(), c.value);
    }
}

TEST(SpinEdit, TypingTakesOnlyAnInteger) {
    formkit::SpinEdit spin;
    spin.show();
    spin.SetText(QString());
    QTest::keyClicks(&spin, "-1x2.3");
    EXPECT_EQ(spin.Text(), QStringLiteral("-123"));
    EXPECT_EQ(spin.Value(), -123);
}

TEST(SpinEdit, AnEmptiedFieldStaysEmptyAndReadsAsZero) {
    formkit::SpinEdit spin;
    spin.SetValue(5);
    spin.show();
    spin.selectAll();
    QTest::keyClick(&spin, Qt::Key_Backspace);
    emit spin.editingFinished();
    EXPECT_EQ(spin.Text(), QString());
    EXPECT_EQ(spin.Value(), 0);
}

TEST(SpinEdit, StepsByOneAndStopsAtTheIntLimits) {
    formkit::SpinEdit spin;
    spin.show();
    spin.SetValue(10);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 11);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 9);

    spin.SetValue(INT_MAX);
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), INT_MAX);
    spin.SetValue(INT_MIN);
    spin.stepBy(-1);
    EXPECT_EQ(spin.Value(), INT_MIN);
    spin.stepBy(INT_MAX);
    EXPECT_EQ(spin.Value(), -1);
}

TEST(SpinEdit, WithBoundsALargerValueCannotBeEnteredNorANegativeOne) {
    formkit::SpinEdit spin;
    spin.SetBounds(0, 1000);
    spin.show();
    spin.SetText(QString());
    QTest::keyClicks(&spin, "-10001");
    EXPECT_EQ(spin.Text(), QStringLiteral("1000"));

    spin.SetValue(5000);
    EXPECT_EQ(spin.Value(), 1000);
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 1000);
    spin.SetValue(0);
    spin.stepBy(-1);
    EXPECT_EQ(spin.Value(), 0);
}

TEST(SpinEdit, NewBoundsBringTheTextWithinThem) {
    formkit::SpinEdit spin;
    spin.SetValue(20000);
    spin.SetBounds(0, 10000);
    EXPECT_EQ(spin.Text(), QStringLiteral("10000"));
    EXPECT_THROW(spin.SetBounds(5, 4), formkit::Error);
}

} // namespace
