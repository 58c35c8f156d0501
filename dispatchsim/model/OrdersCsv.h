#pragma once

#include "model/OrdersCsvError.h"
#include "model/PlacedOrder.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

// The orders file: UTF-8 text, the header line "minute,from,to", then one order a line, three
// whole numbers separated by commas: the minute it is placed at (not below 0, never less than
// the line before) and its two points (0..pointCount, different; 0 is the base). Lines end in LF or CR LF, the
// last one may end without; a UTF-8 byte-order mark before the header is skipped. A file with
// any bad line is refused whole (OrdersCsvError naming the first bad line).
std::vector<PlacedOrder> ParseOrdersCsv(std::string_view utf8, int pointCount);

// The same form, lines ended by CR LF, handed to `sink` in pieces.
void WriteOrdersCsv(std::span<const PlacedOrder> orders,
                    const std::function<void(std::string_view)>& sink);
