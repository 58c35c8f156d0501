// What a screen reader is told about formkit's windows and controls, read through Qt's own
// accessibility API.
#include "formkit/Accessibility.h"
#include "formkit/Announcement.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/Form.h"
#include "formkit/LogAnnouncement.h"
#include "formkit/LogMemo.h"
#include "formkit/ReadOnlyElement.h"
#include "formkit/SpinEdit.h"
#include "formkit/detail/PlainText.h"
#include "formkit/detail/TextPieces.h"
#include "formkit/testing/Accessible.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using formkit::testing::AccessibleView;
using formkit::testing::Read;

// Null both when the object has no accessible interface and when that interface has no value part,
// so a caller needs one test. Qt's accessibility cache owns the interface; callers don't delete
// it.
QAccessibleValueInterface* valueOf(QObject* object) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    return element != nullptr ? element->valueInterface() : nullptr;
}

// One spin edit has bounds and a caption as its buddy, the other has neither. The first takes its
// name from the caption; the second shows that a spin edit without bounds reports the whole range
// of int.
TEST(AccessibleSpinEdit, ReportsItsOwnValueAndBoundsAndTakesAValue) {
    QGroupBox box(QStringLiteral("Настройка Атопарку"));
    QLabel caption(QStringLiteral("К-ть авто:"), &box);
    formkit::SpinEdit bounded(&box);
    caption.setBuddy(&bounded);
    bounded.SetBounds(0, 10000);
    bounded.SetValue(5);
    formkit::SpinEdit free(&box);
    // Set as text rather than through SetValue: the number -12 that is expected below has to come
    // from what the field shows.
    free.SetText(QStringLiteral("-12"));

    // A view is compared as role, name and value, in that order.
    EXPECT_EQ(Read(&bounded), (AccessibleView{"SpinBox", "К-ть авто:", "5"}));
    EXPECT_EQ(Read(&free).value, QStringLiteral("-12"));
    struct Case {
        formkit::SpinEdit* edit;
        int value, min, max;
    };
    for (const Case& c : {Case{&bounded, 5, 0, 10000}, Case{&free, -12, INT_MIN, INT_MAX}}) {
        QAccessibleValueInterface* value = valueOf(c.edit);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), c.value);
        EXPECT_EQ(value->minimumValue().toInt(), c.min);
        EXPECT_EQ(value->maximumValue().toInt(), c.max);
        EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    }

    valueOf(&bounded)->setCurrentValue(20000); // held within the bounds, as typed values are
    // 20000 is above the upper bound, so the number and the shown text both have to end at 10000.
    EXPECT_EQ(bounded.Value(), 10000);
    EXPECT_EQ(Read(&bounded).value, QStringLiteral("10000"));
}

TEST(AccessibleSpinEdit, EveryChangeOfItsValueIsAnnounced) {
    formkit::SpinEdit edit;
    edit.SetBounds(0, 100);
    edit.SetValue(5);
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    // Made after the first value is set and the window is active, so the recorded changes begin
    // with the 7 and the starting 5 is not among them.
    formkit::testing::AccessibilityEvents events;

    edit.SetValue(7);
    edit.stepBy(1);
    QTest::keyClick(&edit, Qt::Key_Up);
    // Puts the caret behind the 9, so that Backspace has a digit to its left to remove.
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace); // "9" -> "", which reads as 0
    QTest::keyClick(&edit, '0');               // still 0: nothing to tell
    QTest::keyClick(&edit, '3');
    std::vector<int> announced;
    for (const auto& change : events.ValueChanges()) {
        EXPECT_EQ(change.object, &edit);
        if (change.value.isValid()) { // Qt's spin box base adds a value-less event of its own
            announced.push_back(change.value.toInt());
        }
    }
    // 7 is set, 8 comes from stepBy, 9 from the Up key, 0 from the emptied field. The typed 0
    // leaves the value as it is and adds no entry; the 3 makes the text "03", which reads as 3.
    EXPECT_EQ(announced, (std::vector<int>{7, 8, 9, 0, 3}));
}

TEST(AccessibleSpinEdit, EnteredByTabTellsItsFocusAndNoCaretBeforeIt) {
    // A reader takes the first event of a newly entered field as where its focus went: a caret
    // event before the focus makes Orca move there silently and hear the value without the name.
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* edit = new formkit::SpinEdit(&window);
    edit->SetValue(5);
    before->setFocus();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    formkit::testing::AccessibilityEvents events;

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    std::vector<QAccessible::Event> told;
    for (const auto& event : events.Events()) {
        if (event.object == edit &&
            (event.type == QAccessible::Focus || event.type == QAccessible::TextCaretMoved)) {
            told.push_back(event.type);
        }
    }
    // The caret is read with the focus: Qt tells the focus after the field has taken it.
    EXPECT_EQ(told, std::vector<QAccessible::Event>{QAccessible::Focus});

    // Once in the field, every move of the caret is told.
    events.Clear();
    QTest::keyClick(edit, Qt::Key_End);
    const auto moves = events.CaretMoves();
    EXPECT_TRUE(std::any_of(moves.begin(), moves.end(),
                            [&](const auto& move) { return move.object == edit; }));
}

TEST(AccessibleAnnouncement, IsANotificationOfItsOwnShownForEachAnnouncement) {
    QWidget window;
    window.show();
    formkit::testing::AccessibilityEvents events;

    formkit::Announce(&window, QStringLiteral("Пауза"));
    formkit::Announce(&window, QStringLiteral("Пауза")); // the same words are heard again
    formkit::Announce(&window, QStringLiteral("Продовжено"));
    formkit::Announce(&window, QString()); // nothing to say

    EXPECT_EQ(events.Announcements(),
              (std::vector<QString>{QStringLiteral("Пауза"), QStringLiteral("Пауза"),
                                    QStringLiteral("Продовжено")}));
    EXPECT_EQ(formkit::AnnouncerOf(&window), formkit::AnnouncerOf(&window)); // one a window
    EXPECT_EQ(formkit::AnnouncerOf(&window)->LastSaid(), QStringLiteral("Продовжено"));
    // Each announcement an element of its own, which a reader reads by its own name however
    // late; none takes the focus or the mouse, and at most a few stay.
    const auto said = window.findChildren<formkit::Announcement*>();
    ASSERT_EQ(said.size(), 3);
    for (const formkit::Announcement* announcement : said) {
        EXPECT_EQ(announcement->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(announcement->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    for (int i = 0; i < 40; ++i) {
        formkit::Announce(&window, QString::number(i));
    }
    EXPECT_LE(window.findChildren<formkit::Announcement*>().size(), 16);
}

TEST(AccessibleAnnouncement, AValueThatChangesOftenIsSaidAtAPaceWithItsLatestValue) {
    QWidget window;
    window.show();
    formkit::testing::AccessibilityEvents events;
    formkit::Announcer* announcer = formkit::AnnouncerOf(&window);
    using std::chrono::milliseconds;

    announcer->SayLatest(QStringLiteral("10 км/год"), milliseconds(50));
    announcer->SayLatest(QStringLiteral("20 км/год"), milliseconds(50));
    announcer->SayLatest(QStringLiteral("30 км/год"), milliseconds(50));
    EXPECT_EQ(events.Announcements(), (std::vector<QString>{QStringLiteral("10 км/год")}));
    // After the pause the latest value, and only it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.Announcements().size() == 2; }));
    EXPECT_EQ(events.Announcements().back(), QStringLiteral("30 км/год"));
}

TEST(AccessibleLogMemo, SaysItsNewLinesWhileItHasTheFocusAtAPaceAPersonFollows) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* memo = new formkit::LogMemo(&window);
    memo->setGeometry(0, 30, 300, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    formkit::testing::AccessibilityEvents events;
    memo->AppendLine(QStringLiteral("before"));
    formkit::LogAnnouncement* log = formkit::LogAnnouncement::Of(memo);
    ASSERT_EQ(log, formkit::LogAnnouncement::Of(memo));

    other->setFocus();
    memo->AppendLine(QStringLiteral("unfocused"));
    log->Check();
    EXPECT_TRUE(events.Announcements().empty()) << "nothing said without the focus";

    memo->setFocus();
    ASSERT_TRUE(memo->hasFocus());
    log->Check();
    EXPECT_TRUE(events.Announcements().empty()) << "what stood there is read in the log";

    struct Case {
        std::vector<QString> added;
        QString said;
    };
    const Case cases[] = {
        {{QStringLiteral("one")}, QStringLiteral("one")},
        {{QStringLiteral("two"), QStringLiteral("three")}, QStringLiteral("two\nthree")},
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("last")},
         QStringLiteral("Нових рядків: 4. Останній: last")},
    };
    for (const Case& c : cases) {
        events.Clear();
        for (const QString& line : c.added) {
            memo->AppendLine(line);
        }
        log->Check();
        EXPECT_EQ(events.Announcements(), std::vector<QString>{c.said});
    }

    events.Clear();
    log->Check();
    memo->Clear();
    log->Check();
    EXPECT_TRUE(events.Announcements().empty()) << "no new line, or the log cleared";
    memo->AppendLine(QStringLiteral("after clear"));
    log->Check();
    EXPECT_EQ(events.Announcements(), std::vector<QString>{QStringLiteral("after clear")});
}

// A form that is a dialog to a reader.
class DialogForm : public formkit::Form {
public:
    DialogForm() {
        SetCaption(QStringLiteral("Справка"));
        SetKind(Kind::Dialog);
    }
};

TEST(AccessibleWindows, FormsAreWindowsOrDialogsAndMessageBoxesDialogs) {
    formkit::Form window;
    window.SetCaption(QStringLiteral("Настройка конфігурацій"));
    DialogForm dialog;
    EXPECT_EQ(Read(&window), (AccessibleView{"Window", "Настройка конфігурацій", ""}));
    EXPECT_EQ(Read(&dialog), (AccessibleView{"Dialog", "Справка", ""}));

    // A real box, read while it is open: heard as what it says, then the button that has the
    // focus, and nothing else is focused (its row of buttons is no unnamed focused panel).
    AccessibleView box;
    // These results are filled while the box is open and checked after ShowMessage has returned,
    // so they are copies and hold no pointer into the box.
    QString title;
    std::vector<AccessibleView> focused;
    // The window has to be on screen for the box to give the focus back to it, which the last
    // check waits for.
    window.show();
    // ShowMessage does not return until the box is closed, so the reading is queued beforehand.
    // The zero timer fires inside the box's own event loop, when the box is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        QWidget* open = QApplication::activeModalWidget();
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(open));
        box = Read(open);
        title = QAccessible::queryAccessibleInterface(open)->text(QAccessible::Description);
        // findChildren also goes into nested children, so the panel that holds the buttons is
        // asked as well as the buttons themselves.
        for (QWidget* control : open->findChildren<QWidget*>()) {
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
            if (element != nullptr && element->state().focused) {
                focused.push_back(Read(control));
            }
        }
        // The click ends the box's event loop and lets ShowMessage return; without it the test
        // would wait forever. The cast is unchecked and relies on ShowMessage opening a
        // QMessageBox with an OK button.
        static_cast<QMessageBox*>(open)->button(QMessageBox::Ok)->click();
    });
    const QString text = QStringLiteral("Впевніться що всі дані введені вірно!");
    formkit::ShowMessage(&window, text);
    // The message is both name and value, so it is what a reader says first. The program's name,
    // which a window title would carry, is left to the description.
    EXPECT_EQ(box, (AccessibleView{"Dialog", text, text}));
    EXPECT_EQ(title, formkit::ProgramName());
    ASSERT_EQ(focused.size(), 1u);
    EXPECT_EQ(focused.front().role, QStringLiteral("Button"));
    // The window the box came from has the focus back.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(AccessibleFocus, AViewportIsNotFocusedBesideTheAreaThatHasTheFocus) {
    QWidget window;
    auto* text = new QTextBrowser(&window);
    text->setAccessibleName(QStringLiteral("Довідка"));
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->move(0, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    text->setFocus();
    // This is what makes the case worth testing: QWidget::hasFocus follows the focus proxy, so a
    // viewport asked that way says yes whenever its text area has the focus. The assertion makes
    // sure that the proxy is really there.
    ASSERT_EQ(text->viewport()->focusProxy(), text);
    const auto focused = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->state().focused;
    };
    EXPECT_TRUE(focused(text));
    EXPECT_FALSE(focused(text->viewport()));
    // With the focus elsewhere both must say no, which shows that the state follows the focus and
    // is not fixed for the text area.
    button->setFocus();
    EXPECT_FALSE(focused(text));
    EXPECT_FALSE(focused(text->viewport()));
}

// The object must have an accessible interface: unlike valueOf, this does not test for null.
QString descriptionOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

// Null when there is no interface or when it offers no text, as with valueOf.
QAccessibleTextInterface* textOf(QObject* object) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    return element != nullptr ? element->textInterface() : nullptr;
}

// Three read-outs cover the sources of a description and a name: money is described by its buddy
// caption, hours by a description set on it, and named has a name of its own that takes the place
// of the shown text.
TEST(AccessibleReadOut, IsHeardAsTheValueItShowsDescribedByItsCaption) {
    QWidget panel;
    QLabel caption(QStringLiteral("Сума виручки:"), &panel);
    QLabel money(QStringLiteral("0 грн."), &panel);
    QLabel hours(QStringLiteral("00"), &panel);
    QLabel named(QStringLiteral("5"), &panel);
    caption.setBuddy(&money);
    formkit::MarkReadOut(&money);
    formkit::MarkReadOut(&hours);
    formkit::MarkReadOut(&named);
    hours.setAccessibleDescription(QStringLiteral("Час, години"));
    named.setAccessibleName(QStringLiteral("Кількість"));

    // A screen reader's bridge carries the name, the accessible description and the text, never the
    // value.
    EXPECT_EQ(Read(&money), (AccessibleView{"StaticText", "0 грн.", "0 грн."}));
    // The caption goes into the description because the name is already taken by the shown amount.
    EXPECT_EQ(descriptionOf(&money), QStringLiteral("Сума виручки:"));
    ASSERT_NE(textOf(&money), nullptr);
    EXPECT_EQ(textOf(&money)->text(0, textOf(&money)->characterCount()), QStringLiteral("0 грн."));
    money.setText(QStringLiteral("140 грн."));
    // The name follows the label's text at once; nothing has to be marked again after setText.
    EXPECT_EQ(Read(&money).name, QStringLiteral("140 грн."));
    // The end offset 100 lies far beyond the 8 characters and is cut to the text's length.
    EXPECT_EQ(textOf(&money)->text(0, 100), QStringLiteral("140 грн."));
    EXPECT_EQ(Read(&hours), (AccessibleView{"StaticText", "00", "00"}));
    EXPECT_EQ(descriptionOf(&hours), QStringLiteral("Час, години"));
    // A name that was set wins over the shown text, so the 5 is heard through the value and the
    // text interface instead.
    EXPECT_EQ(Read(&named), (AccessibleView{"StaticText", "Кількість", "5"}));
    EXPECT_EQ(textOf(&named)->text(0, 1), QStringLiteral("5"));
    // The caption is the label the read-out is labelled by.
    const auto labels =
        QAccessible::queryAccessibleInterface(&money)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), &caption);
    // The caption itself was not marked as a read-out, so it stays a plain label with a name and
    // an empty value.
    EXPECT_EQ(Read(&caption), (AccessibleView{"StaticText", "Сума виручки:", ""}));
}

// Qt's own boundary rules over a whole text, as a reader gets them from a plain-text editor.
using WholeText = formkit::detail::PlainText;

// A piece and where it lies: text, start, end.
using Piece = std::tuple<QString, int, int>;

Piece pieceAt(const QAccessibleTextInterface& text, int offset,
              QAccessible::TextBoundaryType boundary) {
    // -2 is neither an offset nor the -1 for "nothing found", so a query that leaves its results
    // unset shows up as a difference.
    int start = -2;
    int end = -2;
    // The call has a statement of its own, so start and end are read after it has filled them.
    QString found = text.textAtOffset(offset, boundary, &start, &end);
    return {found, start, end};
}

// Nothing found is (-1, -1); Qt's rule says (-1, 0) before the first word.
std::pair<int, int> found(int start, int end) {
    // Folds each negative start into one pair: (-1, 0) becomes (-1, -1), while (0, 4) stays as it
    // is. It is applied to the expected side alone, so a control must itself answer exactly (-1,
    // -1) when it finds nothing.
    return start < 0 ? std::pair(-1, -1) : std::pair(start, end);
}

// The pieces before and after an offset are the ones Qt's own rule gives over the whole text.
void expectQtsPiecesAround(const QAccessibleTextInterface& text, const WholeText& expected,
                           int offset, QAccessible::TextBoundaryType boundary) {
    int start = -2, end = -2, wantStart = -2, wantEnd = -2;
    // The calls fill the offsets while the texts are compared, so the pairs are compared in a
    // separate statement afterwards. EXPECT rather than ASSERT lets the caller's loops go on after
    // a difference, with the caller's trace naming the offset.
    EXPECT_EQ(text.textBeforeOffset(offset, boundary, &start, &end),
              expected.textBeforeOffset(offset, boundary, &wantStart, &wantEnd));
    EXPECT_EQ(std::pair(start, end), found(wantStart, wantEnd));
    EXPECT_EQ(text.textAfterOffset(offset, boundary, &start, &end),
              expected.textAfterOffset(offset, boundary, &wantStart, &wantEnd));
    EXPECT_EQ(std::pair(start, end), found(wantStart, wantEnd));
}

TEST(AccessibleSpinEdit, GivesItsTextAndCaretAndTheNumberShownInRangeOrNot) {
    struct Case {
        const char* text;
        // A double, because some of the shown numbers fit neither int nor a 64-bit integer.
        double value; // what a reader is told the value is
    };
    const Case cases[] = {
        {"5", 5},
        {"0", 0},
        {"-1", -1},                     // below the bounds: as shown, not 0
        {"10001", 10001},               // above them
        {"2147483648", 2147483648.0},   // beyond int
        {"99999999999999999999", 1e20}, // beyond int64
        {"-99999999999999999999", -1e20},
        {"", 0}, // nothing typed reads as 0, as the program reads it
        {"-", 0},
    };
    formkit::SpinEdit edit;
    edit.SetBounds(0, 10000);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(element, nullptr);
    QAccessibleTextInterface* text = element->textInterface();
    QAccessibleValueInterface* value = element->valueInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(element->childCount(), 0); // its field is the spin edit itself to a reader
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.SetText(QString::fromUtf8(c.text));
        const QString shown = QString::fromUtf8(c.text);
        EXPECT_EQ(text->characterCount(), shown.size());
        EXPECT_EQ(text->text(0, text->characterCount()), shown);
        EXPECT_EQ(element->text(QAccessible::Value), shown);
        // The nearest double to 99999999999999999999 is 1e20, so these two compare equal although
        // the digits differ.
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), c.value);
        // The bounds stay 0 and 10000 even while the shown number lies outside them; a reader can
        // tell from this that it is out of range.
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), 10000);
    }

    // The caret and the selection are the field's, and a reader moves them.
    edit.SetText(QStringLiteral("1234"));
    text->setCursorPosition(2);
    EXPECT_EQ(edit.Field()->cursorPosition(), 2);
    EXPECT_EQ(text->cursorPosition(), 2);
    // The first argument is the index of the selection, then come start and end. The end is
    // exclusive: 1 to 3 of "1234" is "23".
    text->setSelection(0, 1, 3);
    int start = -1, end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    EXPECT_EQ(edit.Field()->selectedText(), QStringLiteral("23"));

    // A reader edits it as typing would: what the field refuses stays out.
    QAccessibleEditableTextInterface* editable = element->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    // Offsets 0 to 4 cover the whole of "1234", so nothing of the old text is left. The x is then
    // offered at 2, the end of "-7", and refused.
    editable->replaceText(0, 4, QStringLiteral("-7"));
    EXPECT_EQ(edit.Text(), QStringLiteral("-7"));
    editable->insertText(2, QStringLiteral("x"));
    EXPECT_EQ(edit.Text(), QStringLiteral("-7"));
    // 1e20 does not fit an int, so this also checks that the number is brought to the upper bound
    // and does not wrap around on its way.
    value->setCurrentValue(1e20); // held within the bounds, as a stepped value is
    EXPECT_EQ(edit.Text(), QStringLiteral("10000"));
}

TEST(AccessibleSpinEdit, AnnouncesWhatIsTyped) {
    formkit::SpinEdit edit;
    edit.SetValue(12);
    // Made after SetValue(12), so that change is not recorded.
    formkit::testing::AccessibilityEvents events;
    edit.SetText(QStringLiteral("125"));
    edit.SetText(QStringLiteral("-4"));
    // As the spin edit's own text, which a reader then reads through its text interface.
    std::vector<QString> told;
    for (const auto& change : events.TextChanges()) {
        // The event has to name the spin edit and not the line edit inside it, since the spin edit
        // is the element whose text a reader asks for.
        EXPECT_EQ(change.object, &edit);
        told.push_back(change.text);
    }
    // Each event carries the whole new text: going from 12 to 125 is told as "125", not as an
    // inserted 5.
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("125"), QStringLiteral("-4")}));
}

// Every boundary query at every offset of every text control: Qt's own piece, except at the very
// end of a text where Qt 6.4's rule never returns; there the piece is the one that ends there.
TEST(AccessibleTextControls, AnswerEveryBoundaryQueryAtEveryOffsetAndNeverHang) {
    // Owns the controls below as their parent. They are read without being shown, since text
    // queries need no layout on screen.
    QWidget window;
    QLineEdit* line = formkit::controls::Edit(&window, "EdNazva", {0, 0, 200, 21}, "");
    formkit::SpinEdit* spin = formkit::controls::SpinEdit(&window, "SeA", {0, 30, 80, 22}, 0);
    QLabel* readOut = formkit::controls::Label(&window, "LbMoney", {0, 60, 80, 13}, "");
    formkit::MarkReadOut(readOut);
    // The element's callback reads this string by reference, so assigning to it is how the test
    // changes what the element says.
    QString elementText;
    new formkit::ReadOnlyElement(&window, "Clock", {0, 80, 80, 13}, QAccessible::StaticText,
                                 QStringLiteral("Годинник"), [&] {
                                     return formkit::ReadOnlyElement::Reading{{}, elementText};
                                 });
    // The pointer from new was not kept, so the element is looked up by the name it was given.
    auto* element = window.findChild<formkit::ReadOnlyElement*>(QStringLiteral("Clock"));
    auto* help = new QTextEdit(&window);
    help->setEnabled(false);
    formkit::MarkTextDisplay(help);
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> controls{
        {"line edit", [&](const QString& t) { line->setText(t); }},
        {"spin edit", [&](const QString& t) { spin->SetText(t); }},
        {"read-out", [&](const QString& t) { readOut->setText(t); }},
        {"drawn element", [&](const QString& t) { elementText = t; }},
        {"text display", [&](const QString& t) { help->setPlainText(t); }},
    };
    // Runs parallel to `controls`: index i must mean the same control in both, so a new control
    // goes into both lists at the same place.
    const std::vector<QObject*> objects{line, spin, readOut, element, help};
    // The help's lines, for the text display only.
    const QString lines = QStringLiteral("       Справка\n\nRETURN -> Завести автомобіль\n\nW -> ");
    QStringList texts{
        QStringLiteral("Taxi"),
        QString(),
        QStringLiteral("Авто №1 виїхало. Їде"),
        QStringLiteral(" ab  "),
        QStringLiteral("Кінець."),
        QStringLiteral("-1"),
        QStringLiteral("120 км/год"),
        QStringLiteral("99999999999999999999"),
    };
    const std::vector<QAccessible::TextBoundaryType> boundaries{
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].first);
        // The text with line breaks joins the shared list when the loop gets to the help. The help
        // therefore has to stay last, or the controls after it would be given several lines too.
        if (objects[i] == help) {
            texts.append(lines);
        }
        for (const QString& whole : texts) {
            SCOPED_TRACE(whole.toStdString());
            controls[i].second(whole);
            QAccessibleTextInterface* text = textOf(objects[i]);
            ASSERT_NE(text, nullptr);
            // The offsets below make sense only if the control holds exactly this text. That
            // includes the spin edit with "Taxi": SetText takes what typing would refuse.
            ASSERT_EQ(text->text(0, text->characterCount()), whole);
            const WholeText expected(whole);
            const auto length = static_cast<int>(whole.size());
            for (const QAccessible::TextBoundaryType boundary : boundaries) {
                // -1 is the accessibility API's way to say the end of the text, and length + 1 is
                // one past the last valid offset. For "Taxi" this runs from -1 to 5, and for the
                // empty text from -1 to 1.
                for (int offset = -1; offset <= length + 1; ++offset) {
                    SCOPED_TRACE(testing::Message()
                                 << "boundary " << boundary << ", offset " << offset);
                    int start = -2, end = -2, wantStart = -2, wantEnd = -2;
                    const QString got = text->textAtOffset(offset, boundary, &start, &end);
                    // Has to be asked first: at the offsets it names, calling Qt's rule for the
                    // expected piece would not return and the test would hang.
                    if (!formkit::detail::EndlessAtOffset(whole, offset, boundary)) {
                        EXPECT_EQ(got,
                                  expected.textAtOffset(offset, boundary, &wantStart, &wantEnd));
                        EXPECT_EQ(std::pair(start, end), found(wantStart, wantEnd));
                    } else if (offset == -1 || offset == length) {
                        // The piece that ends at the end, as at the character before it.
                        const QString last =
                            expected.textAtOffset(length - 1, boundary, &wantStart, &wantEnd);
                        // For "Taxi" at 4 or -1 the expected piece is taken at offset 3: "Taxi", 0
                        // to 4, which ends at the length and is therefore the answer. If the piece
                        // found there stops short of the end, the control must say that it found
                        // nothing.
                        EXPECT_EQ(std::tuple(got, start, end),
                                  wantEnd == length ? std::tuple(last, wantStart, wantEnd)
                                                    : std::tuple(QString(), -1, -1));
                    } else {
                        // Qt's walk back fell off the start: the piece starts there.
                        EXPECT_EQ(start, 0);
                        // There is no answer of Qt's to compare with here, so the piece is checked
                        // against the text itself: it starts at 0, is not empty and matches its
                        // own offsets. For " ab  " at 0 that is the single space, 0 to 1.
                        EXPECT_EQ(got, whole.mid(0, end));
                        EXPECT_GT(end, 0);
                    }
                    // Also run at the offsets where the query above had to avoid Qt's rule,
                    // because the loop concerns the piece at an offset, not the ones before and
                    // after it.
                    expectQtsPiecesAround(*text, expected, offset, boundary);
                }
            }
        }
    }

    // What a reader asks at the end of the name field, and hears: the whole word.
    line->setText(QStringLiteral("Taxi"));
    QAccessibleTextInterface* name = textOf(line);
    struct AtEnd {
        QAccessible::TextBoundaryType boundary;
        Piece piece;
    };
    for (const AtEnd& e : {AtEnd{QAccessible::CharBoundary, {"", -1, -1}},
                           AtEnd{QAccessible::WordBoundary, {"Taxi", 0, 4}},
                           AtEnd{QAccessible::SentenceBoundary, {"Taxi", 0, 4}},
                           AtEnd{QAccessible::LineBoundary, {"Taxi", 0, 4}},
                           AtEnd{QAccessible::ParagraphBoundary, {"Taxi", 0, 4}}}) {
        EXPECT_EQ(pieceAt(*name, 4, e.boundary), e.piece) << e.boundary;
        // -1 stands for the end, so it has to give the same piece as offset 4. No character lies
        // there, which is why the character query finds nothing.
        EXPECT_EQ(pieceAt(*name, -1, e.boundary), e.piece) << e.boundary;
    }
    // Where Qt's walk back falls off the start of a text that starts with no word.
    for (const auto& [shown, piece] :
         {std::pair(" ab  ", Piece{" ", 0, 1}), std::pair("-1", Piece{"-", 0, 1})}) {
        line->setText(QString::fromUtf8(shown));
        // Offset 0 is on a space or a minus sign, with no word start at or before it. The answer
        // is that one character, and the word after it is left out.
        EXPECT_EQ(pieceAt(*name, 0, QAccessible::WordBoundary), piece) << shown;
    }
}

TEST(AccessibleTextControls, LineEditsTellWhereEachCharacterIsDrawn) {
    QWidget window;
    window.resize(300, 80);
    QLineEdit* line = formkit::controls::Edit(&window, "EdNazva", {10, 10, 200, 21}, "Taxi Ґанок");
    formkit::SpinEdit* spin = formkit::controls::SpinEdit(&window, "SeA", {10, 40, 120, 22}, 0);
    spin->SetText(QStringLiteral("-12345"));
    window.show();
    // Positions on screen are real only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QObject* control : std::initializer_list<QObject*>{line, spin}) {
        QAccessibleTextInterface* text = textOf(control);
        ASSERT_NE(text, nullptr);
        int previousRight = -1;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            SCOPED_TRACE(testing::Message()
                         << control->objectName().toStdString() << " " << offset);
            // Given in screen coordinates, the same that offsetAtPoint takes, so one can be fed to
            // the other directly.
            const QRect drawn = text->characterRect(offset);
            ASSERT_FALSE(drawn.isEmpty());
            EXPECT_GE(drawn.left(), previousRight); // left to right, one after another
            previousRight = drawn.right();
            // One pixel in from the left edge, at half height. So near the edge, looking for the
            // character and looking for the nearest caret position give the same offset.
            EXPECT_EQ(text->offsetAtPoint(drawn.topLeft() + QPoint(1, drawn.height() / 2)), offset);
        }
        // The offset behind the last character is a valid caret position but has no character to
        // draw, so its rectangle is empty.
        EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
    }
    // The point is inside the window but right of and below the line edit, which ends at x 210 and
    // y 31. It must not be pulled to the nearest character.
    EXPECT_EQ(textOf(line)->offsetAtPoint(window.mapToGlobal(QPoint(250, 70))), -1);
}

// Where Qt's own rule at an offset loops: at the very end, for a word or a sentence that ends
// there, and at the start of a text that starts with no word.
TEST(AccessibleTextControls, KnowWhereQtsRuleWouldNeverReturn) {
    using formkit::detail::EndlessAtOffset;
    // The larger test relies on these answers to decide where Qt's rule may be called; a wrong
    // false would make it hang. 4 and -1 both mean the end of "Taxi", while 3 is still inside the
    // word.
    EXPECT_TRUE(EndlessAtOffset(QStringLiteral("Taxi"), 4, QAccessible::WordBoundary));
    EXPECT_TRUE(EndlessAtOffset(QStringLiteral("Taxi"), -1, QAccessible::SentenceBoundary));
    EXPECT_FALSE(EndlessAtOffset(QStringLiteral("Taxi"), 3, QAccessible::WordBoundary));
    EXPECT_FALSE(EndlessAtOffset(QStringLiteral("Taxi"), 4, QAccessible::LineBoundary));
    EXPECT_FALSE(EndlessAtOffset(QStringLiteral("Taxi"), 4, QAccessible::CharBoundary));
    // The empty text has no word to end at 0, so Qt's rule returns there.
    EXPECT_FALSE(EndlessAtOffset(QString(), 0, QAccessible::WordBoundary));
    // At 0 the walk back starts on the space and has no word start to stop at. At 1 it stands on
    // the "a", where a word begins.
    EXPECT_TRUE(EndlessAtOffset(QStringLiteral(" ab"), 0, QAccessible::WordBoundary));
    EXPECT_FALSE(EndlessAtOffset(QStringLiteral(" ab"), 1, QAccessible::WordBoundary));
}

TEST(AccessibleLogMemo, IsReadAsItsLinesJoinedByLineBreaks) {
    struct Case {
        const char* what;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {"empty", {}},
        {"one line", {QStringLiteral("00г.:01хв. Замовлення 1")}},
        {"one empty line", {QString()}},
        // Words and sentences that end at a line break, empty lines between them, spaces only.
        {"several lines",
         {QStringLiteral("Авто №1 виїхало. Їде в пункт 7"), QString(), QString(), QString(),
          QStringLiteral("  Ґанок, їжак; щось ще!"), QStringLiteral("   "), QString(),
          QStringLiteral("кінець")}},
    };
    const std::vector<QAccessible::TextBoundaryType> boundaries{
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new memo for each case, so that lines of one case do not add to the next.
        formkit::LogMemo memo;
        memo.setAccessibleName(QStringLiteral("Лог"));
        for (const QString& line : c.lines) {
            memo.AppendLine(line);
        }
        // A break stands between lines and not after the last one. An empty memo and a memo with
        // one empty line are therefore both read as the empty text.
        const QString whole = c.lines.join(QLatin1Char('\n'));
        EXPECT_EQ(Read(&memo), (AccessibleView{"EditableText", "Лог", whole}));
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&memo);
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->state().readOnly);
        EXPECT_TRUE(element->state().multiLine);
        QAccessibleTextInterface* text = element->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->characterCount(), whole.size());
        EXPECT_EQ(text->text(0, text->characterCount()), whole);

        // Every piece at, before and after every offset is the one the whole text gives.
        const WholeText expected(whole);
        for (const QAccessible::TextBoundaryType boundary : boundaries) {
            for (int offset = -1; offset <= whole.size() + 1; ++offset) {
                SCOPED_TRACE(testing::Message()
                             << "boundary " << boundary << ", offset " << offset);
                int start = -2, end = -2, wantStart = -2, wantEnd = -2;
                // Qt's own rule never returns for the word or sentence at the very end.
                const bool atEnd = (offset == -1 || offset == whole.size()) &&
                                   (boundary == QAccessible::WordBoundary ||
                                    boundary == QAccessible::SentenceBoundary);
                // The texts in this test are empty or start with a word, so the end is the one
                // place to leave out. A case that starts with a space or punctuation would need
                // EndlessAtOffset here, as Qt's rule loops at such a start too.
                if (!atEnd) {
                    EXPECT_EQ(text->textAtOffset(offset, boundary, &start, &end),
                              expected.textAtOffset(offset, boundary, &wantStart, &wantEnd));
                    EXPECT_EQ(std::pair(start, end), found(wantStart, wantEnd));
                }
                // Before and after are compared at the end as well; what a memo answers for the
                // word or sentence at the end is checked in the next test.
                expectQtsPiecesAround(*text, expected, offset, boundary);
            }
        }
    }
}

TEST(AccessibleLogMemo, GivesPiecesAcrossLineBreaksAndWholeLinesAtOffsets) {
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("Перший рядок"));     // 0..12, its break at 12
    memo.AppendLine(QStringLiteral("Другий\r\nТретій")); // 13..19 and 20..26
    QAccessibleTextInterface* text = textOf(&memo);
    ASSERT_NE(text, nullptr);
    // 12 + 1 + 6 + 1 + 6: the "\r\n" inside the second appended text counts as one break and
    // splits it into two lines.
    ASSERT_EQ(text->characterCount(), 26);
    struct Range {
        int start, end;
        const char* text;
    };
    // A range may cross one or two breaks, and it is repaired where needed: 15 to 7 is read as 7
    // to 15, an end of 100 is cut to 26, a start of -5 becomes 0, and 12 to 12 is empty.
    for (const Range& r : {Range{0, 6, "Перший"}, Range{7, 15, "рядок\nДр"}, Range{12, 13, "\n"},
                           Range{10, 22, "ок\nДругий\nТр"}, Range{15, 7, "рядок\nДр"},
                           Range{20, 100, "Третій"}, Range{-5, 3, "Пер"}, Range{12, 12, ""}}) {
        EXPECT_EQ(text->text(r.start, r.end), QString::fromUtf8(r.text))
            << r.start << ".." << r.end;
    }
    struct LineAt {
        int offset;
        Piece line;
    };
    // A line's piece includes the break that ends it, so offset 12 still belongs to the first line
    // and 13 starts the second. The last line has no break, and both 26 and -1 find it.
    for (const LineAt& l : {LineAt{0, {"Перший рядок\n", 0, 13}},
                            LineAt{12, {"Перший рядок\n", 0, 13}}, // at the line break
                            LineAt{13, {"Другий\n", 13, 20}}, LineAt{19, {"Другий\n", 13, 20}},
                            LineAt{23, {"Третій", 20, 26}}, LineAt{26, {"Третій", 20, 26}},
                            LineAt{-1, {"Третій", 20, 26}}}) {
        EXPECT_EQ(pieceAt(*text, l.offset, QAccessible::LineBoundary), l.line) << l.offset;
    }
    // Unlike the line, the word leaves out the break: offset 14 gives 13 to 19, while the line
    // there runs to 20.
    EXPECT_EQ(pieceAt(*text, 14, QAccessible::WordBoundary), (Piece{"Другий", 13, 19}));
    EXPECT_EQ(pieceAt(*text, 14, QAccessible::CharBoundary), (Piece{"р", 14, 15}));
    // At the very end: the word and the sentence that end there, no character.
    EXPECT_EQ(pieceAt(*text, 26, QAccessible::WordBoundary), (Piece{"Третій", 20, 26}));
    EXPECT_EQ(pieceAt(*text, -1, QAccessible::SentenceBoundary), (Piece{"Третій", 20, 26}));
    EXPECT_EQ(pieceAt(*text, 26, QAccessible::CharBoundary), (Piece{"", -1, -1}));
    memo.AppendLine(QStringLiteral("Кінець."));
    // The new line's break is at 26 and its word at 27 to 33. The full stop is a piece of its own,
    // 33 to 34, so it is what ends the text and not the word before it.
    EXPECT_EQ(pieceAt(*text, -1, QAccessible::WordBoundary), (Piece{".", 33, 34}));
}

TEST(AccessibleLogMemo, ReportsAndTakesTheSelectionAndTheCaret) {
    formkit::LogMemo memo;
    memo.resize(300, 120);
    memo.AppendLine(QStringLiteral("Перший рядок"));
    memo.AppendLine(QStringLiteral("Другий рядок"));
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    QAccessibleTextInterface* text = textOf(&memo);
    ASSERT_NE(text, nullptr);
    int start = -1, end = -1;
    EXPECT_EQ(text->selectionCount(), 0);
    // Appending lines does not move the caret; it is still at the start.
    EXPECT_EQ(text->cursorPosition(), 0);

    memo.SelectAll();
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    // 12 + 1 + 12 characters: the break between the lines counts as selected too.
    EXPECT_EQ(std::pair(start, end), std::pair(0, 25));
    EXPECT_EQ(text->cursorPosition(), 25);

    // Selected from the keyboard, backwards: the caret is at the start.
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    // Goes back one word from the end at 25. The second line starts at 13 and its last word at 20,
    // so 20 to 25 is selected.
    QTest::keyClick(&memo, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    text->selection(0, &start, &end);
    // Start and end are reported in text order although the selection was made backwards; the
    // caret's place at 20 is what tells the direction.
    EXPECT_EQ(std::pair(start, end), std::pair(20, 25));
    EXPECT_EQ(text->cursorPosition(), 20);

    // A reader selects across the line break, and the memo copies what it selected.
    text->setSelection(0, 7, 19);
    EXPECT_EQ(memo.SelectedText(), QStringLiteral("рядок\nДругий"));
    // A selection set by a reader leaves the caret at its end, as one made forwards from the
    // keyboard would.
    EXPECT_EQ(text->cursorPosition(), 19);
    // Takes away the selection, not the selected text.
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(memo.SelectedText(), QString());
    text->setCursorPosition(3);
    EXPECT_EQ(text->cursorPosition(), 3);

    // Where a character is drawn is where a point finds it.
    for (int offset : {0, 4, 14, 24}) {
        const QRect drawn = text->characterRect(offset);
        ASSERT_FALSE(drawn.isEmpty()) << offset;
        EXPECT_EQ(text->offsetAtPoint(drawn.topLeft() + QPoint(1, drawn.height() / 2)), offset);
    }
    // Ten pixels left of and above the memo, so no character may be found.
    EXPECT_EQ(text->offsetAtPoint(memo.mapToGlobal(QPoint(-10, -10))), -1);
}

TEST(AccessibleLogMemo, AnnouncesAppendedLinesAndClear) {
    formkit::LogMemo memo;
    formkit::testing::AccessibilityEvents events;
    memo.AppendLine(QStringLiteral("Авто 1"));
    memo.AppendLine(QStringLiteral("Авто 2\r\nАвто 3"));
    memo.AppendLine(QString());
    memo.Clear();
    memo.Clear(); // nothing left to remove
    memo.AppendLine(QStringLiteral("знову"));
    using Change = formkit::testing::AccessibilityEvents::TextChange;
    std::vector<std::tuple<QAccessible::Event, int, QString>> told;
    for (const Change& change : events.TextChanges()) {
        EXPECT_EQ(change.object, &memo);
        told.emplace_back(change.type, change.position, change.text);
    }
    // The text grows from 6 to 20 characters with the second call, as two breaks and two lines of
    // 6 add 14, and to 21 with the empty line, which adds just its break. A break is told at the
    // front of the line it makes room for. Clear tells all 21 characters as one removal at 0, the
    // second Clear tells nothing, and the next line starts at 0 without a break.
    const decltype(told) expected{
        {QAccessible::TextInserted, 0, QStringLiteral("Авто 1")},
        {QAccessible::TextInserted, 6, QStringLiteral("\nАвто 2\nАвто 3")},
        {QAccessible::TextInserted, 20, QStringLiteral("\n")},
        {QAccessible::TextRemoved, 0, QStringLiteral("Авто 1\nАвто 2\nАвто 3\n")},
        {QAccessible::TextInserted, 0, QStringLiteral("знову")},
    };
    EXPECT_EQ(told, expected);
}

} // namespace
