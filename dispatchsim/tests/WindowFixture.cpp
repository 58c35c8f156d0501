/*
 * Builds a fresh pair of program windows for each test and operates them as a user would, with
 * synthetic mouse clicks and key presses. The constructor publishes the windows through the
 * program's globals and fixes the clocks, and the destructor undoes both. The helpers build on
 * each other: StartRun goes through ShowConfiguration and Click, and Order through Click and Type.
 * Time in the operation window advances only when Tick calls its handler.
 */
#include "WindowFixture.h"

#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <string>

namespace dispatchsim::testing {

namespace {

// QTest::keyClicks takes ASCII only; other letters go as key events carrying their text.
void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

} // namespace

FleetWindowTest::FleetWindowTest() {
    boxes.emplace();
    form1 = std::make_unique<TForm1>();
    form2 = std::make_unique<TForm2>();
    // The program's own code reaches the windows through these globals, while the fixture keeps
    // ownership.
    Form1 = form1.get();
    Form2 = form2.get();
    form1->SetTimeSource([] { return kSecond; });
    Fleet.setTimeSource([] { return kSecond; });
    form2->Timer->SetInterval(0);
}

FleetWindowTest::~FleetWindowTest() {
    // The globals stay set until both windows are gone. Fleet outlives the test, so its real clock
    // is put back.
    form2.reset();
    form1.reset();
    Form2 = nullptr;
    Form1 = nullptr;
    Fleet.setTimeSource([] { return std::time(nullptr); });
}

void FleetWindowTest::ShowConfiguration() {
    form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
}

void FleetWindowTest::StartRun() {
    ShowConfiguration();
    Click(form1->BtRandom);
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    ASSERT_TRUE(Fleet.isBuilt());
}

void FleetWindowTest::Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void FleetWindowTest::Type(QWidget* field, const QString& text) {
    // Select all and delete first, so that an empty text leaves the field empty.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    TypeKeys(field, text);
}

void FleetWindowTest::TypeCell(int column, int row, const QString& text) {
    ASSERT_FALSE(text.isEmpty());
    form1->Sg->SetCurrentCell(column, row);
    form1->Sg->setFocus();
    // The first key opens the cell's editor, which takes the rest.
    TypeKeys(form1->Sg, text.left(1));
    // If no editor opened, the focus is still on the grid and the next check stops the test.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, form1->Sg) << "the cell's editor did not open";
    TypeKeys(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents(); // the editor hands its text over through a queued call
    ASSERT_EQ(form1->Sg->Cell(column, row), text);
}

void FleetWindowTest::Order(int a, int b) {
    Click(form2->BtAddZ);
    Type(form2->SeA, QString::number(a));
    Type(form2->SeB, QString::number(b));
    Click(form2->BtYes);
}

void FleetWindowTest::Tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        form2->TimerTimer();
    }
}

void FleetWindowTest::ProcessEvents() {
    // Events posted by a handler in one round are delivered in the next.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

int FleetWindowTest::Distance(int x, int y) const {
    // Points count from 0 here: Distance(0, 1) reads the cell (1, 2). An empty cell makes
    // std::stoi throw.
    return std::stoi(form1->Sg->CellUtf8(x + 1, y + 1));
}

QString Stamp(int minuteOfRun) {
    // Two digits are a minimum: minute 6059 gives "100г.:59хв.".
    return QString::asprintf("%02dг.:%02dхв.", minuteOfRun / 60, minuteOfRun % 60);
}

} // namespace dispatchsim::testing
