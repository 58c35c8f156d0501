#include "formkit/Program.h"
#include "formkit/Error.h"
#include "formkit/testing/MessageRecorder.h"

#include <QApplication>
#include <QFontInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using formkit::testing::MessageRecorder;

// runProgram changes the program's name; the other tests expect the test main's.
struct ProgramTest : ::testing::Test {
    void TearDown() override { formkit::InitProgram("formkit_tests"); }

    int run(const std::function<void()>& createForms) {
        char name[] = "probe";
        char* argv[] = {name, nullptr};
        return formkit::runProgram(1, argv, "probe", createForms);
    }
};

TEST_F(ProgramTest, AnErrorThatEscapesStartUpIsShownAndTheStatusIsZero) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString shown;
    };
    const Case cases[] = {
        {"formkit::Error", [] { throw formkit::Error("Немає вікна"); },
         QStringLiteral("Немає вікна")},
        {"std::exception", [] { throw std::runtime_error("bad"); }, QStringLiteral("bad")},
        {"not a std::exception", [] { throw 7; }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder boxes;
        EXPECT_EQ(run(c.fail), 0);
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
    std::vector<QString>& log_;
    QString name_;
};

TEST_F(ProgramTest, TheLoopRunsUntilTheFirstFormCreatedIsClosed) {
    std::vector<QString> log;
    const int status = run([&] {
        LoggingForm* first = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form1"));
        LoggingForm* second = formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form2"));
        QTimer::singleShot(0, [&log, first, second] {
            second->Show();
            second->Close(); // not the main form: the program goes on
            QTimer::singleShot(0, [&log, first] {
                log.push_back(QStringLiteral("still running"));
                first->Close();
            });
        });
    });
    EXPECT_EQ(status, 0);
    const std::vector<QString> expected = {
        "Form1 activated", "Form2 activated", "Form2 closed",    "still running",
        "Form1 closed",    "Form2 destroyed", "Form1 destroyed",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(ProgramTest, CreateFormOutsideTheProgramIsRefused) {
    std::vector<QString> log;
    EXPECT_THROW(formkit::CreateForm<LoggingForm>(log, QStringLiteral("Form1")), std::logic_error);
}

TEST_F(ProgramTest, TheProgramFontFallsBackToAnInstalledSansSerifOfEightPoints) {
    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
}

} // namespace
