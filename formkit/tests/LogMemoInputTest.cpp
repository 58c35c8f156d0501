// Every mouse and key path of the log memo on the logs a user meets before anything is written
// and after "Очистити лог": empty, just cleared, a single line. A table walks each path once;
// the fuzz throws seeded random clicks, drags, keys, wheel turns and clears at the same logs.

#include "formkit/LogMemo.h"
#include "formkit/testing/Accessible.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#ifndef FORMKIT_FUZZ_SECONDS
// Seconds that the random test may go on starting new rounds; a build can define its own value.
// The budget is looked at only between rounds, so a run lasts a little longer than this.
#define FORMKIT_FUZZ_SECONDS 2
#endif

namespace {

// The state a memo is in when a test begins. Both tests also use `lines` as the expected text,
// since no input here may change it.
struct Log {
    const char* name;
    QStringList lines;
    // Lines appended and cleared again before the test begins.
    int cleared = 0;
};

// The random test takes entry `seed % 5`: seed 1 begins with "just cleared", seed 5 with "empty".
// Adding, removing or reordering entries therefore changes what a known seed replays.
const std::array<Log, 5> kLogs{{
    {"empty", {}},
    {"just cleared", {}, 40},
    {"one line", {QStringLiteral("00г.:01хв. : Авто №1 виїхало з бази.")}},
    {"one wrapped line", {QStringLiteral("Замовлення взяло авто під номером 7. ").repeated(12)}},
    {"one line after a clear", {QStringLiteral("знову")}, 40},
}};

void fill(formkit::LogMemo& memo, const Log& log) {
    for (int i = 0; i < log.cleared; ++i) {
        memo.AppendLine(
            QStringLiteral("00г.:%1хв. : Авто №%1 прибуло на місце призначення.").arg(i));
    }
    // The pending events run while the old lines are still there, so the clear meets a memo that
    // has had the chance to lay out and paint them, not one still waiting for its first events.
    if (log.cleared > 0) {
        QApplication::processEvents();
        memo.Clear();
    }
    for (const QString& line : log.lines) {
        memo.AppendLine(line);
    }
}

// What no input may break: the text as it was, the caret and the selection inside it, and the
// selected text what the offsets say. Empty when all holds.
QString brokenInvariant(const formkit::LogMemo& memo, const QStringList& lines) {
    if (memo.Lines() != lines) {
        return QStringLiteral("the text changed");
    }
    const qsizetype count = memo.CharacterCount();
    const qsizetype cursor = memo.CursorOffset();
    const qsizetype anchor = memo.AnchorOffset();
    // An offset may equal the count, which is the place after the last character: with "знову" 0
    // to 5 are allowed, with an empty log only 0.
    if (cursor < 0 || cursor > count || anchor < 0 || anchor > count) {
        return QStringLiteral("caret %1, anchor %2 outside 0..%3")
            .arg(cursor)
            .arg(anchor)
            .arg(count);
    }
    // The caret stands before the anchor after a selection made backwards, so the two are put in
    // order first. When they are equal the selected text has to be empty.
    if (memo.SelectedText() != memo.Text(std::min(cursor, anchor), std::max(cursor, anchor))) {
        return QStringLiteral("the selected text is not the text between caret and anchor");
    }
    return QString();
}

// Where a reader last heard the memo's caret: where it began, at 0, until it is told a move.
int lastCaretHeard(const formkit::testing::AccessibilityEvents& events, const QObject* memo) {
    int heard = 0;
    for (const formkit::testing::AccessibilityEvents::CaretMove& move : events.CaretMoves()) {
        // The recorder may hold moves of other objects. The match is by address, so moves of an
        // earlier memo at the same address would count too; the random test clears the events
        // after each round for that reason.
        if (move.object == memo) {
            heard = move.position;
        }
    }
    return heard;
}

// A shown, focused memo holding one of the logs, with the means to send it input. Mouse, wheel and
// menu events go to its viewport, where a scroll area receives them; the key paths address `memo`
// itself.
class Memo {
public:
    // The memo is shown before it is filled, so the appended lines and the clear reach a visible
    // widget. The last `processEvents` settles what they posted before the first input arrives.
    explicit Memo(const Log& log) {
        memo.resize(300, 120);
        memo.show();
        memo.setFocus();
        fill(memo, log);
        QApplication::processEvents();
    }

    QWidget* view() { return memo.viewport(); }
    // Sent as the window system sends it; QTest would complain of every press the memo ignores.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
               QPoint at) {
        // The buttons reported as held: a press or double click reports just its own button, a
        // release none, a move whatever the last event left in `held_`. So a left press followed
        // by two moves gives two moves with the left button down, which is a drag; after any
        // release the next move is a plain one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? held_
                                                                         : Qt::MouseButtons(button);
        held_ = held;
        QMouseEvent event(type, at, view()->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(view(), &event);
    }
    QPoint below() { return {40, view()->height() + 30}; }

    void Wheel(int delta) {
        const QPointF at(50, 50);
        // The angle is in eighths of a degree, 120 for one notch of a usual wheel, and positive
        // means away from the user. The pixel delta stays empty, as with a mouse that reports only
        // notches.
        QWheelEvent wheel(at, view()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &wheel);
    }
    // The menu runs a loop of its own: it is closed as soon as that loop runs.
    void ContextMenu(QPoint at) {
        // Queued before the event is sent, because `sendEvent` does not return while the menu's
        // loop runs. If no menu opens, the callback runs at the next `processEvents`, finds no
        // popup and does nothing.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view()->mapToGlobal(at));
        QApplication::sendEvent(view(), &menu);
    }

    formkit::LogMemo memo;

private:
    // Carries the pressed button from one call of `Mouse` to the next; without it a move after a
    // press would not be a drag.
    Qt::MouseButtons held_;
};

using Input = std::function<void(Memo&)>;

struct Path {
    const char* name;
    Input send;
};

std::vector<Path> mousePaths() {
    const auto click = [](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
        // Captured by value: the returned function is stored in the table and runs long after
        // `click` and its arguments are gone.
        return [=](Memo& m) {
            m.Mouse(QEvent::MouseButtonPress, button, modifiers, at);
            m.Mouse(QEvent::MouseButtonRelease, button, modifiers, at);
        };
    };
    return {
        {"a click in the text", click(Qt::LeftButton, {}, {20, 10})},
        {"a click below the text",
         [](Memo& m) {
             QTest::mouseClick(m.view(), Qt::LeftButton, {}, {40, m.view()->height() - 5});
         }},
        {"a click at the top left corner", click(Qt::LeftButton, {}, {0, 0})},
        {"a click far to the right", click(Qt::LeftButton, {}, {290, 10})},
        {"Shift+click", click(Qt::LeftButton, Qt::ShiftModifier, {60, 30})},
        {"Ctrl+click", click(Qt::LeftButton, Qt::ControlModifier, {60, 30})},
        {"a right click", click(Qt::RightButton, {}, {20, 10})},
        {"a middle click", click(Qt::MiddleButton, {}, {20, 10})},
        {"a double click",
         [](Memo& m) {
             QTest::mouseDClick(m.view(), Qt::LeftButton, {}, {20, 10});
         }},
        {"a double click below the text",
         [](Memo& m) { QTest::mouseDClick(m.view(), Qt::LeftButton, {}, m.below()); }},
        {"a drag out below the view",
         [](Memo& m) {
             // The first move stays inside the view and starts the selection; the second leaves it
             // through the bottom edge with the button still down, and the release comes from
             // outside as well.
             QTest::mousePress(m.view(), Qt::LeftButton, {}, {10, 10});
             QTest::mouseMove(m.view(), {80, 40});
             QTest::mouseMove(m.view(), m.below());
             QTest::mouseRelease(m.view(), Qt::LeftButton, {}, m.below());
         }},
        {"a drag out above the view",
         [](Memo& m) {
             QTest::mousePress(m.view(), Qt::LeftButton, {}, {100, 60});
             QTest::mouseMove(m.view(), {20, -30});
             QTest::mouseRelease(m.view(), Qt::LeftButton, {}, {20, -30});
         }},
        {"a move with no button",
         [](Memo& m) {
             QTest::mouseMove(m.view(), {50, 50});
         }},
        {"the wheel down", [](Memo& m) { m.Wheel(-120); }},
        {"the wheel up", [](Memo& m) { m.Wheel(120); }},
        {"the context menu",
         [](Memo& m) {
             m.ContextMenu({20, 10});
         }},
    };
}

// Every key the memo answers, in every binding this platform gives it, and keys it must ignore.
std::vector<std::pair<QString, Input>> keyPaths() {
    const QKeySequence::StandardKey keys[] = {
        QKeySequence::Copy,
        QKeySequence::SelectAll,
        QKeySequence::MoveToNextChar,
        QKeySequence::SelectNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::SelectNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::MoveToNextLine,
        QKeySequence::SelectNextLine,
        QKeySequence::MoveToPreviousLine,
        QKeySequence::SelectPreviousLine,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::SelectStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::MoveToNextPage,
        QKeySequence::SelectNextPage,
        QKeySequence::MoveToPreviousPage,
        QKeySequence::SelectPreviousPage,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Delete,
    };
    std::vector<std::pair<QString, Input>> paths;
    for (const QKeySequence::StandardKey key : keys) {
        // A key with several bindings gives a path for each, and one that the platform does not
        // bind gives none, so the number of paths differs between platforms.
        for (const QKeySequence& binding : QKeySequence::keyBindings(key)) {
            // Only the first key combination of a binding is sent.
            const QKeyCombination combination = binding[0];
            paths.emplace_back(binding.toString(), [combination](Memo& m) {
                QTest::keyClick(&m.memo, combination.key(), combination.keyboardModifiers());
            });
        }
    }
    for (const Qt::Key key :
         {Qt::Key_X, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_F1}) {
        paths.emplace_back(QKeySequence(key).toString(),
                           [key](Memo& m) { QTest::keyClick(&m.memo, key); });
    }
    return paths;
}

TEST(LogMemoInput, EveryMouseAndKeyPathKeepsAnEmptyAClearedAndAOneLineLogWhole) {
    std::vector<std::pair<QString, Input>> paths = keyPaths();
    for (const Path& path : mousePaths()) {
        paths.emplace_back(QString::fromUtf8(path.name), path.send);
    }
    for (const Log& log : kLogs) {
        for (const auto& [name, send] : paths) {
            SCOPED_TRACE(testing::Message() << log.name << ", " << name.toStdString());
            // A new memo for each pair of log and path, so no path starts from the caret or
            // selection another one left.
            Memo m(log);
            send(m);
            QApplication::processEvents();
            // Paints the memo in the state the input left it in. The picture is dropped: what
            // matters is that drawing gets through, also with no lines at all.
            m.memo.grab();
            EXPECT_EQ(brokenInvariant(m.memo, log.lines), QString());
            // And the text is still there to be selected and read.
            m.memo.SelectAll();
            EXPECT_EQ(m.memo.SelectedText(), log.lines.join(QLatin1Char('\n')));
        }
    }
}

// Random input from one seed: points in and around the view, buttons held across moves,
// modifiers, keys from the whole keyboard's moves, the wheel, resizes and clears in between.
class RandomInput {
public:
    // Keeps references, so the memo and the log must outlive it. The seed alone decides the
    // sequence of draws, which is what makes a round repeatable.
    RandomInput(Memo& memo, const Log& log, unsigned seed) : m(memo), log(log), draw(seed) {}

    void Next() {
        // Out of twelve, presses and moves get two chances each, keys three, and the rest one
        // each. Adding a case or changing the order of draws gives every seed another sequence.
        switch (pick(12)) {
        case 0:
        case 1:
            m.Mouse(QEvent::MouseButtonPress, button(), modifiers(), point());
            break;
        case 2:
        case 3:
            m.Mouse(QEvent::MouseMove, Qt::NoButton, modifiers(), point());
            break;
        case 4:
            m.Mouse(QEvent::MouseButtonRelease, button(), modifiers(), point());
            break;
        case 5:
            m.Mouse(QEvent::MouseButtonDblClick, button(), modifiers(), point());
            break;
        case 6:
            // One to five notches either way. `pick` is unsigned, so the negative product wraps
            // round and turns negative again as the `int` parameter: a draw of 2 gives -120 * 3 =
            // -360.
            m.Wheel(pick(2) == 0 ? -120 * (1 + pick(5)) : 120 * (1 + pick(5)));
            break;
        case 7:
        case 8:
        case 9: {
            static const Qt::Key keys[] = {
                Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                Qt::Key_Home,      Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                Qt::Key_A,         Qt::Key_C,      Qt::Key_V,      Qt::Key_X,
                Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Space,
            };
            QTest::keyClick(&m.memo, keys[pick(std::size(keys))], modifiers());
            break;
        }
        case 10:
            // A clear in the middle of a drag or a selection, the log's lines written again.
            m.memo.Clear();
            // Without these lines the check after the step would compare an empty memo with
            // `log.lines` and fail.
            for (const QString& line : log.lines) {
                m.memo.AppendLine(line);
            }
            break;
        default:
            // One time in four the view also gets a new size, from 40x20 to 439x219, before the
            // pending events run.
            if (pick(4) == 0) {
                m.memo.resize(40 + pick(400), 20 + pick(200));
            }
            QApplication::processEvents();
            break;
        }
    }

private:
    // A number from 0 to `below - 1`. `below` must be at least 1, as 0 would wrap round to the
    // largest unsigned value.
    unsigned pick(std::size_t below) {
        return std::uniform_int_distribution<unsigned>(0, static_cast<unsigned>(below) - 1)(draw);
    }
    // Reaches 30 pixels past the edges: for a width of 300 the draw is 0 to 359 and x is -30 to
    // 329, so drags leave the view on every side.
    QPoint point() {
        const QSize size = m.view()->size();
        return {static_cast<int>(pick(size.width() + 60)) - 30,
                static_cast<int>(pick(size.height() + 60)) - 30};
    }
    Qt::MouseButton button() {
        // The left button is listed twice to come up half the time, since selecting is done with
        // it.
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                                  Qt::MiddleButton};
        return buttons[pick(std::size(buttons))];
    }
    Qt::KeyboardModifiers modifiers() {
        static const Qt::KeyboardModifiers choices[] = {Qt::NoModifier, Qt::NoModifier,
                                                        Qt::ShiftModifier, Qt::ControlModifier,
                                                        Qt::ShiftModifier | Qt::ControlModifier};
        return choices[pick(std::size(choices))];
    }

    Memo& m;
    const Log& log;
    std::mt19937 draw;
};

// Bounded by a time budget (longer under the sanitizers), never judged by it. A failure names
// the seed and the step: FORMKIT_FUZZ_SEED=<seed> replays that one round.
TEST(LogMemoInput, RandomClicksDragsKeysAndWheelKeepTheLogsWhole) {
    constexpr int kSteps = 150;
    // 0 when the variable is not set or is not a number; the rounds then count up from seed 1.
    const int only = qEnvironmentVariableIntValue("FORMKIT_FUZZ_SEED");
    const auto budget = std::chrono::seconds(FORMKIT_FUZZ_SECONDS);
    const auto start = std::chrono::steady_clock::now();
    unsigned rounds = 0;
    // A screen reader listens: the last caret position it heard is where the caret is.
    formkit::testing::AccessibilityEvents events;
    // The clock decides only how many seeds are tried, not which: each run begins with the same
    // ones. The way out is the `break` at the end of a round.
    for (unsigned seed = only > 0 ? unsigned(only) : 1;; ++seed) {
        const Log& log = kLogs[seed % kLogs.size()];
        Memo m(log);
        RandomInput input(m, log, seed);
        for (int step = 0; step < kSteps; ++step) {
            input.Next();
            QString broken = brokenInvariant(m.memo, log.lines);
            // Compared after every step and only if the text and offsets held, so the first thing
            // to go wrong is the one reported.
            if (const int heard = lastCaretHeard(events, &m.memo);
                broken.isEmpty() && heard != m.memo.CursorOffset()) {
                broken = QStringLiteral("a reader heard the caret at %1, it is at %2")
                             .arg(heard)
                             .arg(m.memo.CursorOffset());
            }
            ASSERT_TRUE(broken.isEmpty()) << "seed " << seed << " (" << log.name << "), step "
                                          << step << ": " << broken.toStdString();
        }
        m.memo.grab();
        // The next memo starts with its caret at 0 and may lie at the same address; moves kept
        // from this round would be taken for its own.
        events.Clear();
        ++rounds;
        // Tested after the round, so at least one round runs even with a budget of 0, and none is
        // cut short.
        if (only > 0 || std::chrono::steady_clock::now() - start >= budget) {
            break;
        }
    }
    RecordProperty("rounds", static_cast<int>(rounds));
    std::printf("%u rounds of %d steps\n", rounds, kSteps);
}

} // namespace
