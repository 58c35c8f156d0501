#pragma once

#include "model/CsvOutput.h"
#include "model/PlacedOrder.h"

#include <functional>
#include <string_view>

// The orders file of WriteOrdersCsv, an order at a time as a run accepts them: the header at
// once, each order as it comes, what is left at Finish(). `sink` takes pieces of about 64 kB.
class OrdersCsvWriter {
public:
    explicit OrdersCsvWriter(std::function<void(std::string_view)> sink);
    OrdersCsvWriter(const OrdersCsvWriter&) = delete;
    OrdersCsvWriter& operator=(const OrdersCsvWriter&) = delete;

    void Order(const PlacedOrder& order);
    void Finish() { out.Finish(); }

private:
    std::function<void(std::string_view)> sink;
    CsvOutput out; // writes to `sink`, declared before it
};
