#include "formkit/AtomicFile.h"

#include "formkit/Error.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cerrno>

namespace formkit {

namespace {

// The file is written in pieces of about this size.
constexpr qsizetype kWritePiece = 1 << 20;

// Why a file could not be written, in the user's language. Qt's file errors carry the system's
// text for errno (qt_error_string), so the text tells which errno it was.
QString reasonFor(const QString& errorText) {
    struct Reason {
        int code;
        const char* text;
    };
    static const std::array<Reason, 13> reasons{{
        {ENOSPC, "немає місця на пристрої"},
        {EDQUOT, "перевищено дискову квоту"},
        {EFBIG, "файл завеликий"},
        {EACCES, "немає дозволу на запис"},
        {EPERM, "операцію не дозволено"},
        {ENOENT, "такої папки немає"},
        {ENOTDIR, "частина шляху не є папкою"},
        {EROFS, "файлова система лише для читання"},
        {EISDIR, "це папка, а не файл"},
        {ENAMETOOLONG, "задовга назва файлу"},
        {EIO, "помилка введення-виведення"},
        {EMFILE, "забагато відкритих файлів"},
        {ETXTBSY, "файл зайнятий"},
    }};
    for (const Reason& reason : reasons) {
        if (errorText == qt_error_string(reason.code)) {
            return QString::fromUtf8(reason.text);
        }
    }
    if (errorText.isEmpty() || errorText == qt_error_string(0) ||
        errorText == QLatin1String("Unknown error")) {
        return QString();
    }
    return errorText;
}

[[noreturn]] void throwNotWritten(const QString& path, const QString& reason) {
    if (reason.isEmpty()) {
        throw Error(QStringLiteral("Не вдалося записати файл \"%1\".").arg(ShownPath(path)));
    }
    throw Error(
        QStringLiteral("Не вдалося записати файл \"%1\": %2.").arg(ShownPath(path), reason));
}

// Why QSaveFile could not open `path`. Two of its refusals are its own texts, not the system's.
QString openFailureReason(const QString& path, const QString& errorText) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return QString::fromUtf8("це папка, а не файл");
    }
    if (target.exists() && !target.isWritable()) {
        return QString::fromUtf8("файл лише для читання");
    }
    return reasonFor(errorText);
}

} // namespace

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

AtomicFile::AtomicFile(const QString& path) : path(path), file(path) {
    // Unbuffered, so that a write the disk cannot take fails here and not unseen in a final
    // flush; commit() then replaces the old file only after everything was written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throwNotWritten(path, openFailureReason(path, file.errorString()));
    }
    piece.reserve(kWritePiece);
}

AtomicFile::~AtomicFile() {
    if (!committed) {
        file.cancelWriting();
    }
}

void AtomicFile::Write(QByteArrayView bytes) {
    if (piece.size() + bytes.size() > kWritePiece) {
        writePiece();
    }
    if (bytes.size() >= kWritePiece) {
        piece = bytes.toByteArray();
        writePiece();
        return;
    }
    piece.append(bytes);
}

void AtomicFile::writePiece() {
    const char* bytes = piece.constData();
    qsizetype size = piece.size();
    // A short write is an error; the next write tells why.
    while (size > 0) {
        const qint64 written = file.write(bytes, size);
        if (written <= 0) {
            failWith(reasonFor(file.errorString()));
        }
        bytes += written;
        size -= written;
    }
    piece.clear();
}

void AtomicFile::Commit() {
    writePiece();
    if (!file.flush()) {
        failWith(reasonFor(file.errorString()));
    }
    // commit() is where the old file is replaced: until it succeeds the old one stays as it was.
    committed = true;
    if (!file.commit()) {
        throwNotWritten(path, reasonFor(file.errorString()));
    }
}

void AtomicFile::Fail(const QString& message) {
    file.cancelWriting();
    committed = true;
    throw Error(message);
}

void AtomicFile::failWith(const QString& reason) {
    file.cancelWriting();
    committed = true;
    throwNotWritten(path, reason);
}

} // namespace formkit
