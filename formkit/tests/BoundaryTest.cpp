/*
 * Checks how formkit turns exceptions, messages and save questions into dialogs, and how it reads
 * colours, without a user at the screen. A MessageRecorder or SaveDialogAnswer created before the
 * call takes the box or answers the question while it is in scope, and the test then reads what it
 * noted. The remembered save folder outlives a single dialog, so the order of NoteSaved and
 * RunSaveDialog calls matters.
 */
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Dialogs.h"
#include "formkit/Error.h"
#include "formkit/testing/MessageRecorder.h"
#include "formkit/testing/SaveDialogAnswer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

using formkit::BoxKind;
using formkit::testing::MessageRecorder;

TEST(Boundary, ShowsWhatEscapesAHandlerAndAbandonsTheRest) {
    // Shared by the rows whose own text must not be shown: the English one, the length error and
    // the thrown int.
    const QString kInternal = QStringLiteral("Внутрішня помилка програми: дію не виконано.");
    struct Case {
        const char* name;
        // Each row throws a different type from its own function, so one loop can run them all
        // through guarded.
        std::function<void()> fail;
        QString shown;
    };
    // The first two rows expect the exception's own text, while running out of memory has a
    // sentence of its own. Reserving one more than max_size() throws std::length_error before any
    // memory is asked for, and the thrown int has no what() to read.
    const Case cases[] = {
        {"formkit::Error", [] { throw formkit::Error("Файл \"1.bmp\" не знайдено."); },
         QStringLiteral("Файл \"1.bmp\" не знайдено.")},
        {"a model's error, in Ukrainian",
         [] { throw std::runtime_error("Не вдалося прочитати картинку «1.bmp»"); },
         QStringLiteral("Не вдалося прочитати картинку «1.bmp»")},
        // No English text of a library ever reaches the box.
        {"std::exception in English",
         [] { throw std::invalid_argument("'x' is not a valid integer value"); }, kInternal},
        {"std::bad_alloc", [] { throw std::bad_alloc(); },
         QStringLiteral("Програмі забракло пам'яті: дію не виконано. Закрийте інші програми "
                        "й спробуйте ще раз.")},
        {"a string too long", [] { std::string().reserve(std::string().max_size() + 1); },
         kInternal},
        {"not a std::exception", [] { throw 42; }, kInternal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, so the count of one box below belongs to this row alone.
        MessageRecorder boxes;
        bool restRan = false;
        const bool completed = formkit::guarded([&] {
            c.fail();
            // Not reached, since fail() throws; the flag shows that guarded neither resumes nor
            // repeats the body.
            restRan = true;
        });
        EXPECT_FALSE(completed);
        EXPECT_FALSE(restRan);
        // An ASSERT, because the lines below index the first box.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::Error);
        EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("formkit_tests"));
        EXPECT_EQ(boxes.boxes()[0].text, c.shown);
    }
}

TEST(Boundary, AThrowingClickHandlerShowsTheErrorAndTheProgramGoesOn) {
    MessageRecorder boxes;
    QPushButton button(QStringLiteral("Почати"));
    int clicks = 0;
    formkit::onClick(&button, [&] {
        // Counted before the throw, so clicks tells how often the handler ran although it fails
        // each time.
        ++clicks;
        throw formkit::Error("Помилка");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows that an exception in the first neither left the event loop nor cut
    // the connection: two runs, two error boxes.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxes.errors(), QStringList({QStringLiteral("Помилка"), QStringLiteral("Помилка")}));
}

TEST(Boundary, MessageBoxesAreTitledWithTheProgramName) {
    MessageRecorder boxes;
    // No title is passed, yet the box must carry the program's name, and its kind must be Message
    // and not Error.
    formkit::ShowMessage(nullptr, QStringLiteral("Впевніться що всі дані введені вірно!"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::Message);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("formkit_tests"));
    EXPECT_EQ(boxes.messages(),
              QStringList(QStringLiteral("Впевніться що всі дані введені вірно!")));
}

TEST(Boundary, BoxesOpenedWhileABoxIsAnsweredAreRecordedInOrder) {
    int nested = 0;
    MessageRecorder boxes([&](const formkit::testing::RecordedBox& box) {
        // The callback runs for the nested box too. For "перше" nested goes from 0 to 1 and the
        // second box opens; for "друге" the text differs and nothing more opens, so the recursion
        // ends.
        if (box.text == QStringLiteral("перше") && nested++ == 0) {
            formkit::ShowMessage(nullptr, QStringLiteral("друге"));
        }
    });
    formkit::ShowMessage(nullptr, QStringLiteral("перше"));
    // The outer box comes first, so it is recorded before its callback runs; the other way round
    // the list would be reversed.
    EXPECT_EQ(boxes.messages(), QStringList({QStringLiteral("перше"), QStringLiteral("друге")}));
}

TEST(SaveDialog, IsAnsweredByTheInnermostAnswerAndCancelGivesNothing) {
    using formkit::testing::SaveDialogAnswer;
    SaveDialogAnswer outer(QStringLiteral("/tmp/log.txt"));
    {
        // An empty answer stands for Cancel. While it is in scope it hides the outer one, and the
        // end of the block gives the turn back.
        SaveDialogAnswer cancel(std::nullopt);
        EXPECT_EQ(formkit::RunSaveDialog(nullptr), std::nullopt);
        EXPECT_EQ(cancel.timesAsked(), 1);
    }
    EXPECT_EQ(formkit::RunSaveDialog(nullptr),
              std::optional<QString>(QStringLiteral("/tmp/log.txt")));
    // One and not two: the question taken by the inner answer does not count here.
    EXPECT_EQ(outer.timesAsked(), 1);
}

TEST(SaveDialog, OpensInTheFolderOfTheLastNotedSave) {
    using formkit::testing::SaveDialogAnswer;
    SaveDialogAnswer answer(std::nullopt);
    formkit::NoteSaved(QStringLiteral("/tmp/first/log.txt"));
    formkit::RunSaveDialog(nullptr);
    // Asked again with no new save noted: the cancelled dialog before it must not change the
    // folder, so /tmp/first is expected twice.
    formkit::RunSaveDialog(nullptr);
    formkit::NoteSaved(QStringLiteral("/var/tmp/second.txt"));
    formkit::RunSaveDialog(nullptr);
    EXPECT_EQ(answer.folders(),
              QStringList({QStringLiteral("/tmp/first"), QStringLiteral("/tmp/first"),
                           QStringLiteral("/var/tmp")}));
}

TEST(Colors, TColorsAreReadAsBlueGreenRed) {
    // 255 is 0x0000FF, and the low byte is red; read the other way round it would be pure blue.
    EXPECT_EQ(formkit::FromTColor(255), QColor(255, 0, 0));
    // 10789024 is 0xA4A0A0: blue 164, green 160, red 160. QColor takes them in the order red,
    // green, blue.
    EXPECT_EQ(formkit::FromTColor(10789024), QColor(160, 160, 164));
}

TEST(Colors, BackgroundTakesThePaletteColourOfTheSystemColour) {
    QWidget panel;
    formkit::SetBackground(&panel, formkit::SystemColor::MenuHighlight);
    // Without this flag a child widget does not paint its Window colour, and setting the palette
    // alone would show nothing.
    EXPECT_TRUE(panel.autoFillBackground());
    // The expected colour is read from the application's palette, so the test holds under any
    // theme.
    EXPECT_EQ(panel.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Highlight));
}

} // namespace
