/*
 * Reads and writes the order list as CSV text with one header line and three whole numbers a row.
 * The parser takes one line at a time, splits it at the commas, converts the fields and checks
 * them against the point count and the previous row. The first fault throws OrdersCsvError with
 * its line number, so a caller gets either the whole list or nothing.
 */
#include "model/OrdersCsv.h"

#include "model/CsvOutput.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

constexpr std::string_view kHeader = "minute,from,to";

[[noreturn]] void Refuse(int line, const std::string& what) {
    throw OrdersCsvError("Файл замовлень, рядок " + std::to_string(line) + ": " + what, line);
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
// box shows only the start of one.
std::string Quoted(std::string_view field) {
    constexpr std::size_t kShown = 32;
    std::size_t cut = field.size();
    if (cut > kShown) {
        cut = kShown;
        // A byte of the form 10xxxxxx continues a character, so the cut steps back to that
        // character's first byte: a two-byte letter at bytes 31 and 32 is left out whole, with the
        // cut at 31.
        while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 character
    }
    std::string quoted(1, '"');
    quoted.append(field.substr(0, cut));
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
    // from_chars stops after the last digit even when the value does not fit, so a long run of
    // digits is reported as too large, while the same digits followed by a letter fall through to
    // the next message.
    if (error == std::errc::result_out_of_range && stop == end)
        Refuse(line, "число " + Quoted(digits) + " завелике.");
    // The stop test refuses text after the number, such as "12x". A leading plus is refused too,
    // since from_chars accepts only a minus sign.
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

// The next line of `text` from `at`, without its LF or CR LF; `at` moves past it.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    // Without a line feed the rest of the text is the last line, and at becomes the text's size,
    // which ends the caller's loop.
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

std::vector<PlacedOrder> ParseOrdersCsv(std::string_view utf8, int pointCount) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (utf8.starts_with(kByteOrderMark))
        utf8.remove_prefix(kByteOrderMark.size());
    std::size_t at = 0;
    // The header is compared without trimming, so a space before or after it is a fault; only the
    // byte order mark and a CR at the line's end are tolerated.
    if (utf8.empty() || NextLine(utf8, at) != kHeader)
        Refuse(1, "першим має бути рядок \"" + std::string(kHeader) + "\".");

    std::vector<PlacedOrder> orders;
    int line = 1;
    while (at < utf8.size()) {
        const std::string_view text = NextLine(utf8, at);
        ++line;
        // A line feed after the last order starts no new line, but a second one makes an empty
        // line, which is refused here.
        if (Trimmed(text).empty())
            Refuse(line, "у рядку немає замовлення.");
        std::string_view fields[3];
        std::size_t count = 0;
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = text.find(',', from);
            // Tested before the store, because a fourth field would be written past the end of
            // fields. "1,2,3," is refused here as well: its last comma opens an empty fourth
            // field.
            if (count == 3)
                Refuse(line, "має бути три числа через кому: хвилина, звідки, куди.");
            fields[count++] =
                text.substr(from, comma == std::string_view::npos ? comma : comma - from);
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        if (count != 3)
            Refuse(line, "має бути три числа через кому: хвилина, звідки, куди.");

        // Braced initializers are evaluated from left to right, so with several bad fields the
        // message names the leftmost.
        PlacedOrder order{WholeNumber(fields[0], line), WholeNumber(fields[1], line),
                          WholeNumber(fields[2], line)};
        if (order.minute < 0)
            Refuse(line, "хвилина " + std::to_string(order.minute) + " від'ємна.");
        // Equal minutes pass, so several orders may share a minute and keep their order in the
        // file.
        if (!orders.empty() && order.minute < orders.back().minute)
            Refuse(line, "хвилина " + std::to_string(order.minute) +
                             " раніша за хвилину попереднього рядка, " +
                             std::to_string(orders.back().minute) + ".");
        CheckPoint(order.from, pointCount, line);
        CheckPoint(order.to, pointCount, line);
        if (order.from == order.to)
            Refuse(line, "Пункти повинні бути різні.");
        orders.push_back(order);
    }
    return orders;
}

// Rows go out as given, without checks: ParseOrdersCsv takes them back only if the minutes never
// decrease and the points pass its tests.
void WriteOrdersCsv(std::span<const PlacedOrder> orders,
                    const std::function<void(std::string_view)>& sink) {
    CsvOutput out(sink);
    out.Text(kHeader);
    out.EndRow();
    for (const PlacedOrder& order : orders) {
        out.Number(order.minute);
        out.Comma();
        out.Number(order.from);
        out.Comma();
        out.Number(order.to);
        out.EndRow();
    }
    out.Finish();
}
