// The configuration window: the grid's layout, the random fill and the start test.
#include "WindowFixture.h"

#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace dispatchsim::testing {
namespace {

using ConfigurationWindow = FleetWindowTest;

// The one text of the start test's refusal, whatever is missing. Tests compare the whole message
// list with it, so a second box or another wording fails them too.
const QString kCheckInput = QStringLiteral("Впевніться що всі дані введені вірно!");

// The headers of a grid laid out for n points, and how many columns and rows it shows.
void ExpectLaidOutFor(const formkit::StringGrid& grid, int n) {
    // The two extra columns and rows are the header and the base, so 10 points give 12 of each.
    // Cell takes the column first, then the row.
    EXPECT_EQ(grid.ColCount(), n + 2);
    EXPECT_EQ(grid.RowCount(), n + 2);
    EXPECT_EQ(grid.Cell(0, 0), QString());
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("База"));
    EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("База"));
    // The base holds index 1, which moves point k to index k + 1. For n = 0 the loop does not run
    // and the corner and the two base headers are all that is checked.
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(grid.Cell(0, k + 1), QString::number(k)) << "row header of point " << k;
        EXPECT_EQ(grid.Cell(k + 1, 0), QString::number(k)) << "column header of point " << k;
    }
}

// Every data cell of an n-point table: "0" on the diagonal, 5..14 elsewhere, symmetric.
void ExpectRandomTable(const formkit::StringGrid& grid, int n) {
    // Data indexes run from 1 (the base) to n + 1 (the last point), so 12 points mean 13 x 13
    // cells. The bounds come from n and not from ColCount, which lets a caller check cells the
    // grid does not display.
    for (int c = 1; c <= n + 1; ++c) {
        for (int r = 1; r <= n + 1; ++r) {
            const QString text = grid.Cell(c, r);
            if (c == r) {
                EXPECT_EQ(text, QStringLiteral("0")) << "cell " << c << ", " << r;
                // The diagonal has to leave here, because its 0 would fail the 5..14 check below.
                continue;
            }
            bool isNumber = false;
            const int km = text.toInt(&isNumber);
            EXPECT_TRUE(isNumber && km >= 5 && km <= 14)
                << "cell " << c << ", " << r << " holds \"" << text.toStdString() << "\"";
            EXPECT_EQ(text, grid.Cell(r, c)) << "cell " << c << ", " << r << " and its mirror";
        }
    }
}

TEST_F(ConfigurationWindow, BothWindowsShrinkNoFurtherThanTheirLayoutAndStayResizable) {
    struct Window {
        formkit::Form* form;
        QSize laidOut; // the outer size less the classic frame, menu bar included
    };
    for (const Window& window :
         {Window{form1.get(), QSize(471, 467)}, Window{form2.get(), QSize(510, 396)}}) {
        SCOPED_TRACE(window.form->Caption().toStdString());
        // The layout sizes in the table are compared after adding the height above the client
        // area, so the check follows the real height of the menu bar instead of a fixed number.
        const int bar = window.form->ClientArea().top();
        EXPECT_EQ(window.form->minimumSize(), window.laidOut + QSize(0, bar));
        // Equal minimum and maximum sizes would pin the window, so each direction needs a maximum
        // strictly above its minimum.
        EXPECT_GT(window.form->maximumWidth(), window.form->minimumWidth());
        EXPECT_GT(window.form->maximumHeight(), window.form->minimumHeight());
        // A widget's geometry is relative to its parent. Direct children alone can therefore be
        // compared with the form's own rectangle; deeper ones would be measured from another
        // origin.
        for (QWidget* control : window.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QMenuBar*>(control) != nullptr) {
                continue; // it spans the window, whatever its width
            }
            EXPECT_TRUE(QRect(QPoint(), window.form->minimumSize()).contains(control->geometry()))
                << control->objectName().toStdString();
        }
    }
}

TEST_F(ConfigurationWindow, StartShowsTheTwelveByTwelveGridAndRefusesAnImmediateStart) {
    // Before the window is shown the grid still has another size. The step from 6 to 12 shows that
    // the layout for 10 points happens on showing.
    EXPECT_EQ(form1->Sg->ColCount(), 6);
    EXPECT_EQ(form1->Sg->RowCount(), 6);
    ShowConfiguration();
    ExpectLaidOutFor(*form1->Sg, 10);
    // Every data cell starts empty, the diagonal too, and this is what the start below is refused
    // for: the other fields already hold enough to start, as the test with the raised point count
    // shows.
    for (int c = 1; c <= 11; ++c) {
        for (int r = 1; r <= 11; ++r) {
            EXPECT_EQ(form1->Sg->Cell(c, r), QString()) << "cell " << c << ", " << r;
        }
    }

    Click(form1->BtRun);
    EXPECT_EQ(boxes->messages(), QStringList{kCheckInput});
    EXPECT_TRUE(form1->isVisible());
    EXPECT_FALSE(form2->isVisible());
    EXPECT_FALSE(form2->Timer->Enabled());
}

TEST_F(ConfigurationWindow, RandomFillIsSymmetricWithZeroOnTheDiagonalAndFiveToFourteenElsewhere) {
    ShowConfiguration();
    Click(form1->BtRandom);
    ExpectRandomTable(*form1->Sg, 10);
    ExpectLaidOutFor(*form1->Sg, 10);
    // With 10 points the data ends at column 11, so column 12 is the first one a fill running too
    // far would touch.
    EXPECT_EQ(form1->Sg->Cell(12, 1), QString()) << "a cell beyond the point count";
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(ConfigurationWindow, TwoRandomFillsWithinOneSecondGiveTheSameTable) {
    ShowConfiguration();
    Click(form1->BtRandom);
    // Both snapshots are taken column by column in the same order, since the vectors are compared
    // element by element.
    std::vector<std::string> first;
    for (int c = 1; c <= 11; ++c) {
        for (int r = 1; r <= 11; ++r) {
            first.push_back(form1->Sg->CellUtf8(c, r));
        }
    }
    // A typed cell is overwritten by the second fill as well.
    TypeCell(2, 3, QStringLiteral("99"));
    Click(form1->BtRandom);
    std::vector<std::string> second;
    for (int c = 1; c <= 11; ++c) {
        for (int r = 1; r <= 11; ++r) {
            second.push_back(form1->Sg->CellUtf8(c, r));
        }
    }
    // The typed 99 lies outside 5..14, so no fill can produce it by chance. Equality therefore
    // also proves that cell (2, 3) was written again.
    EXPECT_EQ(first, second);
}

TEST_F(ConfigurationWindow, RaisedPointCountFillsAndTestsTheCellsTheGridDoesNotShow) {
    ShowConfiguration();
    Type(form1->SeCount, QStringLiteral("12"));
    // These 12 columns are still the layout for 10 points (10 + 2). A layout for the 12 typed here
    // would show 14.
    EXPECT_EQ(form1->Sg->ColCount(), 12) << "the displayed size waits for the next activation";

    Click(form1->BtRandom);
    EXPECT_EQ(form1->Sg->ColCount(), 12);
    EXPECT_EQ(form1->Sg->RowCount(), 12);
    // The displayed indexes end at 11, while this check reads up to 13: the fill follows the typed
    // count and the grid keeps text outside its displayed size.
    ExpectRandomTable(*form1->Sg, 12);

    // The start test looks at all 13 x 13 cells, the hidden ones included.
    const std::string hidden = form1->Sg->CellUtf8(13, 5);
    // Column 13 and row 5 stand for point 12 and point 4. It is the one empty cell of the table,
    // so a start test that stopped at the displayed cells would let the run begin.
    form1->Sg->SetCellUtf8(13, 5, "");
    Click(form1->BtRun);
    EXPECT_EQ(boxes->messages(), QStringList{kCheckInput});
    EXPECT_FALSE(form2->isVisible());

    form1->Sg->SetCellUtf8(13, 5, hidden);
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    ASSERT_TRUE(Fleet.isBuilt());
    EXPECT_EQ(Fleet.GetDisp().GetCountPoint(), 12);
    // A cell's column is where the distance starts and its row where it ends, each one above the
    // point's number: cell (13, 5) is the distance from 12 to 4.
    EXPECT_EQ(Fleet.GetDisp().GetDist(12, 4), std::stoi(hidden));
}

TEST_F(ConfigurationWindow, StartTestRefusesMissingInputWithOneMessage) {
    struct Case {
        const char* what;
        const char* name;
        const char* cars;
        const char* points;
        const char* cell; // the text of data cell (4, 6); nullptr leaves the random distance
        bool starts;
        // A cell that is not empty passes the start test even when it is no number. The conversion
        // then reports it while the operation window opens all the same, so such a case has starts
        // true and one error.
        int conversionErrors = 0; // shown while the run is built
    };
    const Case cases[] = {
        {"all filled", "Taxi", "5", "10", nullptr, true},
        {"an empty fleet name", "", "5", "10", nullptr, false},
        {"a fleet name of spaces", "   ", "5", "10", nullptr, true},
        {"no points", "Taxi", "5", "0", nullptr, false},
        {"no cars", "Taxi", "0", "10", nullptr, false},
        {"an empty car count", "Taxi", "", "10", nullptr, false},
        {"an empty point count", "Taxi", "5", "", nullptr, false},
        {"an empty cell", "Taxi", "5", "10", "", false},
        {"everything missing at once", "", "0", "0", "", false},
        {"a cell of one space", "Taxi", "5", "10", " ", true, 1},
        {"a cell of letters", "Taxi", "5", "10", "км", true, 1},
    };
    ShowConfiguration();
    Click(form1->BtRandom);
    // Kept so that each case can put the random distance back; otherwise a case would inherit the
    // cell text of the one before it.
    const std::string randomCell = form1->Sg->CellUtf8(4, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes->clear();
        Type(form1->EdNazva, QString::fromUtf8(c.name));
        Type(form1->SeCountAvto, QString::fromUtf8(c.cars));
        Type(form1->SeCount, QString::fromUtf8(c.points));
        // A null pointer and an empty text differ here: the first restores the random distance,
        // the second empties the cell.
        form1->Sg->SetCellUtf8(4, 6, c.cell != nullptr ? c.cell : randomCell);

        Click(form1->BtRun);
        EXPECT_EQ(form2->isVisible(), c.starts);
        EXPECT_EQ(form1->isVisible(), !c.starts);
        // Refusals are recorded as messages and conversion failures as errors. The case with one
        // space thus expects no message but one error.
        EXPECT_EQ(boxes->messages(), c.starts ? QStringList{} : QStringList{kCheckInput});
        EXPECT_EQ(boxes->errors().size(), c.conversionErrors);
        if (c.starts) {
            Click(form2->BtExit);
        }
        // The next case types into this window, so the loop must not go on without it.
        ASSERT_TRUE(form1->isVisible());
    }
}

// What is typed into a count stays as typed; the start refuses a number beyond a field's range
// with one message naming the field, after the start test, and nothing starts.
TEST_F(ConfigurationWindow, TypedCountsStayAsTypedAndTheStartRefusesThoseOutOfRange) {
    // One rule per field: 0 (or nothing) is missing input, anything else beyond the range is
    // named with the range the start takes.
    const QString cars = QStringLiteral("К-ть авто має бути від 1 до 10000");
    const QString fee = QStringLiteral("Плата за 1 км має бути від -2147483648 до 2147483647");
    const QString points = QStringLiteral("К-ть можливих точок призначення має бути від 1 до 1000");
    // The fill accepts 0 points where the start's range begins at 1, so the same bad count gives a
    // different text depending on the button.
    const QString fillPoints =
        QStringLiteral("К-ть можливих точок призначення має бути від 0 до 1000");
    struct Case {
        const char* cars;
        const char* fee;
        const char* points;
        QString message; // empty: the run starts with these very numbers
        const char* name = "Taxi";
    };
    // The cases sit on both sides of each limit, such as 10000 and 10001 cars. The twenty-digit
    // numbers fit no 64-bit integer and must still count as out of range, not as missing. Several
    // bad fields share one box, a line each, in the order cars, fee, points.
    const Case cases[] = {
        {"10000", "2", "10", {}},
        {"5", "-2", "10", {}},
        {"5", "2147483647", "10", {}},
        {"10001", "2", "10", cars},
        {"-5", "2", "10", cars},
        {"99999999999999999999", "2", "10", cars},
        {"5", "2147483648", "10", fee},
        {"5", "-2147483649", "10", fee},
        // A fee that is no number is none, not a fee of 0.
        {"5", "", "10", fee},
        {"5", "-", "10", fee},
        {"5", "", "1001", fee + QLatin1Char('\n') + points},
        {"5", "2", "-5", points},
        {"5", "2", "1001", points},
        {"5", "2", "2147483648", points},
        {"5", "2", "99999999999999999999", points},
        {"10001", "2147483648", "-5", cars + QLatin1Char('\n') + fee + QLatin1Char('\n') + points},
        // The start test comes first, and what reads as 0 still fails it.
        {"10001", "2", "10", kCheckInput, ""},
        {"", "2", "10", kCheckInput},
        {"-", "2", "10", kCheckInput},
        {"5", "2", "", kCheckInput},
        {"0", "2", "10", kCheckInput},
        {"5", "2", "0", kCheckInput},
    };
    ShowConfiguration();
    Type(form1->SeCount, QStringLiteral("1000"));
    Click(form1->BtRandom); // every cell of the largest city is filled
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cars) + " cars, fee " + c.fee + ", " + c.points + " points");
        boxes->clear();
        Type(form1->EdNazva, QString::fromUtf8(c.name));
        Type(form1->SeCountAvto, QString::fromLatin1(c.cars));
        Type(form1->SeMoney, QString::fromLatin1(c.fee));
        Type(form1->SeCount, QString::fromLatin1(c.points));
        Click(form1->BtRun);
        // Checked before the outcomes part, because neither a refusal nor a successful start may
        // correct the typed text.
        EXPECT_EQ(form1->SeCountAvto->Text(), QString::fromLatin1(c.cars));
        EXPECT_EQ(form1->SeMoney->Text(), QString::fromLatin1(c.fee));
        EXPECT_EQ(form1->SeCount->Text(), QString::fromLatin1(c.points));
        EXPECT_TRUE(boxes->errors().isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes->messages(), QStringList{c.message});
            EXPECT_FALSE(form2->isVisible());
            ASSERT_TRUE(form1->isVisible());
            continue;
        }
        EXPECT_TRUE(boxes->messages().isEmpty());
        ASSERT_TRUE(form2->isVisible());
        // The refused cases have left the loop above, so std::stoi sees only texts that fit an
        // int; it would throw on the twenty-digit ones.
        EXPECT_EQ(Fleet.GetDisp().GetCountAvto(), std::stoi(c.cars));
        EXPECT_EQ(Fleet.GetDisp().GetMoney(), std::stoi(c.fee));
        EXPECT_EQ(Fleet.GetDisp().GetCountPoint(), std::stoi(c.points));
        Click(form2->BtExit);
        ASSERT_TRUE(form1->isVisible());
    }

    // Nor does the random fill make a table for another count than the one typed.
    boxes->clear();
    // The value 41 is outside what a fill writes, so finding it afterwards shows that the refused
    // fill left this cell alone.
    form1->Sg->SetCellUtf8(1, 2, "41");
    Type(form1->SeCount, QStringLiteral("-5"));
    Click(form1->BtRandom);
    EXPECT_EQ(boxes->messages(), QStringList{fillPoints});
    EXPECT_EQ(form1->Sg->CellUtf8(1, 2), "41");
}

TEST_F(ConfigurationWindow, StepsStayWithinTheCountsRanges) {
    struct Case {
        // A pointer to member lets the table name a field without an object; it is joined with
        // this test's own form in the loop.
        formkit::SpinEdit* TForm1::*field;
        const char* typed;
        Qt::Key key;
        const char* after;
    };
    // A step from beyond the range lands on the nearest limit, not one further along: -5 and Up
    // gives 0 rather than -4. At a limit, a step outwards changes nothing, and inside the range it
    // moves by one, 7 to 8.
    const Case cases[] = {
        {&TForm1::SeCount, "0", Qt::Key_Down, "0"},
        {&TForm1::SeCount, "-5", Qt::Key_Up, "0"},
        {&TForm1::SeCount, "1001", Qt::Key_Down, "1000"},
        {&TForm1::SeCountAvto, "10000", Qt::Key_Up, "10000"},
        {&TForm1::SeCountAvto, "10001", Qt::Key_Down, "10000"},
        {&TForm1::SeCountAvto, "7", Qt::Key_Up, "8"},
        {&TForm1::SeMoney, "2147483648", Qt::Key_Down, "2147483647"},
    };
    ShowConfiguration();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        formkit::SpinEdit* field = form1.get()->*c.field;
        Type(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, c.key);
        EXPECT_EQ(field->Text(), QString::fromLatin1(c.after));
    }
}

TEST_F(ConfigurationWindow, ComingBackLaysTheGridOutAgainAndKeepsEverySetting) {
    StartRun();
    Click(form2->BtExit);
    ASSERT_TRUE(form1->isVisible());
    EXPECT_FALSE(form2->isVisible());
    EXPECT_EQ(form1->EdNazva->text(), QStringLiteral("Taxi"));
    EXPECT_EQ(form1->SeCountAvto->Value(), 5);
    EXPECT_EQ(form1->SeMoney->Value(), 2);
    ExpectLaidOutFor(*form1->Sg, 10);
    ExpectRandomTable(*form1->Sg, 10);

    // A refused start does not lay the grid out: the message closing is no activation.
    Type(form1->SeCount, QStringLiteral("3"));
    // Cell (2, 2) is the diagonal cell of point 1, which lies inside the 3-point table, so
    // emptying it is enough for a refusal.
    form1->Sg->SetCellUtf8(2, 2, "");
    Click(form1->BtRun);
    EXPECT_EQ(boxes->messages(), QStringList{kCheckInput});
    // A layout for the typed 3 points would have 5 columns; 12 means the one for 10 points is
    // still in place.
    EXPECT_EQ(form1->Sg->ColCount(), 12);

    form1->Sg->SetCellUtf8(2, 2, "0");
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    EXPECT_EQ(Fleet.GetDisp().GetCountPoint(), 3);
    Click(form2->BtExit);
    ExpectLaidOutFor(*form1->Sg, 3);
    // This is the diagonal cell of point 10 from the earlier fill, far outside the 5 x 5 grid now
    // displayed.
    EXPECT_EQ(form1->Sg->Cell(11, 11), QStringLiteral("0")) << "cells beyond keep their text";

    // Laid out for no points: the base alone and its one data cell.
    Type(form1->SeCount, QStringLiteral("0"));
    // Hiding and showing brings a new activation without a run, which a count of 0 could not
    // start.
    form1->Hide();
    form1->Show();
    ExpectLaidOutFor(*form1->Sg, 0);
    EXPECT_EQ(form1->Sg->Cell(1, 1), QStringLiteral("0"));
    Click(form1->BtRun);
    // The list was not cleared after the first refusal, so it holds that message and the one for 0
    // points.
    EXPECT_EQ(boxes->messages(), (QStringList{kCheckInput, kCheckInput}));
}

TEST_F(ConfigurationWindow, StartOpensTheOperationWindowTitledWithTheFleetName) {
    ShowConfiguration();
    Type(form1->EdNazva, QStringLiteral("Таксі «Київ»"));
    Type(form1->SeCountAvto, QStringLiteral("7"));
    Type(form1->SeMoney, QStringLiteral("3"));
    Click(form1->BtRandom);
    Click(form1->BtRun);

    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_FALSE(form1->isVisible());
    ASSERT_TRUE(form2->isVisible());
    EXPECT_EQ(form2->windowTitle(), QStringLiteral("Таксі «Київ»"));
    EXPECT_TRUE(form2->Timer->Enabled());
    ASSERT_TRUE(Fleet.isBuilt());
    EXPECT_EQ(Fleet.GetDisp().GetCountAvto(), 7);
    // The point count was not typed in this test, so the run takes the 10 the window opens with.
    EXPECT_EQ(Fleet.GetDisp().GetCountPoint(), 10);
    EXPECT_EQ(Fleet.GetDisp().GetMoney(), 3);
    EXPECT_EQ(Fleet.GetDisp().GetDist(0, 5), Distance(0, 5));
    EXPECT_EQ(Fleet.GetDisp().GetDist(5, 0), Distance(5, 0));
    EXPECT_TRUE(form2->BtAddZ->isEnabled());
    EXPECT_FALSE(form2->PnOrder->isVisible());
}

TEST_F(ConfigurationWindow, ABadCellIsNamedByItsHeadersAndSelectedWhenTheWindowComesBack) {
    struct Case {
        int column;
        int row;
        QString text;
        QString error;
    };
    // The error names points by index less one, with the base as a word: column 3, row 2 reads as
    // from point 2 to point 1. The lower limit is 1 off the diagonal and 0 on it, and 9998 is the
    // upper limit for both.
    const Case cases[] = {
        {3, 2, QStringLiteral("0"),
         QStringLiteral("Відстань з пункту 2 до пункту 1 має бути від 1 до 9998 км, а вказано 0.")},
        {1, 4, QStringLiteral("x"),
         QStringLiteral("Відстань з бази до пункту 3: \"x\" не є цілим числом.")},
        {5, 5, QStringLiteral("9999"),
         QStringLiteral(
             "Відстань з пункту 4 до пункту 4 має бути від 0 до 9998 км, а вказано 9999.")},
    };
    ShowConfiguration();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        boxes.emplace();
        // A new fill replaces the bad cell of the previous case, so exactly one error is expected
        // each time.
        Click(form1->BtRandom);
        TypeCell(c.column, c.row, c.text);
        Click(form1->BtRun);
        ASSERT_EQ(boxes->errors(), QStringList{c.error});
        // The operation window opens even though the table was refused, so the way back leads
        // through its exit button.
        ASSERT_TRUE(form2->isVisible());

        // Closing the error box changes nothing; leaving the operation window brings the
        // configuration window back with the cell selected and the grid ready for typing.
        Click(form2->BtExit);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        EXPECT_EQ(form1->Sg->Col(), c.column);
        EXPECT_EQ(form1->Sg->Row(), c.row);
        // Col and Row count the header as 0, while the model holds the data cells alone and takes
        // the row first. Column 3, row 2 becomes index(1, 2).
        EXPECT_TRUE(form1->Sg->selectionModel()->isSelected(
            form1->Sg->model()->index(c.row - 1, c.column - 1)));
        ProcessEvents(); // the focus arrives with the activation's queued events
        EXPECT_EQ(QApplication::focusWidget(), form1->Sg);
    }

    // A run that starts leaves nothing to select the next time.
    Click(form1->BtRandom);
    Click(form1->BtRun);
    ASSERT_TRUE(Fleet.isBuilt());
    Click(form2->BtExit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // The last case left the selection at (5, 5). Finding the first data cell here shows that the
    // remembered cell was dropped and not selected again.
    EXPECT_EQ(form1->Sg->Col(), 1);
    EXPECT_EQ(form1->Sg->Row(), 1);
}

} // namespace
} // namespace dispatchsim::testing
