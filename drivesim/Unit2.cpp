#include "Unit2.h"

#include "formkit/Accessibility.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "model/RoadEvents.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace drivesim {

TForm2* Form2 = nullptr;

namespace {

// The spaces are part of the text: the title is centred by hand, and the arrows line up as
// they were typed.
const char* const kHelpLines[] = {
    "                     Справка",   "", "RETURN -> Завести автомобіль", "",
    "W -> Збільшитии швидкість",      "", "S -> Зменшити швидкість",      "",
    "A -> Поворот на ліво",           "", "D -> Поворот на право",        "",
    "UP -> Збільшити передачу ",      "", "DOWN -> Зменшити передачу ",   "",
    "SPACE -> Активувати ручник",     "", "Z ->  Заправити автомобіль",   "",
    "V -> Відремонтувати автомобіль",
};

// After the keys, what the judging of each road event expects, a paragraph each.
void AppendRoadEventRules(QStringList& lines) {
    const auto general = RoadEventRulesInGeneral();
    lines.append(QString());
    for (const std::string_view line : general) {
        lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        lines.append(QString());
    }
    for (const ExpectedReaction& expected : ExpectedReactions()) {
        lines.append(QString::fromUtf8(expected.reaction.data(),
                                       static_cast<qsizetype>(expected.reaction.size())));
        lines.append(QString());
    }
    // Keys beside the car's: the menu, and the log for a screen reader.
    lines.append(QStringLiteral("F10 відкриває меню «Настройки»; Ctrl+L читає програмі читання з "
                                "екрана три останні рядки журналу подій."));
}

} // namespace

TForm2::TForm2() {
    formkit::controls::SetFixedWindowFlags(this);
    SetCaption(QStringLiteral("Справка"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);
    setFixedSize(267, 372);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(40, 16, 193, 329);
    QStringList lines;
    for (const char* line : kHelpLines) {
        lines.append(QString::fromUtf8(line));
    }
    const int keyLines = static_cast<int>(lines.size());
    AppendRoadEventRules(lines);
    RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
    // The key list stays a line a key beside the scroll bar the road events bring; those wrap.
    QTextCursor cursor(RichEdit1->document());
    cursor.setPosition(RichEdit1->document()->findBlockByNumber(keyLines - 1).position(),
                       QTextCursor::KeepAnchor);
    QTextBlockFormat unbroken;
    unbroken.setNonBreakableLines(true);
    cursor.mergeBlockFormat(unbroken);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Display only, and the one control of the window: it has the focus, Tab stays on it, the
    // arrows move its caret line by line and a reader reads it all from there.
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setFocusPolicy(Qt::StrongFocus);
    formkit::MarkTextDisplay(RichEdit1);
    RichEdit1->setAccessibleName(QStringLiteral("Клавіші керування"));
    RichEdit1->setFocus();

    SetLeft(508);
    SetTop(124);
}

TForm2::~TForm2() {
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

} // namespace drivesim
