#include "formkit/Windows1251Writer.h"

#include "formkit/Error.h"

namespace formkit {

namespace {

// The path, once the encoder is known to work: without the code page nothing is written, never
// a file in another encoding.
const QString& whenEncodable(const QStringEncoder& encoder, const QString& path) {
    if (!encoder.isValid()) {
        throw Error(QStringLiteral("Кодування Windows-1251 недоступне; файл \"%1\" не записано.")
                        .arg(ShownPath(path)));
    }
    return path;
}

} // namespace

Windows1251Writer::Windows1251Writer(const QString& path)
    : encoder_("windows-1251"), file_(whenEncodable(encoder_, path)) {}

bool Windows1251Writer::WriteLine(QStringView line) {
    encoded_.resize(encoder_.requiredSpace(line.size()) + 2);
    char* end = encoder_.appendToBuffer(encoded_.data(), line);
    if (encoder_.hasError()) {
        return false;
    }
    *end++ = '\r';
    *end++ = '\n';
    file_.Write(QByteArrayView(encoded_.constData(), end - encoded_.constData()));
    return true;
}

QString UnencodableLineMessage(qsizetype lineNumber, const QString& path) {
    return QStringLiteral("Рядок %1 журналу має символ, якого немає в кодуванні Windows-1251; "
                          "файл \"%2\" не записано.")
        .arg(lineNumber)
        .arg(ShownPath(path));
}

} // namespace formkit
