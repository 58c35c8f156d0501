#pragma once

#include "model/OrdersCsvError.h"
#include "model/PlacedOrder.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The orders file: UTF-8 text, the header line "minute,from,to", then one order a line, three
// whole numbers separated by commas: the minute it is placed at (not below 0, never less than
// the line before) and its two points (0..pointCount, different; 0 is the base). Lines end in LF or
// CR LF, the last one may end without; a UTF-8 byte-order mark before the header is skipped. A file
// with any bad line is refused whole (OrdersCsvError naming the first bad line).
//
// What is read is bounded, so that no file can take all the memory: at most kMaxOrders orders
// (12 bytes each in memory) in lines of at most kMaxLineBytes bytes. A day of 6,000 orders an hour
// is 144,000 orders; a month of 60,000 an hour, 43.2 million.
struct OrdersCsvLimits {
    static constexpr std::size_t kMaxOrders = 100'000'000;
    static constexpr std::size_t kMaxLineBytes = 1 << 20;

    std::size_t maxOrders = kMaxOrders;
    std::size_t maxLineBytes = kMaxLineBytes;
};

// Reads an orders file handed over in pieces of any size, cut anywhere: a large file is never
// held whole beside its orders.
class OrdersCsvReader {
public:
    explicit OrdersCsvReader(int pointCount, OrdersCsvLimits limits = {});

    // Throws OrdersCsvError at the first bad line, or when a limit is passed.
    void Feed(std::string_view piece);
    // The orders once the whole file was fed; throws OrdersCsvError as Feed does.
    std::vector<PlacedOrder> Finish();

private:
    void line(std::string_view text);

    int pointCount;
    OrdersCsvLimits limits;
    int lineNumber = 0;
    std::string unfinished; // the start of a line whose end has not come yet
    std::vector<PlacedOrder> orders;
};

std::vector<PlacedOrder> ParseOrdersCsv(std::string_view utf8, int pointCount,
                                        OrdersCsvLimits limits = {});

// The same form, lines ended by CR LF, handed to `sink` in pieces.
void WriteOrdersCsv(std::span<const PlacedOrder> orders,
                    const std::function<void(std::string_view)>& sink);
