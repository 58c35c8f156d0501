#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace formkit {

// A file written whole or not at all. The bytes go to a temporary file beside the target,
// unbuffered and in pieces of about 1 MB, each written in full, so that a disk that cannot take
// them fails at once and not unseen in a final flush; Commit() replaces the target only after
// everything was written and synced. On any failure the temporary file is removed, the target is
// left as it was, and formkit::Error is thrown with a message naming the file and the reason in
// Ukrainian, taken from the errno of the call that failed.
//
// Only a regular file or a new name is written: a folder, a FIFO, a device or a socket in its
// place is refused and left as it is. A symlink is followed and its target replaced. A replaced
// file keeps its mode and, where the process may set them, its owner and group.
//
//     formkit::AtomicFile file(path);
//     file.Write(header);
//     for (...) file.Write(row);
//     file.Commit();
//
// A writer destroyed without Commit() (an error on the way) leaves the target untouched.
class AtomicFile {
public:
    // Opens the temporary file; throws Error when the target cannot be written.
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(QByteArrayView bytes);
    // Writes what is left, syncs and replaces the target.
    void Commit();
    // Abandons the file and throws Error with `message` (for a fault of the caller's own, such as
    // a character the file's encoding lacks).
    [[noreturn]] void Fail(const QString& message);

    const QString& Path() const { return path; }

private:
    void writePiece();
    // Removes the temporary file, if any.
    void abandon();
    // Abandons the file and throws Error with the reason for `error` (an errno value).
    [[noreturn]] void failWith(int error);
    [[noreturn]] void failWith(const QString& reason);

    QString path;
    // The file replaced in the end (symlinks followed) and the temporary one, as the system
    // names them.
    QByteArray target;
    QByteArray temporary;
    int descriptor = -1;
    QByteArray piece;
};

// The path as the user's platform writes it, for messages.
QString ShownPath(const QString& path);

// Why a file could not be written, in Ukrainian, for an errno value: for writers that do their
// own system calls ("немає місця на пристрої").
QString FileErrorReason(int error);

} // namespace formkit
