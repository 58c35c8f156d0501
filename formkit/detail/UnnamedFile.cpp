/*
 * Opens a temporary file that has no name left in its folder, and moves whole blocks to and from
 * it. Reads and writes carry their own offset and leave the descriptor's file position alone;
 * their loops go on after short transfers and interrupting signals.
 */
#include "formkit/detail/UnnamedFile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace formkit::detail {

int OpenUnnamedFile(const QString& folder, int& fd) {
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QDir::tempPath() : folder);
#ifdef O_TMPFILE
    fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        return 0;
    }
#endif
    // Reached when O_TMPFILE is not defined or its open failed, as on a file system without
    // support for it. mkostemp writes the chosen name over the X's in this buffer, which unlink
    // then needs.
    QByteArray name = path + "/.spool-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::unlink(name.constData());
    return 0;
}

int WriteAllAt(int fd, const void* data, std::size_t size, std::int64_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // Without this, a write that makes no progress and sets no error would loop for ever.
        if (written == 0) {
            return ENOSPC;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return 0;
}

int ReadAllAt(int fd, void* data, std::size_t size, std::int64_t offset) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t read = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return read < 0 ? errno : EIO;
        }
        bytes += read;
        size -= static_cast<std::size_t>(read);
        offset += read;
    }
    return 0;
}

} // namespace formkit::detail
