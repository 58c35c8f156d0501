/*
 * Runs the operation window around the global Fleet: activation rebuilds the run from the controls
 * of Form1, timer ticks advance it, and the order panel feeds orders into it. The rules of the run
 * live in Fleet; the handlers pass it control values and copy its captions and log lines back to
 * the screen. Activation must build the run before it enables the order buttons and the timer,
 * since both act on a built run. Closing shows Form1 again, so Form1 must be set before this
 * window is activated or closed.
 */
#include "PrkWrk.h"

#include "Main_Cond.h"

#include "formkit/Accessibility.h"
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/LogMemo.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"
#include "model/RunBuildError.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace dispatchsim {

namespace controls = formkit::controls;

TForm2* Form2 = nullptr;
FleetRun Fleet;

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The configuration window's grid as the run's build reads it, straight from its cell store.
class GridColumns final : public CellColumns {
public:
    // Keeps only a reference, so the grid must outlive this object. FormActivate passes a
    // temporary that lasts just for the build call.
    explicit GridColumns(const formkit::StringGrid& grid) : grid(grid) {}

    void ReadColumn(int column, int firstRow, std::span<std::string_view> texts) const override {
        grid.ReadColumnUtf8(column, firstRow, texts);
    }

private:
    const formkit::StringGrid& grid;
};

} // namespace

// Leaves the window idle: the order panel is hidden, the order buttons are disabled and the timer
// has a handler but is not enabled here. FormActivate starts the run.
TForm2::TForm2() {
    using namespace controls;
    SetCaption(QStringLiteral("Form2"));
    formkit::SetBackground(this, formkit::SystemColor::ActiveBorder);

    GroupBox1 = GroupBox(this, "GroupBox1", {8, 0, 497, 153}, "Інформація роботи автопарку", true);
    Label1 = Label(GroupBox1, "Label1", {368, 16, 28, 13}, "Час:");
    LbH = Label(GroupBox1, "LbH", {400, 16, 15, 13}, "00");
    Label3 = Label(GroupBox1, "Label3", {427, 16, 5, 13}, ":");
    LbM = Label(GroupBox1, "LbM", {435, 16, 15, 13}, "00");
    Label2 = Label(GroupBox1, "Label2", {16, 41, 118, 13}, "К-ть авто на виїзді:");
    LbCountAV = Label(GroupBox1, "LbCountAV", {192, 41, 8, 13}, "0");
    Label4 = Label(GroupBox1, "Label4", {226, 41, 115, 13}, "К-ть авто в гаражі:");
    LbCountAB = Label(GroupBox1, "LbCountAB", {384, 41, 8, 13}, "0");
    Label5 = Label(GroupBox1, "Label5", {16, 62, 165, 13}, "К-ть виконаних замовлень:");
    LbCountZV = Label(GroupBox1, "LbCountZV", {192, 62, 8, 13}, "0");
    Label6 = Label(GroupBox1, "Label6", {224, 62, 144, 13}, "К-ть замовлень в черзі:");
    LbCountZC = Label(GroupBox1, "LbCountZC", {384, 62, 8, 13}, "0");
    Label7 = Label(GroupBox1, "Label7", {16, 88, 86, 13}, "Сума виручки:");
    LbMoney = Label(GroupBox1, "LbMoney", {120, 88, 36, 13}, "0 грн.");
    BtAddZ = Button(GroupBox1, "BtAddZ", {16, 120, 185, 25}, "Генерувати замовлення");
    BtExit = Button(GroupBox1, "BtExit", {272, 120, 185, 25}, "Вийти");

    // A child of GroupBox1, so its position is relative to that group, where it overlaps the
    // read-outs.
    PnOrder = new QFrame(GroupBox1);
    PnOrder->setObjectName(QStringLiteral("PnOrder"));
    PnOrder->setGeometry(96, 32, 297, 73);
    PnOrder->setFrameStyle(QFrame::Panel | QFrame::Raised);
    formkit::SetBackground(PnOrder, formkit::SystemColor::MenuHighlight);
    Label8 = Label(PnOrder, "Label8", {8, 16, 56, 13}, "З пункту:");
    SeA = SpinEdit(PnOrder, "SeA", {72, 8, 73, 22}, 0);
    Label9 = Label(PnOrder, "Label9", {158, 16, 49, 13}, "в пункт:");
    SeB = SpinEdit(PnOrder, "SeB", {216, 8, 73, 22}, 0);
    BtYes = Button(PnOrder, "BtYes", {16, 40, 105, 25}, "Підтвердити");
    BtNo = Button(PnOrder, "BtNo", {160, 40, 99, 25}, "Відмінити");
    // Over the statistics while it is shown.
    PnOrder->raise();
    PnOrder->hide();

    GroupBox2 = GroupBox(this, "GroupBox2", {8, 152, 497, 241}, "Лог", true);
    Memo = new formkit::LogMemo(GroupBox2);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(8, 16, 481, 185);
    BtSave = Button(GroupBox2, "BtSave", {32, 208, 185, 25}, "Зберегти лог");
    BtClear = Button(GroupBox2, "BtClear", {288, 208, 185, 25}, "Очистити лог");

    Timer = new formkit::Timer(this);
    Timer->SetHandler([this] { TimerTimer(); });

    // Keyboard order differs from the layout here: BtNo comes before BtYes, although it stands to
    // its right.
    TabOrder({BtAddZ, BtExit, SeA, SeB, BtNo, BtYes, Memo, BtSave, BtClear});

    // What a screen reader calls the controls: the label beside each; the read-outs are read as
    // that name and the value they show.
    PnOrder->setAccessibleName(QStringLiteral("Замовлення"));
    Label8->setBuddy(SeA);
    Label9->setBuddy(SeB);
    const std::pair<QLabel*, QLabel*> readOuts[] = {
        {Label1, LbH},       {Label2, LbCountAV}, {Label4, LbCountAB},
        {Label5, LbCountZV}, {Label6, LbCountZC}, {Label7, LbMoney},
    };
    for (const auto& [caption, readOut] : readOuts) {
        caption->setBuddy(readOut);
        formkit::MarkReadOut(readOut);
    }
    // LbM has no caption of its own, as Label1 is already the buddy of LbH. It is marked
    // separately, and the two descriptions below tell hours from minutes.
    formkit::MarkReadOut(LbM);
    LbH->setAccessibleDescription(QStringLiteral("Час, години"));
    LbM->setAccessibleDescription(QStringLiteral("Час, хвилини"));
    Memo->setAccessibleName(GroupBox2->title());

    formkit::onClick(BtAddZ, [this] { BtAddZClick(); });
    formkit::onClick(BtYes, [this] { BtYesClick(); });
    formkit::onClick(BtNo, [this] { BtNoClick(); });
    formkit::onClick(BtExit, [this] { BtExitClick(); });
    formkit::onClick(BtSave, [this] { BtSaveClick(); });
    formkit::onClick(BtClear, [this] { BtClearClick(); });

    EnableOrders(false);
    SetOuterGeometry(342, 130, 518, 430);
}

TForm2::~TForm2() = default;

// Clears what the last run left, then builds a new one. If the build throws, the order buttons
// stay disabled and the timer is off.
void TForm2::FormActivate() {
    Memo->Clear();
    Fleet.reset();
    ShowStatistics(FleetRun::initialStatistics());
    EnableOrders(false);
    try {
        Fleet.build(Form1->SeCountAvto->Value(), Form1->SeCount->Value(), Form1->SeMoney->Value(),
                    GridColumns(*Form1->Sg));
    } catch (const RunBuildError& error) {
        Timer->SetEnabled(false);
        // A negative column means the error concerns no particular cell. Otherwise the cell is
        // stored in Form1 before the rethrow, ready for that window's next activation.
        if (error.column() >= 0) {
            Form1->SelectCellOnReturn(error.column(), error.row());
        }
        throw;
    } catch (...) {
        // A timer left running by a title-bar close would go on ticking a run that is gone.
        Timer->SetEnabled(false);
        throw;
    }
    // Reached only after a successful build. The timer starts last, so no tick meets a half-built
    // run.
    EnableOrders(true);
    Timer->SetEnabled(true);
}

// BtRunClick hid the configuration window. Its next activation also selects the cell that a failed
// build may have left there.
void TForm2::FormClose() {
    Form1->Show();
}

// Only fills in a suggestion: the user may change both points, and nothing is ordered until
// BtYesClick. Without a proposal the panel is left as it was.
void TForm2::BtAddZClick() {
    const std::optional<Proposal> proposal = Fleet.propose();
    if (!proposal) {
        return;
    }
    PnOrder->show();
    SeA->SetValue(proposal->A);
    SeB->SetValue(proposal->B);
    SeA->setFocus(); // the first point is heard at once
}

void TForm2::BtYesClick() {
    // A point typed beyond the int range is refused as typed, never read as another point.
    if (const QString refusal =
            formkit::OutOfRangeMessages({{SeA, Label8->text()}, {SeB, Label9->text()}});
        !refusal.isEmpty()) {
        formkit::ShowMessage(this, refusal);
        return;
    }
    // The points come from the fields as they now stand, not from the proposal. The time is passed
    // as the clock captions on screen, so the order carries the time the user sees.
    const ConfirmOutcome outcome = Fleet.confirm(
        SeA->Value(), SeB->Value(), LbH->text().toStdString(), LbM->text().toStdString());
    // After a refusal the panel stays open with its values, so that the user can correct them.
    // Only an accepted order hides it and adds a log line.
    if (!outcome.accepted) {
        formkit::ShowMessage(this, FromUtf8(outcome.refusal));
        return;
    }
    PnOrder->hide();
    Memo->AppendLine(FromUtf8(outcome.logLine));
}

// The run is not told: an unconfirmed order exists only in the panel's two fields.
void TForm2::BtNoClick() {
    PnOrder->hide();
}

void TForm2::BtExitClick() {
    // Stopped before closing, so that the run does not go on ticking behind the configuration
    // window.
    Timer->SetEnabled(false);
    Close();
}

// Empties only the displayed log; the run and its counters go on unchanged.
void TForm2::BtClearClick() {
    Memo->Clear();
}

void TForm2::BtSaveClick() {
    const std::optional<QString> fileName = formkit::RunSaveDialog(this);
    if (!fileName) {
        return;
    }
    // A failure that throws here skips NoteSaved, so success is noted only for a completed save.
    Memo->SaveToFile(*fileName);
    formkit::NoteSaved(*fileName);
}

// Does not check that a run exists; it relies on FormActivate enabling the timer only after a
// build. The report's captions are ready-made texts, so nothing is computed here.
void TForm2::TimerTimer() {
    Fleet.tick(tickReport);
    controls::SetCaption(LbM, tickReport.LbM);
    controls::SetCaption(LbH, tickReport.LbH);
    for (const std::string& line : tickReport.log) {
        Memo->AppendLine(FromUtf8(line));
    }
    ShowStatistics(tickReport.statistics);
}

// Serves both the initial statistics on activation and those of each tick, so the two are shown
// alike.
void TForm2::ShowStatistics(const StatisticsCaptions& captions) {
    controls::SetCaption(LbCountAB, captions.LbCountAB);
    controls::SetCaption(LbCountAV, captions.LbCountAV);
    controls::SetCaption(LbCountZV, captions.LbCountZV);
    controls::SetCaption(LbCountZC, captions.LbCountZC);
    controls::SetCaption(LbMoney, captions.LbMoney);
}

// BtNo is left out, so an open order panel can still be dismissed while no run is built.
void TForm2::EnableOrders(bool enabled) {
    BtAddZ->setEnabled(enabled);
    BtYes->setEnabled(enabled);
}

} // namespace dispatchsim
