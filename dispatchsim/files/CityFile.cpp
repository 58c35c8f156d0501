#include "files/CityFile.h"

#include "files/InputFile.h"
#include "files/Utf8.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/SpinEdit.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace dispatchsim {

namespace {

using Json = nlohmann::json;

// WriteCityFile spells out this name and the version in its opening text, so a change here needs
// the same change there; otherwise ReadCityFile refuses the files just written.
const QString kFormat = QStringLiteral("dispatchsim-city");
constexpr int kVersion = 1;

// Takes the reason as a fragment without a full stop and wraps it into the sentence. Both
// arguments go to one arg() call, so a "%2" inside a path is not taken for a placeholder.
[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw formkit::Error(QStringLiteral("Не вдалося відкрити місто \"%1\": %2.")
                             .arg(formkit::ShownPath(path), reason));
}

QString keyName(std::string_view key) {
    return QStringLiteral("«%1»").arg(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// Whether the text is a whole 32-bit number written as JSON writes one: an optional minus sign,
// then "0" or digits without a leading zero. Only such a text is written as a JSON number, so that
// reading the number back gives the very same text.
bool isPlainInt32(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // Ten digits are enough for 2147483647; a ten-digit text beyond the range, such as
    // "2147483648", is turned down by from_chars below. The zero test looks at the size of the
    // whole text, so "0" passes while "007" and "-0" fail: as a number, "-0" would come back as
    // "0".
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && text.size() > 1)) {
        return false;
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The line and column (both from 1, the column in characters) of a byte of the file.
std::pair<int, int> lineAndColumn(std::string_view bytes, std::size_t offset) {
    int line = 1;
    int column = 1;
    const std::size_t end = std::min(offset, bytes.size());
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Reads the file's values straight into a CityText as the JSON library parses them: a million
// cells never stand in a document tree. Stops at the first fault with its reason.
class CityReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The city must outlive the reader. Cells go into it as they are parsed, so after a refusal it
    // holds a partly built table.
    explicit CityReader(CityText& city) : city(city) {}

    // A null, a boolean or binary data has no text to keep: text() refuses it in the table or
    // under a known key and lets it pass under other keys.
    bool null() { return text(nullptr); }
    bool boolean(bool) { return text(nullptr); }
    bool number_integer(number_integer_t value) {
        numberText = std::to_string(value);
        return integer(value, true);
    }
    // A value above 9223372036854775807 does not fit the signed type and is passed on as not
    // whole. That matters for the version alone; a field or cell takes its digits from numberText.
    bool number_unsigned(number_unsigned_t value) {
        numberText = std::to_string(value);
        const bool small = value <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
        return integer(small ? std::int64_t(value) : 0, small);
    }
    bool number_float(number_float_t, const string_t& lexeme) {
        numberText = lexeme; // a number that is not whole is kept as it was written
        return integer(0, false);
    }
    bool string(string_t& value) {
        isNumber = false;
        return text(&value);
    }
    bool binary(binary_t&) { return text(nullptr); }

    // The outermost object is the one object entered. Any further object is either skipped under
    // an unknown key or refused by startNested().
    bool start_object(std::size_t) {
        if (depth == 0) {
            ++depth;
            return true;
        }
        return startNested();
    }
    bool end_object() { return endNested(); }
    bool start_array(std::size_t) {
        if (depth == 0) {
            return fail(QStringLiteral("у файлі має бути об'єкт JSON"));
        }
        if (skipping > 0) {
            ++skipping;
            return true;
        }
        if (depth == 1 && currentKey == "distances") {
            distancesSeen = true;
            // A repeated "distances" key starts the table over, so the last one counts, just as a
            // repeated field overwrites the earlier value.
            city.Clear();
            ++depth;
            return true;
        }
        // An array directly inside "distances" opens a column. One more level down stands where a
        // cell should be, and startNested() refuses it.
        if (depth == 2) {
            ++depth;
            return true;
        }
        return startNested();
    }
    bool end_array() {
        if (skipping > 0) {
            --skipping;
            return true;
        }
        // A column is ended even when it got no cells, so "[]" counts towards Side() with length 0
        // and the shape check in ReadCityFile can name it.
        if (depth == 3) {
            city.EndColumn();
        }
        --depth;
        return true;
    }
    bool key(string_t& name) {
        // Keys inside a skipped value must not replace currentKey, which belongs to the outermost
        // object and decides how the next value is treated.
        if (skipping == 0 && depth == 1) {
            currentKey = name;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        // Only the position is kept here: turning it into a line and a column needs the file's
        // bytes, which ReadCityFile has.
        errorPosition = position;
        syntaxError = true;
        return false;
    }

    // What was read, once the parse is through.
    std::optional<QString> format;
    // For a number that is not whole, such as 1.5, this holds 0 and versionWhole is false, while
    // versionText keeps "1.5" for the message. An empty optional means that the key was missing.
    std::optional<std::int64_t> version;
    bool versionWhole = true;
    QString versionText;
    std::optional<QString> name;
    std::optional<QString> cars;
    std::optional<QString> fee;
    std::optional<QString> points;
    bool distancesSeen = false;

    QString fault;
    bool syntaxError = false;
    std::size_t errorPosition = 0;

private:
    bool fail(const QString& reason) {
        fault = reason;
        return false;
    }

    // Called for an array or object with no place in a city. Under an unknown key it begins or
    // deepens a skip; elsewhere text(nullptr) refuses it with the message that fits the position.
    bool startNested() {
        if (skipping > 0 || (depth == 1 && !isKnown(currentKey))) {
            ++skipping;
            return true;
        }
        return text(nullptr);
    }
    // Closings undo the skip first, so `depth` stays at 1 throughout an ignored value, however
    // deeply that value is nested.
    bool endNested() {
        if (skipping > 0) {
            --skipping;
            return true;
        }
        --depth;
        return true;
    }

    // Must name the same keys as the branches in text(). A key missing here would have an array or
    // object under it skipped silently instead of refused.
    static bool isKnown(const std::string& k) {
        static const std::array<std::string_view, 7> known{"format", "version", "name",     "cars",
                                                           "fee",    "points",  "distances"};
        return std::find(known.begin(), known.end(), k) != known.end();
    }

    // The version is the one value needed as a number. All others continue as text, through
    // numberText, which is a member so that text() can take a pointer to it.
    bool integer(std::int64_t value, bool whole) {
        isNumber = true;
        if (skipping == 0 && depth == 1 && currentKey == "version") {
            version = value;
            versionWhole = whole;
            versionText = QString::fromStdString(numberText);
            return true;
        }
        return text(&numberText);
    }

    // A value of any kind; `value` is its text (a string's, or a number's as written), null for
    // a value of another kind.
    bool text(const std::string* value) {
        if (skipping > 0) {
            return true;
        }
        if (depth == 0) {
            return fail(QStringLiteral("у файлі має бути об'єкт JSON"));
        }
        // Both indexes in the message count from 0: with two columns ended and one cell in the
        // open column, the faulty value is distances[2][1].
        if (depth == 3) {
            if (value == nullptr) {
                return fail(QStringLiteral("значення distances[%1][%2] має бути числом або рядком")
                                .arg(city.Side())
                                .arg(city.CellsInOpenColumn()));
            }
            city.AppendCell(*value);
            return true;
        }
        // A plain value directly inside "distances", where a column's array is expected.
        if (depth == 2) {
            return fail(QStringLiteral("рядок distances[%1] має бути масивом").arg(city.Side()));
        }
        const QString shown = value != nullptr
                                  ? QString::fromUtf8(value->data(), qsizetype(value->size()))
                                  : QString();
        if (currentKey == "format") {
            // isNumber is set by the number and string callbacks alone and may be stale for a null
            // or boolean, so the null pointer is tested first.
            if (value == nullptr || isNumber) {
                return fail(QStringLiteral("ключ «format» має бути рядком"));
            }
            format = shown;
        } else if (currentKey == "version") {
            // integer() has already taken numbers under this key, so whatever arrives here is of
            // another kind.
            return fail(QStringLiteral("ключ «version» має бути числом"));
        } else if (currentKey == "name") {
            if (value == nullptr || isNumber) {
                return fail(QStringLiteral("ключ «name» має бути рядком"));
            }
            name = shown;
        } else if (currentKey == "cars" || currentKey == "fee" || currentKey == "points") {
            if (value == nullptr) {
                return fail(
                    QStringLiteral("ключ %1 має бути числом або рядком").arg(keyName(currentKey)));
            }
            (currentKey == "cars" ? cars : currentKey == "fee" ? fee : points) = shown;
        } else if (currentKey == "distances") {
            return fail(QStringLiteral("ключ «distances» має бути масивом рядків таблиці"));
        }
        return true;
    }

    CityText& city;
    // 0 outside the object, 1 among its keys, 2 inside "distances", 3 inside one column. It does
    // not change while `skipping` is above 0.
    int depth = 0;
    int skipping = 0; // the depth within a value of a key this program does not read
    std::string currentKey;
    std::string numberText;
    bool isNumber = false;
};

[[gnu::always_inline]] inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number's text as the event reader gives it (std::to_string of its value): digits with
// no leading zero, an optional minus, never "-0", within 64 bits.
[[gnu::always_inline]] inline bool isPlainInteger(std::string_view token) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Most cells: one or two digits, at random, so the two lengths share one test without a branch
    // on which (the branch was mispredicted for every other cell, a quarter of the reading).
    if (token.size() - 1 <= 1 && token[0] != '-') {
        const char first = token[0];
        const char last = token[token.size() - 1];
        return digit(first) & digit(last) & !((token.size() == 2) & (first == '0'));
    }
    const std::string_view digits = token.starts_with('-') ? token.substr(1) : token;
    if (digits.empty() || digits.size() > 18 || (digits[0] == '0' && digits.size() > 1) ||
        token == "-0") {
        return false;
    }
    return std::all_of(digits.begin(), digits.end(), digit);
}

// A scalar's token without the spaces after it.
[[gnu::always_inline]] inline std::string_view tokenOf(simdjson::ondemand::value& value) {
    std::string_view token = value.raw_json_token();
    // Mostly the next comma or bracket follows at once: one test, as every space is below '!'.
    if (!token.empty() && static_cast<unsigned char>(token.back()) <= ' ') {
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t' ||
                                  token.back() == '\n' || token.back() == '\r')) {
            token.remove_suffix(1);
        }
    }
    return token;
}

// The text of a value that must be a string or a whole number: false for a value of another
// kind, and `plain` false for a number that is not a plain whole one. `padded` says the text
// stands in the padded file, `unread` where the value's token begins: the parser reads the
// token's first byte again when it moves on to the next value, so that byte is not yet read
// for good, nor any after it.
[[gnu::always_inline]] inline bool textOf(simdjson::ondemand::value& value, std::string_view& text,
                                          bool& isNumber, bool& plain, bool& padded,
                                          const char*& unread) {
    simdjson::ondemand::json_type type;
    if (value.type().get(type)) {
        return false;
    }
    if (type == simdjson::ondemand::json_type::string) {
        isNumber = false;
        plain = true;
        // A string without an escape is its own text, between its quotes in the file.
        const std::string_view token = tokenOf(value);
        unread = token.data();
        if (token.size() >= 2 && token.back() == '"') {
            const std::string_view inner = token.substr(1, token.size() - 2);
            // Most cells hold a byte or two: looked at without a call or a loop.
            const bool escaped = inner.size() - 1 <= 1
                                     ? (inner[0] == '\\') | (inner[inner.size() - 1] == '\\')
                                     : inner.find('\\') != std::string_view::npos;
            if (!escaped) {
                text = inner;
                padded = true;
                return true;
            }
        }
        padded = false;
        return !value.get_string().get(text);
    }
    if (type == simdjson::ondemand::json_type::number) {
        isNumber = true;
        padded = true;
        // Most cells: a number of a digit or two right before the next comma or bracket, looked at
        // in one test without a branch on its outcome (a space after it fails the test and is
        // trimmed below).
        const std::string_view raw = value.raw_json_token();
        if (raw.size() - 1 <= 1) {
            const char first = raw[0];
            const char last = raw[raw.size() - 1];
            text = raw;
            unread = raw.data();
            plain = isDigit(first) & isDigit(last) & !((raw.size() == 2) & (first == '0'));
            if (plain) {
                return true;
            }
        }
        text = tokenOf(value);
        unread = text.data();
        plain = isPlainInteger(text);
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline bool textOf(simdjson::ondemand::value& value, std::string_view& text,
                                          bool& isNumber) {
    bool plain = false;
    bool padded = false;
    const char* unread = nullptr;
    return textOf(value, text, isNumber, plain, padded, unread) && plain;
}

// A row of the table as a column of the city, its cells written over the file's bytes already
// read: false for anything the event reader would read otherwise. A function of its own, so that
// the column's end and count stay in registers (inlined into the whole reading, they were kept in
// memory, each cell waiting on the one before it).
[[gnu::noinline]] bool readColumn(simdjson::ondemand::array& row, CityText& city) {
    CityText::ColumnWriter column(city);
    // Whether every number of the row is plain, looked at once the row is written (the row is
    // given up then all the same): a branch on each number's bytes cost a twentieth of the reading.
    bool rowPlain = true;
    for (auto cellValue : row) {
        simdjson::ondemand::value cell;
        std::string_view text;
        bool isNumber = false;
        bool plain = false;
        bool padded = false;
        const char* unread = nullptr;
        if (cellValue.get(cell) || !textOf(cell, text, isNumber, plain, padded, unread) ||
            !column.Append(text, padded, unread)) {
            return false;
        }
        rowPlain &= plain;
    }
    if (!rowPlain) {
        return false;
    }
    column.End();
    return true;
}

QString shownText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The city of a well-formed file read by simdjson, as the event reader would read it: the same
// values, the same texts. Anything the reader would refuse, or would give another text for (a
// number that is not whole, a "-0", a value of another kind where a text belongs), leaves the file
// to the event reader, which says why: false, and `reader` and `city` are then to be filled anew.
// `city` is built over the file's own bytes (its store is `json`'s), each cell written over bytes
// already read, so the file is to be read anew for the event reader.
bool readQuickly(simdjson::padded_string_view json, CityReader& reader, CityText& city) {
    namespace od = simdjson::ondemand;
    od::parser parser; // its buffers, some three times the file, go with the reading
    od::document document;
    od::object root;
    if (parser.iterate(json).get(document) || document.get_object().get(root)) {
        return false;
    }
    for (auto field : root) {
        std::string_view key;
        od::value value;
        if (field.unescaped_key().get(key) || field.value().get(value)) {
            return false;
        }
        std::string_view text;
        bool isNumber = false;
        if (key == "format" || key == "name") {
            if (!textOf(value, text, isNumber) || isNumber) {
                return false;
            }
            (key == "format" ? reader.format : reader.name) = shownText(text);
        } else if (key == "version") {
            od::json_type type;
            if (value.type().get(type) || type != od::json_type::number) {
                return false;
            }
            text = tokenOf(value);
            std::int64_t version = 0;
            if (!isPlainInteger(text) ||
                std::from_chars(text.data(), text.data() + text.size(), version).ec !=
                    std::errc()) {
                return false;
            }
            reader.version = version;
            reader.versionWhole = true;
            reader.versionText = shownText(text);
        } else if (key == "cars" || key == "fee" || key == "points") {
            if (!textOf(value, text, isNumber)) {
                return false;
            }
            (key == "cars"  ? reader.cars
             : key == "fee" ? reader.fee
                            : reader.points) = shownText(text);
        } else if (key == "distances") {
            od::array rows;
            if (value.get_array().get(rows)) {
                return false;
            }
            reader.distancesSeen = true;
            city.Clear();
            // A file written by this program gives its point count first: room for that table.
            if (reader.points) {
                if (const std::optional<int> n = CityPointCount(*reader.points)) {
                    city.Reserve((std::size_t(*n) + 1) * (std::size_t(*n) + 1), 0);
                }
            }
            for (auto rowValue : rows) {
                od::array row;
                if (rowValue.get_array().get(row)) {
                    return false;
                }
                if (!readColumn(row, city)) {
                    return false;
                }
            }
        }
        // Other keys are passed over, whatever they hold.
    }
    // Nothing may follow the object.
    const char* at = nullptr;
    return document.current_location().get(at) == simdjson::OUT_OF_BOUNDS;
}

// A file's bytes, read into storage that simdjson can parse in place: zeroed bytes beyond the
// text, as many as it reads past a text's end.
struct FileBytes {
    ByteStore storage;
    std::size_t size = 0;
    std::size_t room = 0; // bytes of storage before its padding

    std::string_view text() const { return {storage.data(), size}; }
    // Room for `bytes` of text, the text so far kept.
    void reserve(std::size_t bytes) {
        storage.resize(bytes + simdjson::SIMDJSON_PADDING);
        room = bytes;
        populate(storage.data() + size, storage.data() + room);
    }
    // The whole pages between `from` and `to` given their memory in one call, as the file is to
    // be read into them: a page's first touch by `read` cost a fault of its own (about 1.3 µs
    // here), and the reading in a fresh process took 7.1 ms against 6.7 with them populated. A
    // system without the call reads the same, only slower.
    static void populate([[maybe_unused]] char* from, [[maybe_unused]] char* to) {
#if defined(MADV_POPULATE_WRITE)
        static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const std::uintptr_t begin =
            (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
        if (end > begin) {
            (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        }
#endif
    }
    simdjson::padded_string_view padded() {
        std::memset(storage.data() + size, 0, room - size + simdjson::SIMDJSON_PADDING);
        return simdjson::padded_string_view(storage.data(), size,
                                            room + simdjson::SIMDJSON_PADDING);
    }
};

// The file from where it stands to its end, into `bytes` from their start.
void readWhole(const QString& path, InputFile& file, FileBytes& bytes) {
    bytes.size = 0;
    for (;;) {
        if (bytes.size == bytes.room) {
            if (bytes.size > std::size_t(kMaxCityFileBytes)) {
                refuse(path, QStringLiteral("файл більший за 64 МБ"));
            }
            bytes.reserve(std::min<std::size_t>(2 * bytes.size, kMaxCityFileBytes + 1));
        }
        const std::int64_t got =
            file.Read(bytes.storage.data() + bytes.size, std::int64_t(bytes.room - bytes.size));
        if (got < 0) {
            refuse(path, file.Refusal());
        }
        if (got == 0) {
            break;
        }
        bytes.size += std::size_t(got);
    }
    if (bytes.size > std::size_t(kMaxCityFileBytes)) {
        refuse(path, QStringLiteral("файл більший за 64 МБ"));
    }
}

void checkEncoding(const QString& path, std::string_view bytes) {
    if (bytes.empty()) {
        refuse(path, QStringLiteral("файл порожній"));
    }
    // UTF-32 LE begins as UTF-16 LE does: the longer mark first.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        refuse(path, QStringLiteral("текст у кодуванні UTF-32, а має бути в UTF-8"));
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        refuse(path, QStringLiteral("текст у кодуванні UTF-16, а має бути в UTF-8"));
    }
    // The whole text at once: a character is never cut, wherever it stands.
    if (FirstNonUtf8(bytes) != std::string_view::npos) {
        refuse(path, QStringLiteral("текст не в кодуванні UTF-8"));
    }
}

} // namespace

std::optional<int> CityPointCount(const QString& pointsText) {
    // What the field holds while it is left empty or half typed.
    if (pointsText.isEmpty() || pointsText == QStringLiteral("-")) {
        return 0;
    }
    const std::optional<std::int64_t> count = formkit::TypedNumber(pointsText);
    if (!count || *count < 0 || *count > kMaxCityPoints) {
        return std::nullopt;
    }
    return static_cast<int>(*count);
}

namespace {

// Why a point count is none a city has.
QString pointCountFault(const QString& pointsText) {
    if (formkit::TypedNumber(pointsText)) {
        return QStringLiteral("кількість точок %1 поза межами від 0 до %2")
            .arg(pointsText)
            .arg(kMaxCityPoints);
    }
    return QStringLiteral("кількість точок «points» має бути цілим числом від 0 до %1, а не «%2»")
        .arg(kMaxCityPoints)
        .arg(pointsText);
}

} // namespace

CityText ReadCityFile(const QString& path) {
    InputFile input(path);
    if (!input.IsOpen()) {
        refuse(path, input.Refusal());
    }
    if (input.Size() > kMaxCityFileBytes) {
        refuse(path, QStringLiteral("файл більший за 64 МБ"));
    }
    // At most one byte beyond the limit: a file that grew meanwhile is refused all the same.
    FileBytes file;
    file.reserve(std::size_t(std::min<std::int64_t>(input.Size(), kMaxCityFileBytes) + 1));
    readWhole(path, input, file);

    CityText city;
    // A well-formed file is read by simdjson, which takes only UTF-8, the cells written over the
    // file's bytes already read; any other is read anew, checked for its coding and goes through
    // the event reader, which tells what is wrong with it.
    CityReader quick(city);
    bool readAlready = false;
    if (file.size > 0) {
        const simdjson::padded_string_view json = file.padded();
        city.BuildOver(std::move(file.storage));
        readAlready = readQuickly(json, quick, city);
        if (readAlready) {
            city.FitStore();
        } else {
            file.storage = city.TakeStore();
            if (!input.Rewind()) {
                refuse(path, input.Refusal());
            }
            readWhole(path, input, file);
        }
    }
    const std::string_view bytes = file.text();
    CityReader slow(city);
    if (!readAlready) {
        checkEncoding(path, bytes);
        city.Clear();
        // No text is longer than the file; only the room the cells take is ever touched.
        city.Reserve(0, bytes.size());
        Json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &slow);
    }
    const CityReader& reader = readAlready ? quick : slow;
    if (reader.syntaxError) {
        // The parser stops just past the character it could not take.
        const auto [line, column] =
            lineAndColumn(bytes, reader.errorPosition > 0 ? reader.errorPosition - 1 : 0);
        refuse(path,
               QStringLiteral("це не JSON (помилка в рядку %1, стовпці %2)").arg(line).arg(column));
    }
    if (!reader.fault.isEmpty()) {
        refuse(path, reader.fault);
    }
    if (!reader.format) {
        refuse(path, QStringLiteral("немає ключа «format»"));
    }
    if (*reader.format != kFormat) {
        refuse(path, QStringLiteral("це не файл міста (format \"%1\", а має бути \"%2\")")
                         .arg(*reader.format, kFormat));
    }
    if (!reader.version) {
        refuse(path, QStringLiteral("немає ключа «version»"));
    }
    if (!reader.versionWhole || *reader.version != kVersion) {
        refuse(path, QStringLiteral("версія %1 не підтримується, ця програма читає версію %2")
                         .arg(reader.versionText)
                         .arg(kVersion));
    }
    struct Required {
        const char* key;
        const std::optional<QString>& value;
    };
    for (const Required& required :
         {Required{"name", reader.name}, Required{"cars", reader.cars}, Required{"fee", reader.fee},
          Required{"points", reader.points}}) {
        if (!required.value) {
            refuse(path, QStringLiteral("немає ключа %1").arg(keyName(required.key)));
        }
    }
    if (!reader.distancesSeen) {
        refuse(path, QStringLiteral("немає ключа «distances»"));
    }
    const std::optional<int> n = CityPointCount(*reader.points);
    if (!n) {
        refuse(path, pointCountFault(*reader.points));
    }
    const int side = *n + 1;
    if (city.Side() != side) {
        refuse(path, QStringLiteral("у «distances» %1 рядків, а для %2 точок їх має бути %3")
                         .arg(city.Side())
                         .arg(*n)
                         .arg(side));
    }
    for (int c = 1; c <= side; ++c) {
        if (city.CellsInColumn(c) != side) {
            refuse(path, QStringLiteral("рядок distances[%1] має %2 значень, а має бути %3")
                             .arg(c - 1)
                             .arg(city.CellsInColumn(c))
                             .arg(side));
        }
    }
    city.fields = CityFields{*reader.name, *reader.cars, *reader.fee, *reader.points};
    return city;
}

namespace {

// Pieces of about this size go to the file while the rest is still being written out.
constexpr std::size_t kWritePiece = 1 << 20;

// A text as a JSON value: a number when it is a plain whole 32-bit number, else a string.
void appendValue(std::string& out, std::string_view text) {
    if (isPlainInt32(text)) {
        out.append(text);
        return;
    }
    out.append(Json(std::string(text)).dump());
}

// The name is passed with `asValue` false because the reader accepts it only as a string: a city
// called "2024" has to be written in quotes. The closing comma relies on "distances" following the
// fields.
void appendField(std::string& out, const char* key, const QString& text, bool asValue) {
    const std::string utf8 = text.toStdString();
    out.append("  \"").append(key).append("\": ");
    if (asValue) {
        appendValue(out, utf8);
    } else {
        out.append(Json(utf8).dump());
    }
    out.append(",\n");
}

} // namespace

void WriteCityFile(const QString& path, const CityFields& fields, const CellColumns& cells) {
    const std::optional<int> n = CityPointCount(fields.points);
    if (!n) {
        throw formkit::Error(QStringLiteral("Не вдалося записати місто \"%1\": %2.")
                                 .arg(formkit::ShownPath(path), pointCountFault(fields.points)));
    }
    const int side = *n + 1;
    formkit::AtomicFile file(path);
    std::string out;
    out.reserve(kWritePiece + 64 * 1024);
    out.append("{\n  \"format\": \"dispatchsim-city\",\n  \"version\": 1,\n");
    try {
        appendField(out, "name", fields.name, false);
        appendField(out, "cars", fields.cars, true);
        appendField(out, "fee", fields.fee, true);
        appendField(out, "points", fields.points, true);
        out.append("  \"distances\": [\n");
        std::vector<std::string_view> column(static_cast<std::size_t>(side));
        for (int c = 1; c <= side; ++c) {
            cells.ReadColumn(c, 1, column);
            out.append("    [");
            for (std::size_t r = 0; r < column.size(); ++r) {
                if (r > 0) {
                    out.push_back(',');
                }
                appendValue(out, column[r]);
            }
            out.append(c < side ? "],\n" : "]\n");
            if (out.size() >= kWritePiece) {
                file.Write(QByteArrayView(out.data(), qsizetype(out.size())));
                out.clear();
            }
        }
    } catch (const Json::exception&) {
        // A text that is not UTF-8 has no place in a JSON file.
        file.Fail(QStringLiteral(
                      "Не вдалося записати місто \"%1\": у ньому є текст не в кодуванні UTF-8.")
                      .arg(formkit::ShownPath(path)));
    }
    out.append("  ]\n}\n");
    file.Write(QByteArrayView(out.data(), qsizetype(out.size())));
    file.Commit();
}

void WriteCityFile(const QString& path, const CityText& city) {
    WriteCityFile(path, city.fields, city);
}

} // namespace dispatchsim
