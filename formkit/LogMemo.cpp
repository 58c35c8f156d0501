#include "formkit/LogMemo.h"

#include "formkit/Error.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QStringEncoder>

namespace formkit {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

LogMemo::LogMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
}

void LogMemo::AppendLine(const QString& line) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList pieces = line.split(lineBreak);
    for (const QString& piece : pieces) {
        lines_.append(piece);
        appendPlainText(piece);
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogMemo::Clear() {
    lines_.clear();
    clear();
}

void LogMemo::SaveToFile(const QString& path) const {
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid()) {
        throw Error(QStringLiteral("Кодування Windows-1251 недоступне; файл \"%1\" не записано.")
                        .arg(shown(path)));
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        bytes += encoder.encode(lines_[i]);
        if (encoder.hasError()) {
            throw Error(QStringLiteral("Рядок %1 журналу має символ, якого немає в кодуванні "
                                       "Windows-1251; файл \"%2\" не записано.")
                            .arg(i + 1)
                            .arg(shown(path)));
        }
        bytes += "\r\n";
    }
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!written) {
        file.cancelWriting();
    }
    // commit() is where the old file is replaced: until it succeeds the old one stays as it was.
    if (!written || !file.commit()) {
        throw Error(QStringLiteral("Не вдалося записати файл \"%1\".").arg(shown(path)));
    }
}

} // namespace formkit
