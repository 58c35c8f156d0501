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
// The table's side is the point count plus one, the count read from fields.points as the point
// field reads it (text that is no number reads as 0). Throws formkit::Error naming the file and
// the reason, also for a point count outside 0..1000, which no city file holds.
void WriteCityFile(const QString& path, const CityFields& fields, const CellColumns& cells);
void WriteCityFile(const QString& path, const CityText& city);

// The point count a city with this point text has, as the point field reads the text (a number
// as QString::toInt reads it, else 0), or nothing when that count lies outside 0..1000.
std::optional<int> CityPointCount(const QString& pointsText);

} // namespace dispatchsim
