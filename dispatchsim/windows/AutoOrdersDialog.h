#pragma once

#include "formkit/Form.h"

#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

namespace formkit {
class SpinEdit;
}

namespace dispatchsim {

// Orders that come by themselves: so many an hour on average (0: none), drawn from the seed.
struct AutoOrders {
    int perHour = 0;
    std::uint64_t seed = 0;
};

// "Автоматичні замовлення": the rate and the seed of the orders that come by themselves.
class AutoOrdersDialog : public formkit::Form {
public:
    AutoOrdersDialog();

    // Shows `current` (with a fresh seed proposed while no orders come by themselves) and waits,
    // modal, while the run goes on; the settings confirmed with OK, or nothing when cancelled.
    std::optional<AutoOrders> Ask(const AutoOrders& current);

    void BtOkClick();
    void BtCancelClick();

    QLabel* LbPerHour;
    formkit::SpinEdit* SePerHour;
    QLabel* LbSeed;
    formkit::SpinEdit* SeSeed;
    QPushButton* BtOk;
    QPushButton* BtCancel;

protected:
    // Enter in a field confirms, as OK does.
    void FormKeyDown(QKeyEvent& event) override;

private:
    bool confirmed = false;
};

} // namespace dispatchsim
