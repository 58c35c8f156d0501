/*
 * Writes the CSV header as soon as it is constructed, then turns each order into a row of three
 * numbers.
 */
#include "model/OrdersCsvWriter.h"

#include <utility>

OrdersCsvWriter::OrdersCsvWriter(std::function<void(std::string_view)> to)
    : sink(std::move(to)), out(sink) {
    out.Text("minute,from,to");
    out.EndRow();
}

void OrdersCsvWriter::Order(const PlacedOrder& order) {
    out.Number(order.minute);
    out.Comma();
    out.Number(order.from);
    out.Comma();
    out.Number(order.to);
    out.EndRow();
}
