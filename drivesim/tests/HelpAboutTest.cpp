// The help and about windows.
#include "WindowFixture.h"

#include "formkit/Colors.h"

#include "formkit/testing/Accessible.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace drivesim::testing {
namespace {

using HelpAndAbout = WindowTest;

// The text is compared character by character, including the indent of the title, the space after
// the UP and DOWN lines and the double space in the Z line. Blank lines between the entries count
// as lines of their own.
TEST_F(HelpAndAbout, HelpListsTheKeysLineByLineWithTheirSpaces) {
    const QStringList expected{
        QStringLiteral("                     Справка"),   QString(),
        QStringLiteral("RETURN -> Завести автомобіль"),   QString(),
        QStringLiteral("W -> Збільшитии швидкість"),      QString(),
        QStringLiteral("S -> Зменшити швидкість"),        QString(),
        QStringLiteral("A -> Поворот на ліво"),           QString(),
        QStringLiteral("D -> Поворот на право"),          QString(),
        QStringLiteral("UP -> Збільшити передачу "),      QString(),
        QStringLiteral("DOWN -> Зменшити передачу "),     QString(),
        QStringLiteral("SPACE -> Активувати ручник"),     QString(),
        QStringLiteral("Z ->  Заправити автомобіль"),     QString(),
        QStringLiteral("V -> Відремонтувати автомобіль"),
    };
    const QStringList lines = form2->RichEdit1->toPlainText().split(QLatin1Char('\n'));
    // Compares just the leading lines, so the text after the key list can change without touching
    // this test.
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_EQ(lines.value(expected.size()), QString()) << "the road events follow the keys";
    EXPECT_TRUE(form2->RichEdit1->isReadOnly());
    EXPECT_EQ(form2->RichEdit1->geometry(), QRect(40, 16, 193, 329));
    EXPECT_EQ(form2->Caption(), QStringLiteral("Справка"));
    EXPECT_EQ(form2->size(), QSize(267, 372));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form2->minimumSize(), form2->maximumSize());
    EXPECT_EQ(form2->OuterGeometry().topLeft(), QPoint(508, 124));
    EXPECT_FALSE(form2->isVisible());
}

// Positions are exact, but widths are checked against what the text needs, because that depends on
// the font in use. Rows with a null text only have to show something.
TEST_F(HelpAndAbout, AboutShowsSixLabelsOnTheTitleTextColour) {
    struct Row {
        QLabel* label;
        QPoint at;
        const char* text; // null: a line of our own about the project
    };
    const Row rows[] = {
        {form3->Label2, {96, 16}, "Назва Роботи"},
        {form3->Label4, {24, 48}, "Програма, що моделює роботу автомобіля"},
        {form3->Label3, {16, 80}, "Предмет: Обєктно Орієнтовне Програмування"},
        {form3->Label5, {64, 176}, nullptr},
        {form3->Label1, {64, 200}, nullptr},
        {form3->Label6, {112, 224}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label->objectName().toStdString());
        EXPECT_EQ(row.label->pos(), row.at);
        if (row.text != nullptr) {
            EXPECT_EQ(row.label->text(), QString::fromUtf8(row.text));
        } else {
            EXPECT_FALSE(row.label->text().isEmpty());
        }
        // A label narrower than its size hint would cut its text; the next check catches one that
        // runs over the edge of the window.
        EXPECT_GE(row.label->width(), row.label->sizeHint().width());
        EXPECT_TRUE(form3->rect().contains(row.label->geometry())) << "cut off by the window";
    }
    EXPECT_EQ(form3->Caption(), QStringLiteral("Про Програму"));
    EXPECT_EQ(form3->size(), QSize(268, 250));
    EXPECT_EQ(form3->OuterGeometry().topLeft(), QPoint(399, 247));
    // The expected colour is taken from the application's palette through the same role mapping,
    // not written as a fixed value, so the check holds under whatever palette the test runs with.
    EXPECT_EQ(
        form3->palette().color(QPalette::Active, QPalette::Window),
        QApplication::palette(form3.get())
            .color(QPalette::Active, formkit::PaletteRole(formkit::SystemColor::CaptionText)));
    EXPECT_FALSE(form3->isVisible());
}

// Opening either window blocks until it is closed, so the closing step has to be queued before the
// window is opened. The table runs both windows through both ways of closing.
TEST_F(HelpAndAbout, EscClosesEachAsItsTitleBarButtonDoes) {
    struct Case {
        const char* name;
        std::function<formkit::Form*(WindowTest&)> window;
        std::function<void(TForm1&)> open;
        bool byEsc; // else the title-bar button
    };
    const auto help = [](WindowTest&) -> formkit::Form* { return Form2; };
    const auto about = [](WindowTest&) -> formkit::Form* { return Form3; };
    const Case cases[] = {
        {"help, Esc", help, [](TForm1& main) { main.N2Click(); }, true},
        {"help, title bar", help, [](TForm1& main) { main.N2Click(); }, false},
        {"about, Esc", about, [](TForm1& main) { main.N3Click(); }, true},
        {"about, title bar", about, [](TForm1& main) { main.N3Click(); }, false},
    };
    ShowMainWindow();
    // Showing the main window brings up a prompt. Clearing it here lets the last check prove that
    // closing a window does not bring up another.
    boxes.clear(); // the start prompt
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formkit::Form* window = c.window(*this);
        bool wasOpen = false;
        // The zero timer fires once the opened window runs its own event loop. Queued after c.open
        // it would come too late, because that call would already be waiting for the window to
        // close. Capturing by reference works because c.open returns while these locals are still
        // alive.
        QTimer::singleShot(0, [&] {
            // Noted here and checked after the return. It must be the active modal widget, not
            // merely visible.
            wasOpen = window->isVisible() && QApplication::activeModalWidget() == window;
            if (c.byEsc) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else {
                // Closes the native window, so the form receives a close event as it does from its
                // title bar, where calling the form's own slot would bypass that path.
                window->windowHandle()->close();
            }
        });
        c.open(*form1); // returns when the window has closed
        EXPECT_TRUE(wasOpen);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(form1->isVisible());
    }
    EXPECT_TRUE(boxes.messages().isEmpty()) << "no second start prompt";
}

// Each view holds the role, the name and the text that assistive software gets. The windows must
// appear as dialogs and the labels as static text, while the help text is the value of a control
// that has a separate name.
TEST_F(HelpAndAbout, AScreenReaderHearsDialogsWithTheHelpTextAndTheAboutLines) {
    using formkit::testing::AccessibleView;
    using formkit::testing::Read;
    struct Row {
        QObject* control;
        AccessibleView view;
    };
    const Row rows[] = {
        {form2.get(), {"Dialog", "Справка", ""}},
        {form2->RichEdit1, {"EditableText", "Клавіші керування", form2->RichEdit1->toPlainText()}},
        {form3.get(), {"Dialog", "Про Програму", ""}},
        {form3->Label2, {"StaticText", "Назва Роботи", ""}},
        {form3->Label4, {"StaticText", "Програма, що моделює роботу автомобіля", ""}},
        {form3->Label3, {"StaticText", "Предмет: Обєктно Орієнтовне Програмування", ""}},
        {form3->Label5, {"StaticText", form3->Label5->text(), ""}},
        {form3->Label1, {"StaticText", form3->Label1->text(), ""}},
        {form3->Label6, {"StaticText", form3->Label6->text(), ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(Read(row.control), row.view);
    }
    // The row for RichEdit1 compares the spoken text with the control's own, so it would also pass
    // if both had lost their spaces. This check fixes the indent of the title.
    EXPECT_TRUE(form2->RichEdit1->toPlainText().startsWith(QStringLiteral("      ")));
}

} // namespace
} // namespace drivesim::testing
