#include "files/StartCheck.h"

#include "formkit/SpinEdit.h"

#include <QStringList>

#include <climits>
#include <cstdint>

namespace dispatchsim {

namespace {

struct Range {
    const char* caption; // the field's label, as the refusal names it
    std::int64_t min;
    std::int64_t max;
};

constexpr Range kFee{"Плата за 1 км", INT_MIN, INT_MAX};

bool inRange(const std::optional<std::int64_t>& value, const Range& range) {
    return value >= range.min && value <= range.max;
}

} // namespace

QString StartRefusal(const CityFields& fields, const AnyDataCellEmpty& anyCellEmpty,
                     const StartLimits& limits) {
    const Range carsRange{"К-ть авто", 1, limits.maxCars};
    const Range pointsRange{"К-ть можливих точок призначення", 1, limits.maxPoints};
    const std::optional<std::int64_t> points = formkit::TypedNumber(fields.points);
    const std::optional<std::int64_t> cars = formkit::TypedNumber(fields.cars);
    const std::optional<std::int64_t> fee = formkit::TypedNumber(fields.fee);

    // A count left empty or not a number reads as 0, and 0 is missing input.
    bool missing = fields.name.isEmpty();
    missing |= points.value_or(0) == 0;
    missing |= cars.value_or(0) == 0;
    if (inRange(points, pointsRange)) {
        missing |= anyCellEmpty(static_cast<int>(*points) + 1);
    }
    if (missing) {
        return QStringLiteral("Впевніться що всі дані введені вірно!");
    }
    QStringList refusals;
    const std::pair<std::optional<std::int64_t>, Range> counts[] = {
        {cars, carsRange}, {fee, kFee}, {points, pointsRange}};
    for (const auto& [value, range] : counts) {
        // A count that is no number is missing input above; a fee that is none (empty, "2.5",
        // "1e30") is no fee of 0 but a fee out of its range.
        if (!inRange(value, range)) {
            refusals.append(QStringLiteral("%1 має бути від %2 до %3")
                                .arg(QString::fromUtf8(range.caption))
                                .arg(range.min)
                                .arg(range.max));
        }
    }
    return refusals.join(QLatin1Char('\n'));
}

QString StartRefusal(const CityText& city, const StartLimits& limits) {
    return StartRefusal(
        city.fields, [&city](int lastCell) { return city.AnyCellEmpty(1, 1, lastCell, lastCell); },
        limits);
}

} // namespace dispatchsim
