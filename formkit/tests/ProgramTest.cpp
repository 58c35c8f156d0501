/*
 * Checks how a formkit program starts, reports errors, owns its forms and ends. Several tests
 * start a whole program through run and hand it a callback that creates the forms. Zero-delay
 * timers queued in that callback fire once the event loop turns, and closing the first form
 * created ends the loop, so run returns. LoggingForm writes its events to a vector owned by the
 * test, and the order tests compare that vector after run. The remaining tests need no running
 * program and look at the environment check, the save dialog, the style and the font.
 */
#include "formkit/Program.h"
#include "formkit/Error.h"
#include "formkit/testing/MessageRecorder.h"

#include "formkit/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using formkit::testing::MessageRecorder;

// runProgram changes the program's name; the other tests expect the test main's.
struct ProgramTest : ::testing::Test {
    // Runs after each test, even a failed one, so a changed name does not leak into the next.
    void TearDown() override { formkit::InitProgram("formkit_tests"); }

    // The name sits in a writable local array because argv takes char*, and the null after it ends
    // the list as argc 1 promises. Both live until runProgram has returned.
    int run(const std::function<void()>& createForms) {
        char name[] = "probe";
        char* argv[] = {name, nullptr};
        return formkit::runProgram(1, argv, "probe", drawIcon, createForms);
    }

    // Paints only the square from 64 to 191 in both directions. The icon test relies on the rest
    // staying untouched: it expects red in the middle and transparency near the corner.
    static void drawIcon(QPainter& painter) { painter.fillRect(64, 64, 128, 128, Qt::red); }
};

// Each case throws from the createForms callback, before any form exists. A text in Ukrainian is
// shown as it is; an English text, or a thrown value that carries no text, is replaced by the
// general message.
TEST_F(ProgramTest, AnErrorThatEscapesStartUpIsShownAndTheStatusIsZero) {
    const QString kInternal = QStringLiteral("Внутрішня помилка програми: дію не виконано.");
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString shown;
    };
    const Case cases[] = {
        {"formkit::Error", [] { throw formkit::Error("Немає вікна"); },
         QStringLiteral("Немає вікна")},
        {"std::exception in Ukrainian", [] { throw std::runtime_error("Погано"); },
         QStringLiteral("Погано")},
        // No English text of a library reaches the box.
        {"std::exception in English", [] { throw std::runtime_error("bad"); }, kInternal},
        {"not a std::exception", [] { throw 7; }, kInternal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the count of one box below belongs to this case alone.
        MessageRecorder boxes;
        EXPECT_EQ(run(c.fail), 0);
        // Must stop the test on failure, since the lines below read element 0.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].kind, formkit::BoxKind::Error);
        EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("probe"));
        EXPECT_EQ(boxes.boxes()[0].text, c.shown);
    }
}

// Records its life, so a test can see the order of creation, activation and destruction.
class LoggingForm : public formkit::Form {
public:
    LoggingForm(std::vector<QString>& log, QString name) : log_(log), name_(std::move(name)) {}
    ~LoggingForm() override { log_.push_back(name_ + QStringLiteral(" destroyed")); }

protected:
    void FormActivate() override { log_.push_back(name_ + QStringLiteral(" activated")); }
    void FormClose() override { log_.push_back(name_ + QStringLiteral(" closed")); }

private:
    // A reference, because the destructor still writes to it: the vector has to outlive the form.
    // The tests declare it before they call run.
    std::vector<QString>& log_;
    QString name_;
};

TEST_F(ProgramTest, TheLoopRunsUntilTheFirstFormCreatedIsClosed) {
    std::vector<QString> log;
    const int status = run([&] {
        LoggingForm* first = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form1"));
        LoggingForm* second = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form2"));
        // Queued during start-up, so it fires only when the loop is already running.
        QTimer::singleShot(0, [&log, first, second] {
            second->Show();
            second->Close(); // not the main form: the program goes on
            // A second timer, not a direct call: it needs another turn of the loop. Had closing
            // Form2 ended the program, "still running" would be missing from the log.
            QTimer::singleShot(0, [&log, first] {
                log.push_back(QStringLiteral("still running"));
                first->Close();
            });
        });
    });
    EXPECT_EQ(status, 0);
    // Forms are destroyed in the reverse order of creation, and only after the main form has
    // closed.
    const std::vector<QString> expected = {
        "Form1 activated", "Form2 activated", "Form2 closed",    "still running",
        "Form1 closed",    "Form2 destroyed", "Form1 destroyed",
    };
    EXPECT_EQ(log, expected);
}

// A window the first frame does not show is made on first use, and owned like the others.
TEST_F(ProgramTest, AFormMadeWhileTheLoopRunsIsOwnedAndDestroyedBeforeTheEarlierOnes) {
    std::vector<QString> log;
    const int status = run([&] {
        LoggingForm* first = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form1"));
        QTimer::singleShot(0, [&log, first] {
            LoggingForm* later = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form2"));
            later->Show();
            QTimer::singleShot(0, [first] { first->Close(); });
        });
    });
    EXPECT_EQ(status, 0);
    // The test never closes Form2 itself. It is still open when Form1 closes, and the end of the
    // program closes it before either form is destroyed.
    const std::vector<QString> expected = {
        "Form1 activated", "Form2 activated", "Form1 closed",
        "Form2 closed",    "Form2 destroyed", "Form1 destroyed",
    };
    EXPECT_EQ(log, expected);
    EXPECT_THROW(formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form3")), std::logic_error)
        << "the program has ended";
}

TEST_F(ProgramTest, StartUpNamesTheApplicationAndGivesItsWindowsTheIcon) {
    QString desktopFileName;
    QString version;
    QImage icon;
    std::vector<QString> log;
    run([&] {
        LoggingForm* form = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form1"));
        // Read inside the callback and copied to locals, because the form is gone once run
        // returns.
        desktopFileName = QGuiApplication::desktopFileName();
        version = QCoreApplication::applicationVersion();
        icon = form->windowIcon().pixmap(48, 48).toImage();
        // Without this the loop would have no reason to end and run would not return.
        QTimer::singleShot(0, [form] { form->Close(); });
    });
    // The last part is the program name given to run.
    EXPECT_EQ(desktopFileName, QStringLiteral("ua.vehiclesims.probe"));
    EXPECT_FALSE(version.isEmpty());
    EXPECT_TRUE(version.front().isDigit()) << version.toStdString();
    // The size has to hold before single pixels are read: (24, 24) is the middle of a 48 pixel
    // image, (2, 2) lies near its corner.
    ASSERT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(icon.pixelColor(24, 24), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(2, 2).alpha(), 0) << "transparent around the drawing";
}

TEST_F(ProgramTest, WithoutADisplayOrAChosenPlatformThereIsNoGraphicalSession) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
        bool none;
    };
    // An empty value counts as not set. One filled variable of the three is enough for a session,
    // and a chosen platform such as offscreen needs no display at all.
    const Case cases[] = {
        {"", "", "", true},
        {":0", "", "", false},
        {"", "wayland-0", "", false},
        {"", "", "offscreen", false},
    };
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
        // The variables belong to the whole process, so their values are put back at the end for
        // the tests that follow.
        saved[i] = qgetenv(names[i]);
    }
    for (const Case& c : cases) {
        const char* values[] = {c.display, c.wayland, c.platform};
        for (int i = 0; i < 3; ++i) {
            qputenv(names[i], values[i]);
        }
        // Does not stop the test on failure; leaving here would skip the restoring loop below.
        EXPECT_EQ(formkit::NoGraphicalSession(), c.none)
            << c.display << "|" << c.wayland << "|" << c.platform;
    }
    for (int i = 0; i < 3; ++i) {
        qputenv(names[i], saved[i]);
    }
}

// Qt's own dialogs speak the programs' language.
TEST_F(ProgramTest, TheSaveDialogsCancelButtonIsInUkrainian) {
    QString cancelText;
    // Has to be queued before RunSaveDialog, which blocks until the dialog ends. The timer then
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&cancelText] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        // Taken before the click, which ends the dialog.
        cancelText = cancel->text();
        cancel->click();
    });
    // A cancelled dialog gives no value rather than an empty path.
    EXPECT_EQ(formkit::RunSaveDialog(nullptr), std::nullopt);
    EXPECT_EQ(cancelText, QStringLiteral("Скасувати"));
}

TEST_F(ProgramTest, CreateFormOutsideTheProgramIsRefused) {
    std::vector<QString> log;
    EXPECT_THROW(formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form1")), std::logic_error);
}

// The program's style reads the extension button's icon only when it is drawn; it is the
// classic style's own.
TEST_F(ProgramTest, AMenuBarsExtensionButtonShowsTheClassicStylesIcon) {
    formkit::Form form;
    form.MenuBar()->addMenu(QStringLiteral("Файл"));
    // QMenuBar creates this button itself as a child, so it can be found only by its type.
    auto* button = form.MenuBar()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    const std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    const QIcon expected = classic->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Two null icons would give equal empty images, and the comparison below would pass without
    // showing anything.
    ASSERT_FALSE(expected.isNull());
    for (const int size : {16, 32}) {
        EXPECT_EQ(button->icon().pixmap(size, size).toImage(),
                  expected.pixmap(size, size).toImage())
            << size;
    }
    EXPECT_EQ(QApplication::style()->standardPalette(), classic->standardPalette());
}

TEST_F(ProgramTest, TheProgramFontFallsBackToAnInstalledSansSerifOfEightPoints) {
    const QFont font = QApplication::font();
    // QFont reports the family asked for, while QFontInfo reports the one really used. The two
    // differ here, which is the fallback; the test therefore depends on the fonts installed.
    EXPECT_EQ(font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
}

} // namespace
