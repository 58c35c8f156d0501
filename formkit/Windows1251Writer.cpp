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

} // namespace

Windows1251Writer::Windows1251Writer(const QString& path)
    : table_(Windows1251Table::Get()), file_(whenEncodable(table_, path)) {}

template <class Text> bool Windows1251Writer::writeEncoded(Text line) {
    // One byte a unit of the text at most, and CR LF.
    encoded_.resize(line.size() + 2);
    char* end = table_->Encode(line, encoded_.data());
    if (end == nullptr) {
        return false;
    }
    *end++ = '\r';
    *end++ = '\n';
    file_.Write(QByteArrayView(encoded_.constData(), end - encoded_.constData()));
    return true;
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
