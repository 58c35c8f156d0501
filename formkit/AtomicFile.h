#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace formkit {

// Removes every temporary file of a writer not yet committed or abandoned, and nothing else: for
// the handler of a signal that ends the program (SIGINT, SIGTERM, SIGHUP), so that an interrupted
// run leaves no hidden half-written file beside its outputs. Async-signal-safe: it only reads
// names kept aside in fixed storage and calls unlink.
void RemoveTemporaryFiles() noexcept;

// A temporary file's name kept aside for RemoveTemporaryFiles while it may stand on the disk,
// for writers that make their own temporary files. Names longer than a path can be, or more than
// 64 at once, are not kept (Registered() is false).
class TemporaryName {
public:
    explicit TemporaryName(const QByteArray& name) noexcept;
    ~TemporaryName();
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    bool Registered() const { return slot >= 0; }

private:
    int slot = -1;
};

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
// A writer destroyed without Commit() (an error on the way) leaves the target untouched, and so
// does a program ended by a signal whose handler calls RemoveTemporaryFiles.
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
    std::optional<TemporaryName> kept; // while `temporary` may stand on the disk
};

// The path as the user's platform writes it, for messages.
QString ShownPath(const QString& path);

// Why a file could not be written, in Ukrainian, for an errno value: for writers that do their
// own system calls ("немає місця на пристрої").
QString FileErrorReason(int error);

} // namespace formkit
