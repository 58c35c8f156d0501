#pragma once

#include "files/CityText.h"

#include <QString>

#include <optional>

class CellColumns;

namespace dispatchsim {

// A city file: UTF-8 JSON, one object, by convention named NAME.city.json:
//
//     {"format": "dispatchsim-city", "version": 1, "name": "Taxi", "cars": 5, "fee": 2,
//      "points": 3, "distances": [[0, 5, 7, 3], [5, 0, 4, 6], [7, 4, 0, 2], [3, 6, 2, 0]]}
//
// distances[i][j] is the text of the grid cell at column i + 1, row j + 1 (the distance from point
// i to point j; point 0 is the base): points + 1 rows of points + 1 entries. A field or cell whose
// text is a whole 32-bit number in plain decimal is a JSON number; any other text is a JSON string
// holding exactly that text, so nothing typed is lost. `name` is a string. Other keys are ignored.

// The largest city file read, checked before reading.
inline constexpr qint64 kMaxCityFileBytes = 64 * 1024 * 1024;
// The largest point count a city file holds: the windows' largest city.
inline constexpr int kMaxCityPoints = 1000;
inline constexpr const char* kCityFileSuffix = ".city.json";

// Reads a city file whole. A file that is not a city file, or not one this program can show, is
// refused whole with formkit::Error: one message naming the file and what is wrong.
CityText ReadCityFile(const QString& path);

// Writes a city through formkit::AtomicFile (all or nothing; the old file stays on failure).
// The table's side is the point count plus one (see CityPointCount). Throws formkit::Error naming
// the file and the reason, also for a point count that no city file holds.
void WriteCityFile(const QString& path, const CityFields& fields, const CellColumns& cells);
void WriteCityFile(const QString& path, const CityText& city);

// The point count a city with this point text has: a whole number in plain decimal from 0 to
// 1000, or 0 for the empty text and a lone "-" (the field left empty or half typed); nothing for
// any other text, which no city file holds.
std::optional<int> CityPointCount(const QString& pointsText);

} // namespace dispatchsim
