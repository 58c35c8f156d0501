/*
 * Appends everything to one string and empties it into the sink only at a row's end or in Finish.
 */
#include "model/CsvOutput.h"

#include <charconv>

namespace {

constexpr std::size_t kPiece = 64 * 1024;

} // namespace

CsvOutput::CsvOutput(const std::function<void(std::string_view)>& sink) : sink(sink) {
    out.reserve(kPiece + 256);
}

// A signed 64-bit value needs at most 20 characters, so 24 suffice.
void CsvOutput::Number(std::int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void CsvOutput::EndRow() {
    out += "\r\n";
    if (out.size() >= kPiece) {
        sink(out);
        out.clear();
    }
}

void CsvOutput::Finish() {
    if (!out.empty())
        sink(out);
    out.clear();
}
