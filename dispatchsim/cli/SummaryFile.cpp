#include "cli/SummaryFile.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"

#include <QByteArray>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dispatchsim {

namespace {

[[noreturn]] void throwNotWritten(const QString& path, int error) {
    throw formkit::Error(QStringLiteral("Не вдалося дописати рядок до файлу \"%1\": %2.")
                             .arg(formkit::ShownPath(path), formkit::FileErrorReason(error)));
}

// Writes all of `bytes` in one call: a shorter write would let another run's line in between.
void writeWhole(int fd, std::string_view bytes, const QString& path) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
        throwNotWritten(path, errno);
    }
    if (static_cast<std::size_t>(written) != bytes.size()) {
        throwNotWritten(path, ENOSPC);
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

[[noreturn]] void throwNotRegular(const QString& path) {
    throw formkit::Error(QStringLiteral("Не вдалося дописати рядок до файлу \"%1\": він не є "
                                        "звичайним файлом.")
                             .arg(formkit::ShownPath(path)));
}

// Appends to an existing file; false when there is none yet.
bool appendToExisting(const QByteArray& name, const QString& path, std::string_view header,
                      std::string_view line) {
    // Looked at before it is opened: opening a FIFO would wait for a reader, a device may act.
    struct stat status {};
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throwNotRegular(path);
    }
    // A symlink is followed, as every save follows it.
    // Read as well, for its header and its last byte; a table the run may write but not read is
    // appended to unlooked.
    int opened = ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
    const bool readable = opened >= 0 || errno != EACCES;
    if (!readable) {
        opened = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    const Descriptor file(opened);
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return false;
        }
        throwNotWritten(path, errno);
    }
    const int fd = file.get();
    if (::fstat(fd, &status) != 0) {
        throwNotWritten(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throwNotRegular(path);
    }
    // What the line goes after is looked at and written to under a lock, so that of two runs
    // meeting an empty table one writes the header. The lock serves the runs of this program;
    // the line itself stays one write.
    if (!readable) {
        writeWhole(fd, line, path);
        return true;
    }
    if (::flock(fd, LOCK_EX) != 0) {
        throwNotWritten(path, errno);
    }
    if (::fstat(fd, &status) != 0) {
        throwNotWritten(path, errno);
    }
    if (status.st_size == 0) {
        // An empty table gets its header first.
        writeWhole(fd, std::string(header) + std::string(line), path);
        return true;
    }
    // The first line is the header of this table's columns, or the line would not belong in it.
    const std::string_view columns = header.substr(0, header.size() - 1);
    std::string first(columns.size() + 1, '\0');
    const ssize_t read = ::pread(fd, first.data(), first.size(), 0);
    if (read < 0) {
        throwNotWritten(path, errno);
    }
    first.resize(static_cast<std::size_t>(read));
    const bool sameColumns =
        first.starts_with(columns) &&
        (first.size() == columns.size() || first[columns.size()] == '\n' ||
         (first[columns.size()] == '\r' && columns.size() + 1 == first.size()));
    if (!sameColumns) {
        throw formkit::Error(
            QStringLiteral("Не вдалося дописати рядок до файлу \"%1\": перший рядок цієї "
                           "таблиці не збігається із заголовком стовпців підсумку (таблиця іншої "
                           "версії або не підсумок). Рядок не дописано; вкажіть нову таблицю.")
                .arg(formkit::ShownPath(path)));
    }
    // A table whose last line lacks its line break gets the new line on a line of its own.
    char last = '\n';
    if (::pread(fd, &last, 1, status.st_size - 1) != 1) {
        throwNotWritten(path, errno);
    }
    writeWhole(fd, last == '\n' ? std::string(line) : '\n' + std::string(line), path);
    return true;
}

// Creates the file with its header and the line; false when another run created it first.
bool createWithHeader(const QByteArray& name, const QString& path, std::string_view header,
                      std::string_view line) {
    QByteArray temporary = name + ".XXXXXX";
    const Descriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0) {
        throwNotWritten(path, errno);
    }
    // Removed by a signal's handler too while it stands beside the table.
    const formkit::TemporaryName kept(temporary);
    const std::string whole = std::string(header) + std::string(line);
    try {
        writeWhole(file.get(), whole, path);
        // mkstemp makes the file for its owner only; a table is read by others as any file is.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(file.get(), 0666 & ~mask) != 0 || ::fsync(file.get()) != 0) {
            throwNotWritten(path, errno);
        }
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
    const int linked = ::link(temporary.constData(), name.constData());
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked == 0) {
        return true;
    }
    if (linkError == EEXIST) {
        return false;
    }
    throwNotWritten(path, linkError);
}

} // namespace

void AppendSummaryLine(const QString& path, std::string_view header, std::string_view line) {
    const QByteArray name = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    // Two passes at most: the file is there, or this run creates it, or another run created it
    // between the two looks and the line is appended to that one.
    for (int pass = 0; pass < 2; ++pass) {
        if (appendToExisting(name, path, header, line) ||
            createWithHeader(name, path, header, line)) {
            return;
        }
    }
    if (!appendToExisting(name, path, header, line)) {
        throwNotWritten(path, ENOENT);
    }
}

} // namespace dispatchsim
