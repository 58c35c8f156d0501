/*
 * Saves text produced piece by piece to a file the user picks, and reads a file back whole, with
 * read failures thrown as formkit::Error.
 */
#include "RunFiles.h"

#include "formkit/AtomicFile.h"
#include "formkit/Dialogs.h"
#include "formkit/Error.h"

#include <QFile>

#include <optional>

namespace dispatchsim {

void SaveThroughDialog(QWidget* parent, const QString& filter, const QString& suggestedName,
                       const std::function<void(const TextSink&)>& write) {
    const std::optional<QString> fileName = formkit::RunSaveDialog(parent, filter, suggestedName);
    if (!fileName) {
        return;
    }
    formkit::AtomicFile file(*fileName);
    // The sink refers to the local file, so write must not keep it after returning. If write
    // throws, Commit is never reached.
    write([&file](std::string_view piece) {
        file.Write(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    file.Commit();
    formkit::NoteSaved(*fileName);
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
    // readAll has no failure result of its own: it may return few or no bytes, so only error()
    // tells a failed read from an empty file.
    if (file.error() != QFileDevice::NoError) {
        throw failure();
    }
    return bytes.toStdString();
}

} // namespace dispatchsim
