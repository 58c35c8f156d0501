#pragma once

#include "formkit/Error.h"
#include "model/OrdersCsv.h"
#include "model/PlacedOrder.h"

#include <QString>

#include <vector>

namespace dispatchsim {

// A file that was read but holds no orders file this program takes (a bad line, too many
// orders): the user's to put right, where a file that cannot be read at all is plain
// formkit::Error.
class BadOrdersFile : public formkit::Error {
public:
    using formkit::Error::Error;
};

// Reads an orders file `minute,from,to` for a city of `pointCount` points, the same way for the
// operation window's "Замовлення з файлу…" and for `dispatchsim --run --orders`. Only a regular
// file is opened (a FIFO or a device is refused before), and it is read in pieces, within the
// limits of OrdersCsvLimits. Throws BadOrdersFile naming the file and the line at fault, or
// formkit::Error naming the file and why it cannot be read; every message is Ukrainian.
std::vector<PlacedOrder> ReadOrdersFile(const QString& path, int pointCount,
                                        OrdersCsvLimits limits = {});

} // namespace dispatchsim
