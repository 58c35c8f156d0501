#include "formkit/Windows1251Writer.h"

#include "formkit/Error.h"

namespace formkit {

namespace {

// The path, once the encoder is known to work: without the code page nothing is written, never
// a file in another encoding.
const QString& whenEncodable(const Windows1251Table* table, const QString& path) {
    if (table == nullptr) {
        throw Error(QStringLiteral("Кодування Windows-1251 недоступне; файл \"%1\" не записано.")
                        .arg(ShownPath(path)));
    }
    return path;
}

// Lines gather into a piece of about this size before the file is given them.
constexpr qsizetype kGathered = 64 * 1024;

} // namespace

Windows1251Writer::Windows1251Writer(const QString& path)
    : table_(Windows1251Table::Get()), file_(whenEncodable(table_, path)) {
    encoded_.reserve(kGathered + 1024);
}

template <class Text> bool Windows1251Writer::writeEncoded(Text line) {
    // One byte a unit of the text at most, and CR LF.
    const qsizetype start = encoded_.size();
    encoded_.resize(start + line.size() + 2);
    char* end = table_->Encode(line, encoded_.data() + start);
    if (end == nullptr) {
        encoded_.truncate(start);
        return false;
    }
    *end++ = '\r';
    *end++ = '\n';
    encoded_.truncate(end - encoded_.constData());
    handOnGathered();
    return true;
}

void Windows1251Writer::WriteEncodedLine(std::string_view bytes) {
    encoded_.append(bytes.data(), qsizetype(bytes.size()));
    encoded_.append("\r\n", 2);
    handOnGathered();
}

void Windows1251Writer::handOnGathered() {
    if (encoded_.size() >= kGathered) {
        file_.Write(encoded_);
        encoded_.resize(0); // its storage kept
    }
}

std::optional<std::string> Windows1251Writer::Encoded(std::string_view utf8) {
    const Windows1251Table* table = Windows1251Table::Get();
    if (table == nullptr)
        return std::nullopt;
    std::string bytes(utf8.size(), '\0');
    const char* end = table->Encode(utf8, bytes.data());
    if (end == nullptr)
        return std::nullopt;
    bytes.resize(std::size_t(end - bytes.data()));
    return bytes;
}

void Windows1251Writer::Commit() {
    file_.Write(encoded_);
    encoded_.clear();
    file_.Commit();
}

bool Windows1251Writer::WriteLine(QStringView line) {
    return writeEncoded(line);
}

bool Windows1251Writer::WriteUtf8Line(std::string_view line) {
    return writeEncoded(line);
}

QString UnencodableLineMessage(qsizetype lineNumber, const QString& path) {
    return QStringLiteral("Рядок %1 журналу має символ, якого немає в кодуванні Windows-1251; "
                          "файл \"%2\" не записано.")
        .arg(lineNumber)
        .arg(ShownPath(path));
}

} // namespace formkit
