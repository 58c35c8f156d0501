/*
 * Reads a city file, lays the command line's fleet size and fee over its texts, and reads an
 * orders file against the number of points. The settings stay text until asked for, so a replaced
 * one passes the same test as the city's own. StartRefusal() has to be empty before the numbers
 * are used.
 */
#include "cli/RunInputs.h"

#include "files/CityFile.h"
#include "files/StartCheck.h"
#include "files/TextFiles.h"
#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/SpinEdit.h"
#include "model/OrdersCsv.h"
#include "model/OrdersCsvError.h"

namespace dispatchsim {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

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

std::vector<PlacedOrder> ReadOrdersFile(const QString& path, int pointCount) {
    // Outside the try: its errors pass on as they are, and only a parsing error gets the file's
    // name added here.
    const std::string text = ReadWholeFile(path);
    try {
        return ParseOrdersCsv(text, pointCount);
    } catch (const OrdersCsvError& error) {
        throw formkit::Error(Text("Файл замовлень \"%1\": %2")
                                 .arg(formkit::ShownPath(path), QString::fromUtf8(error.what())));
    }
}

} // namespace dispatchsim
