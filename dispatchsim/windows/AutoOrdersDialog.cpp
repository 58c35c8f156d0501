/*
 * Builds a small fixed-size modal dialog with two spin edits and turns the way it was closed into
 * an optional result. Ask fills the fields, clears `confirmed` and waits in ShowModal; OK and
 * Enter share one handler that checks the fields and sets the flag before closing. Closing by any
 * other path leaves the flag false, and Ask then returns nothing.
 */
#include "windows/AutoOrdersDialog.h"

#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/SpinEdit.h"
#include "model/OrderGenerator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <climits>

namespace dispatchsim {

namespace controls = formkit::controls;

AutoOrdersDialog::AutoOrdersDialog() {
    using namespace controls;
    SetFixedWindowFlags(this);
    SetCaption(QStringLiteral("Автоматичні замовлення"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);
    setFixedSize(281, 121);

    LbPerHour = Label(this, "LbPerHour", {16, 16, 120, 13}, "Замовлень за годину");
    SePerHour = SpinEdit(this, "SePerHour", {168, 12, 97, 22}, 0);
    SePerHour->SetBounds(0, 100000);
    LbSeed = Label(this, "LbSeed", {16, 48, 33, 13}, "Зерно");
    SeSeed = SpinEdit(this, "SeSeed", {168, 44, 97, 22}, 0);
    // The field holds an int although AutoOrders keeps 64 bits, hence the upper limit.
    SeSeed->SetBounds(0, INT_MAX);
    BtOk = Button(this, "BtOk", {40, 84, 89, 25}, "OK");
    BtCancel = Button(this, "BtCancel", {152, 84, 89, 25}, "Скасувати");
    TabOrder({SePerHour, SeSeed, BtOk, BtCancel});
    LbPerHour->setBuddy(SePerHour);
    LbSeed->setBuddy(SeSeed);

    formkit::onClick(BtOk, [this] { BtOkClick(); });
    formkit::onClick(BtCancel, [this] { BtCancelClick(); });
}

std::optional<AutoOrders> AutoOrdersDialog::Ask(const AutoOrders& current) {
    SePerHour->SetValue(current.perHour);
    // A seed the user has not chosen yet is proposed, and shown, so that the run can be repeated.
    SeSeed->SetValue(
        static_cast<int>(current.perHour > 0 ? current.seed : OrderGenerator::FreshSeed()));
    // Has to be reset before each showing, or an earlier OK would make a later cancel count as
    // confirmed.
    confirmed = false;
    SePerHour->setFocus();
    SePerHour->selectAll();
    ShowModal();
    if (!confirmed) {
        return std::nullopt;
    }
    return AutoOrders{SePerHour->Value(), static_cast<std::uint64_t>(SeSeed->Value())};
}

void AutoOrdersDialog::BtOkClick() {
    if (const QString refusal =
            formkit::OutOfRangeMessages({{SePerHour, LbPerHour->text()}, {SeSeed, LbSeed->text()}});
        !refusal.isEmpty()) {
        // The dialog stays open with `confirmed` still false, so the user can correct the value or
        // cancel.
        formkit::ShowMessage(this, refusal);
        return;
    }
    confirmed = true;
    Close();
}

void AutoOrdersDialog::FormKeyDown(QKeyEvent& event) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        BtOkClick();
    }
}

void AutoOrdersDialog::BtCancelClick() {
    Close();
}

} // namespace dispatchsim
