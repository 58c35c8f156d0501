/*
 * Turns CSV text into checked orders, and orders back into CSV text. Feed() cuts the pieces into
 * lines, carrying a partial one over in `unfinished`, and line() checks each line and appends its
 * order. Finish() passes on a last line that had no line feed, then moves the orders out. A failed
 * check throws through Refuse(), so the caller gets no orders at all.
 */
#include "model/OrdersCsv.h"

#include "model/CsvOutput.h"
#include "model/OrdersCsvWriter.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

constexpr std::string_view kHeader = "minute,from,to";

[[noreturn]] void Refuse(int line, const std::string& what) {
    throw OrdersCsvError(line, what);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A field as the message quotes it: a wrong file may hold lines of any length, and a message
// box shows only the start of one. A control character (a NUL above all, which would end the
// message where it stands) is shown by its picture, U+2400 and on.
std::string Quoted(std::string_view field) {
    constexpr std::size_t kShown = 32;
    std::size_t cut = field.size();
    if (cut > kShown) {
        cut = kShown;
        // field[cut] is the first byte left out; while it continues a character, the cut moves
        // back. With a two-byte character at 31 and 32, the cut goes from 32 to 31.
        while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 character
    }
    std::string quoted(1, '"');
    for (const char c : field.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            quoted.append("\xE2\x90");
            // U+2400 is E2 90 80 in UTF-8, so a tab (0x09) becomes E2 90 89, U+2409.
            quoted.push_back(static_cast<char>(0x80 + byte));
        } else if (byte == 0x7F) {
            quoted.append("\xE2\x90\xA1");
        } else {
            quoted.push_back(c);
        }
    }
    if (cut < field.size())
        quoted.append("…");
    quoted.push_back('"');
    return quoted;
}

int WholeNumber(std::string_view field, int line) {
    const std::string_view digits = Trimmed(field);
    int value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Out of range with every character used means a well-formed number that an int cannot hold,
    // such as 3000000000. With something after the digits, as in 3000000000x, the next check
    // reports it as no whole number.
    if (error == std::errc::result_out_of_range && stop == end)
        Refuse(line, "число " + Quoted(digits) + " завелике.");
    if (digits.empty() || error != std::errc{} || stop != end)
        Refuse(line, Quoted(field) + " не є цілим числом.");
    return value;
}

// The base (0) is a point an order may start or end at, as the confirmation takes it: a run with
// such an order typed by hand is saved and replayed like any other.
void CheckPoint(int point, int pointCount, int line) {
    if (point < 0 || point > pointCount)
        Refuse(line, "пункт " + std::to_string(point) + " виходить за межі від 0 до " +
                         std::to_string(pointCount) + ".");
}

} // namespace

OrdersCsvReader::OrdersCsvReader(int pointCount, OrdersCsvLimits limits)
    : pointCount(pointCount), limits(limits) {}

void OrdersCsvReader::Feed(std::string_view piece) {
    const auto tooLong = [this] {
        Refuse(lineNumber + 1,
               "рядок довший за " + std::to_string(limits.maxLineBytes) + " байтів.");
    };
    for (;;) {
        const std::size_t end = piece.find('\n');
        const std::size_t length = end == std::string_view::npos ? piece.size() : end;
        // Checked before anything is appended, so `unfinished` never exceeds the limit by more
        // than one byte. line() applies the exact limit once a CR is removed.
        if (unfinished.size() + length > limits.maxLineBytes + 1) // a CR before the LF
            tooLong();
        if (end == std::string_view::npos) {
            unfinished.append(piece);
            return;
        }
        if (unfinished.empty()) {
            line(piece.substr(0, end));
        } else {
            unfinished.append(piece.substr(0, end));
            line(unfinished);
            unfinished.clear();
        }
        piece.remove_prefix(end + 1);
    }
}

std::vector<PlacedOrder> OrdersCsvReader::Finish() {
    // An empty file has had no line yet, so an empty line is passed on and refused for want of the
    // header. A file ending in LF leaves nothing here and gets no extra line.
    if (!unfinished.empty() || lineNumber == 0) {
        line(unfinished);
        unfinished.clear();
    }
    return std::move(orders);
}

void OrdersCsvReader::line(std::string_view text) {
    ++lineNumber;
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    if (text.size() > limits.maxLineBytes)
        Refuse(lineNumber, "рядок довший за " + std::to_string(limits.maxLineBytes) + " байтів.");
    if (lineNumber == 1) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        if (text != kHeader)
            Refuse(1, "першим має бути рядок \"" + std::string(kHeader) + "\".");
        return;
    }
    // A blank line is refused even at the end of the file, since line() runs for it like for any
    // other.
    if (Trimmed(text).empty())
        Refuse(lineNumber, "у рядку немає замовлення.");
    std::string_view fields[3];
    std::size_t count = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        // Stops a fourth field before it is written past the array: "5,1,2,3" is refused here,
        // "5,1" after the loop.
        if (count == 3)
            Refuse(lineNumber, "має бути три числа через кому: хвилина, звідки, куди.");
        fields[count++] = text.substr(from, comma == std::string_view::npos ? comma : comma - from);
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    if (count != 3)
        Refuse(lineNumber, "має бути три числа через кому: хвилина, звідки, куди.");

    // Braced initializers are evaluated left to right, so of several bad fields the first is
    // reported.
    const PlacedOrder order{WholeNumber(fields[0], lineNumber), WholeNumber(fields[1], lineNumber),
                            WholeNumber(fields[2], lineNumber)};
    if (order.minute < 0)
        Refuse(lineNumber, "хвилина " + std::to_string(order.minute) + " від'ємна.");
    // Equal minutes pass: several orders may share one.
    if (!orders.empty() && order.minute < orders.back().minute)
        Refuse(lineNumber, "хвилина " + std::to_string(order.minute) +
                               " раніша за хвилину попереднього рядка, " +
                               std::to_string(orders.back().minute) + ".");
    CheckPoint(order.from, pointCount, lineNumber);
    CheckPoint(order.to, pointCount, lineNumber);
    if (order.from == order.to)
        Refuse(lineNumber, "Пункти повинні бути різні.");
    // Tested before the order is added, so exactly maxOrders orders are still accepted.
    if (orders.size() == limits.maxOrders)
        Refuse(lineNumber, "замовлень у файлі більше за " + std::to_string(limits.maxOrders) +
                               ", найбільше, що програма читає з одного файлу.");
    orders.push_back(order);
}

std::vector<PlacedOrder> ParseOrdersCsv(std::string_view utf8, int pointCount,
                                        OrdersCsvLimits limits) {
    OrdersCsvReader reader(pointCount, limits);
    reader.Feed(utf8);
    return reader.Finish();
}

void WriteOrdersCsv(std::span<const PlacedOrder> orders,
                    const std::function<void(std::string_view)>& sink) {
    // The writer puts out the header when constructed, so an empty span still gives the header
    // row.
    OrdersCsvWriter out(sink);
    for (const PlacedOrder& order : orders) {
        out.Order(order);
    }
    out.Finish();
}
