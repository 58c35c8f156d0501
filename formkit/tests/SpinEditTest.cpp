/*
 * Checks a field for whole numbers through its text, key presses and steps. The text and the value
 * are separate: the text may hold something empty, unfinished or out of bounds, and the value is
 * worked out from it when asked for. Typing never corrects a number that is out of bounds, whereas
 * SetValue, SetBounds and steps towards the bounds bring it within them.
 */
#include "formkit/SpinEdit.h"
#include "formkit/Error.h"

#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(SpinEdit, ReadsTheIntegerInItsTextAndAnythingElseAsZero) {
    struct Case {
        const char* text;
        int value;
    };
    // The whole text must be an integer that fits an int: "12a" does not read as 12, and
    // 2147483648, one above INT_MAX, reads as 0 rather than as the limit.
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
    // The refused keys drop out one by one and the digits around them join, so the text becomes
    // -123 and not -12.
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
    // Emitted by hand to run whatever follows the end of editing; a 0 or the old 5 must not be put
    // back into the field.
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
    // A step past a limit stops there instead of wrapping round.
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), INT_MAX);
    spin.SetValue(INT_MIN);
    spin.stepBy(-1);
    EXPECT_EQ(spin.Value(), INT_MIN);
    // The longest step up is added in full: INT_MIN + INT_MAX is -1.
    spin.stepBy(INT_MAX);
    EXPECT_EQ(spin.Value(), -1);
}

TEST(SpinEdit, WithBoundsWhatIsTypedStaysAsTypedAndIsReportedOutOfRange) {
    struct Case {
        const char* typed;
        std::optional<std::int64_t> typedValue;
        bool inRange;
        int value;
    };
    // With bounds 0 to 1000, 10001 stays in the text and reads as 1000, but 2147483648 does not
    // fit an int and reads as 0. Twenty nines stop at the 64-bit limit. An empty text or a lone
    // minus has no typed value and is not reported.
    const Case cases[] = {
        {"1000", 1000, true, 1000},
        {"0", 0, true, 0},
        {"10001", 10001, false, 1000},
        {"-5", -5, false, 0},
        {"2147483648", 2147483648, false, 0},
        {"-2147483649", -2147483649, false, 0},
        {"99999999999999999999", INT64_MAX, false, 0},
        {"-99999999999999999999", INT64_MIN, false, 0},
        {"", std::nullopt, true, 0},
        {"-", std::nullopt, true, 0},
    };
    formkit::SpinEdit spin;
    spin.SetBounds(0, 1000);
    spin.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        spin.SetText(QString());
        QTest::keyClicks(&spin, c.typed);
        emit spin.editingFinished(); // leaving the field changes nothing either
        EXPECT_EQ(spin.Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(spin.TypedValue(), c.typedValue);
        EXPECT_EQ(spin.InRange(), c.inRange);
        EXPECT_EQ(spin.Value(), c.value);
        // The label "в пункт:" enters the message with a capital letter and without its colon.
        EXPECT_EQ(formkit::OutOfRangeMessage(spin, QStringLiteral("в пункт:")),
                  c.inRange ? QString() : QStringLiteral("В пункт має бути від 0 до 1000"));
    }
}

TEST(SpinEdit, StepsLandWithinTheBoundsAlsoFromATextBeyondThem) {
    struct Case {
        const char* typed;
        Qt::Key key;
        const char* after;
    };
    // A step towards the range lands on its nearest bound, so 10001 goes down to 1000 and not to
    // 10000; a step away leaves the text alone. The step starts from the typed number and not from
    // Value: 99999999999 goes down to 1000, though such a text reads as 0.
    const Case cases[] = {
        {"10001", Qt::Key_Down, "1000"}, {"10001", Qt::Key_Up, "10001"},
        {"-5", Qt::Key_Up, "0"},         {"-5", Qt::Key_Down, "-5"},
        {"1000", Qt::Key_Up, "1000"},    {"0", Qt::Key_Down, "0"},
        {"", Qt::Key_Up, "1"},           {"99999999999", Qt::Key_Down, "1000"},
    };
    formkit::SpinEdit spin;
    spin.SetBounds(0, 1000);
    spin.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.key == Qt::Key_Up ? " up" : " down"));
        spin.SetText(QString::fromLatin1(c.typed));
        QTest::keyClick(&spin, c.key);
        EXPECT_EQ(spin.Text(), QString::fromLatin1(c.after));
    }

    spin.SetValue(5000);
    EXPECT_EQ(spin.Value(), 1000);
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 1000);
    spin.SetValue(0);
    spin.stepBy(-1);
    EXPECT_EQ(spin.Value(), 0);

    // Without bounds the int limits take their place, and the start may lie beyond them:
    // 2147483648 less 1 is INT_MAX.
    formkit::SpinEdit unbounded;
    unbounded.SetText(QStringLiteral("2147483648"));
    unbounded.stepBy(-1);
    EXPECT_EQ(unbounded.Value(), INT_MAX);
}

TEST(SpinEdit, NewBoundsBringTheTextWithinThem) {
    formkit::SpinEdit spin;
    spin.SetValue(20000);
    // Unlike typing, setting bounds rewrites a text that lies outside them.
    spin.SetBounds(0, 10000);
    EXPECT_EQ(spin.Text(), QStringLiteral("10000"));
    EXPECT_THROW(spin.SetBounds(5, 4), formkit::Error);
}

} // namespace
