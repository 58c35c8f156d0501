#include "cli/RunInputs.h"

#include "files/CityFile.h"
#include "files/StartCheck.h"
#include "formkit/SpinEdit.h"

namespace dispatchsim {

RunInputs::RunInputs(const QString& cityPath, const std::optional<QString>& cars,
                     const std::optional<QString>& fee)
    : city(ReadCityFile(cityPath)) {
    if (cars) {
        city.fields.cars = *cars;
    }
    if (fee) {
        city.fields.fee = *fee;
    }
}

QString RunInputs::StartRefusal() const {
    // The window's fleet is as large as its field; a sweep from the command line goes further.
    return dispatchsim::StartRefusal(city, StartLimits{kMaxCommandLineCars, kMaxStartPoints});
}

int RunInputs::Cars() const {
    // A text that is no number becomes 0 here without a word.
    return static_cast<int>(formkit::TypedNumber(city.fields.cars).value_or(0));
}

int RunInputs::Fee() const {
    return static_cast<int>(formkit::TypedNumber(city.fields.fee).value_or(0));
}

int RunInputs::Points() const {
    return static_cast<int>(formkit::TypedNumber(city.fields.points).value_or(0));
}

} // namespace dispatchsim
