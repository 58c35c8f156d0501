// What a screen reader is told while the log is used: caret moves as Qt's own plain-text edit
// tells them, and a Clear of a long log in pieces that add up to the text removed.
#include "formkit/LogMemo.h"
#include "formkit/testing/Accessible.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using formkit::testing::AccessibilityEvents;

std::vector<int> caretMovesOf(const AccessibilityEvents& events, const QObject* object) {
    std::vector<int> positions;
    for (const AccessibilityEvents::CaretMove& move : events.CaretMoves()) {
        if (move.object == object) {
            positions.push_back(move.position);
        }
    }
    return positions;
}

TEST(LogMemoAccessible, TellsEveryCaretMoveAsAPlainTextEditTellsIt) {
    const QStringList lines{QStringLiteral("Перший рядок"), QStringLiteral("Другий рядок журналу"),
                            QStringLiteral("Третій")};
    QPlainTextEdit plain;
    plain.setReadOnly(true);
    plain.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    plain.setPlainText(lines.join(QLatin1Char('\n')));
    formkit::LogMemo memo;
    for (const QString& line : lines) {
        memo.AppendLine(line);
    }
    for (QAbstractScrollArea* view :
         {static_cast<QAbstractScrollArea*>(&plain), static_cast<QAbstractScrollArea*>(&memo)}) {
        view->resize(300, 120);
        view->show();
    }
    QApplication::processEvents();

    const AccessibilityEvents events;
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {Qt::Key_Down, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Up, {}}, // the caret moves up from where the line ended
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Right, {}}, // at the end: nothing moves, nothing is told
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_End, Qt::ShiftModifier},
    };
    for (QAbstractScrollArea* view :
         {static_cast<QAbstractScrollArea*>(&plain), static_cast<QAbstractScrollArea*>(&memo)}) {
        for (const Key& key : keys) {
            QTest::keyClick(view, key.key, key.modifiers);
        }
        const int height = view->fontMetrics().height();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {1, 4 + height + height / 2});
    }
    const std::vector<int> told = caretMovesOf(events, &memo);
    EXPECT_EQ(told, caretMovesOf(events, &plain));
    EXPECT_EQ(told, (std::vector<int>{13, 33, 34, 40, 18, 40, 0, 13, 33, 13}));
}

// A Clear is told in pieces from the end, each true of the text just before it went; no piece
// splits a character of two UTF-16 units.
TEST(LogMemoAccessible, TellsAClearOfALongLogInPiecesThatAddUpToTheText) {
    formkit::LogMemo memo;
    // 65,538 units: a piece of 65,536 from the end would begin inside the emoji.
    const QStringList lines{QStringLiteral("x😀") + QString(30000, QChar(u'й')),
                            QString(35534, QChar(u'ї'))};
    for (const QString& line : lines) {
        memo.AppendLine(line);
    }
    const QString whole = lines.join(QLatin1Char('\n'));
    ASSERT_EQ(whole.size(), 65538);
    const AccessibilityEvents events;
    memo.Clear();

    QString removed;
    qsizetype end = whole.size();
    for (const AccessibilityEvents::TextChange& change : events.TextChanges()) {
        ASSERT_EQ(change.type, QAccessible::TextRemoved);
        EXPECT_EQ(change.object, &memo);
        EXPECT_EQ(change.position + change.text.size(), end) << "each piece ends the text left";
        EXPECT_FALSE(change.text.front().isLowSurrogate()) << change.position;
        removed.prepend(change.text);
        end = change.position;
    }
    EXPECT_EQ(end, 0);
    EXPECT_EQ(removed, whole);
    EXPECT_EQ(events.TextChanges().size(), 2u);
    EXPECT_EQ(memo.CharacterCount(), 0);
}

} // namespace
