/*
 * Saves text in pieces through an atomic file and loads files whole into memory, reporting read
 * failures as exceptions.
 */
#include "files/TextFiles.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"

#include <QFile>

namespace dispatchsim {

void WriteTextFile(const QString& path, const std::function<void(const TextSink&)>& write) {
    formkit::AtomicFile file(path);
    // The sink refers to the local `file`, so `write` must not keep it after returning. If `write`
    // throws, Commit() is not reached.
    write([&file](std::string_view piece) {
        file.Write(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    file.Commit();
}

std::string ReadWholeFile(const QString& path) {
    QFile file(path);
    const auto failure = [&] {
        return formkit::Error(QStringLiteral("Не вдалося прочитати файл %1: %2")
                                  .arg(formkit::ShownPath(path), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly)) {
        throw failure();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw failure();
    }
    return bytes.toStdString();
}

} // namespace dispatchsim
