#pragma once

#include "files/CityText.h"

#include <QString>

#include <optional>

namespace dispatchsim {

// The largest fleet a run from the command line takes: ten times the window's.
inline constexpr int kMaxCommandLineCars = 100000;

// What a run from the command line starts from: a city file, read as the configuration window
// would show it, with the fleet's size and fee replaced where the command line says so.
class RunInputs {
public:
    // Reads the city; throws formkit::Error naming the file and what is wrong with it.
    RunInputs(const QString& cityPath, const std::optional<QString>& cars,
              const std::optional<QString>& fee);

    // The refusal the configuration window shows for these settings ("Почати роботу атопарку"),
    // or empty when a run may start, with the one difference that the fleet may have up to
    // kMaxCommandLineCars cars. The distances themselves are checked by the run's build.
    QString StartRefusal() const;

    // Only once StartRefusal() is empty.
    int Cars() const;
    int Fee() const;
    int Points() const;
    const QString& Name() const { return city.fields.name; }
    const CellColumns& Cells() const { return city; }

private:
    CityText city;
};

} // namespace dispatchsim
