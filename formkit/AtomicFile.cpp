#include "formkit/AtomicFile.h"

#include "formkit/Error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace formkit {

namespace {

// The file is written in pieces of about this size.
constexpr qsizetype kWritePiece = 1 << 20;
// Links followed at the most before the name counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;

// Why a file could not be written, in the user's language; Qt's (English) text for a code not in
// the table, nothing for no code.
QString reasonFor(int error) {
    struct Reason {
        int code;
        const char* text;
    };
    static const std::array<Reason, 14> reasons{{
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
        {ELOOP, "забагато символьних посилань у шляху"},
        {EIO, "помилка введення-виведення"},
        {EMFILE, "забагато відкритих файлів"},
        {ETXTBSY, "файл зайнятий"},
    }};
    for (const Reason& reason : reasons) {
        if (error == reason.code) {
            return QString::fromUtf8(reason.text);
        }
    }
    return error == 0 ? QString() : qt_error_string(error);
}

// What stands in the place of the file when it is not a regular file, or nothing when it is one.
QString refusalFor(mode_t mode) {
    if (S_ISREG(mode)) {
        return QString();
    }
    if (S_ISDIR(mode)) {
        return QString::fromUtf8("це папка, а не файл");
    }
    const char* kind = S_ISFIFO(mode)   ? "іменований канал"
                       : S_ISCHR(mode)  ? "символьний пристрій"
                       : S_ISBLK(mode)  ? "блоковий пристрій"
                       : S_ISSOCK(mode) ? "сокет"
                                        : "цей об'єкт";
    return QString::fromUtf8(kind) + QString::fromUtf8(" не є звичайним файлом");
}

[[noreturn]] void throwNotWritten(const QString& path, const QString& reason) {
    if (reason.isEmpty()) {
        throw Error(QStringLiteral("Не вдалося записати файл \"%1\".").arg(ShownPath(path)));
    }
    throw Error(
        QStringLiteral("Не вдалося записати файл \"%1\": %2.").arg(ShownPath(path), reason));
}

QByteArray folderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

// The names RemoveTemporaryFiles removes, in storage that a signal handler may read: no
// allocation, no lock.
constexpr int kKeptNames = 64;
struct KeptName {
    std::atomic<int> state{0}; // 0 free, 1 being written, 2 a name to remove
    char name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
KeptName keptNames[kKeptNames];

} // namespace

void RemoveTemporaryFiles() noexcept {
    for (KeptName& kept : keptNames) {
        if (kept.state.load() == 2) {
            unlink(kept.name);
        }
    }
}

TemporaryName::TemporaryName(const QByteArray& name) noexcept {
    if (name.size() >= PATH_MAX) {
        return;
    }
    for (int i = 0; i < kKeptNames; ++i) {
        int expected = 0;
        if (keptNames[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(keptNames[i].name, name.constData(), static_cast<std::size_t>(name.size()));
            keptNames[i].name[name.size()] = '\0';
            keptNames[i].state.store(2);
            slot = i;
            return;
        }
    }
}

TemporaryName::~TemporaryName() {
    if (slot >= 0) {
        keptNames[slot].state.store(0);
    }
}

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString FileErrorReason(int error) {
    const QString reason = reasonFor(error);
    return reason.isEmpty() ? QString::fromUtf8("невідома помилка") : reason;
}

AtomicFile::AtomicFile(const QString& path) : path(path), target(QFile::encodeName(path)) {
    // The file a symlink names is the one replaced; the link stays.
    struct stat existing {};
    bool exists = false;
    for (int links = 0;; ++links) {
        if (lstat(target.constData(), &existing) != 0) {
            if (errno != ENOENT) {
                failWith(errno);
            }
            break;
        }
        if (!S_ISLNK(existing.st_mode)) {
            exists = true;
            break;
        }
        if (links == kMaxLinks) {
            failWith(ELOOP);
        }
        std::array<char, PATH_MAX> link{};
        const ssize_t length = readlink(target.constData(), link.data(), link.size());
        if (length < 0) {
            failWith(errno);
        }
        const QByteArray to(link.data(), length);
        target = to.startsWith('/') ? to : folderOf(target) + '/' + to;
    }
    if (exists) {
        if (const QString refused = refusalFor(existing.st_mode); !refused.isEmpty()) {
            failWith(refused);
        }
        // Replacing the file would succeed in a writable folder, but a file the user may not
        // write is one they meant to keep.
        if (faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
            failWith(errno == EACCES ? QString::fromUtf8("файл лише для читання")
                                     : reasonFor(errno));
        }
    }

    // A short name of its own beside the target: the target's name may be as long as a name
    // can be. Made afresh (O_EXCL), with the mode the user's umask gives a new file.
    const QByteArray folder = folderOf(target);
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary = folder + "/.save-" +
                    QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        // Kept aside before the file is made: a signal in between leaves nothing behind.
        kept.emplace(temporary);
        descriptor = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            const int error = errno;
            kept.reset();
            if (error != EEXIST || attempt == 16) {
                temporary.clear();
                failWith(error);
            }
        }
    }
    if (exists) {
        // Owner and group where this process may set them (root may; a user may give the
        // file a group of their own); then the mode, which a change of owner may have cut.
        if (fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
            (void)!fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid);
        }
        (void)fchmod(descriptor, existing.st_mode & 07777);
    }
    piece.reserve(kWritePiece);
}

AtomicFile::~AtomicFile() {
    abandon();
}

void AtomicFile::abandon() {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
    if (!temporary.isEmpty()) {
        unlink(temporary.constData());
        temporary.clear();
    }
    kept.reset();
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
    // A short write is no error yet: the next write tells why it was short.
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWith(errno);
        }
        if (written == 0) {
            failWith(EIO);
        }
        bytes += written;
        size -= written;
    }
    piece.clear();
}

void AtomicFile::Commit() {
    writePiece();
    if (fsync(descriptor) != 0) {
        failWith(errno);
    }
    const int closing = std::exchange(descriptor, -1);
    if (close(closing) != 0) {
        failWith(errno);
    }
    // Until the rename succeeds the old file stays as it was.
    if (rename(temporary.constData(), target.constData()) != 0) {
        failWith(errno);
    }
    temporary.clear();
    kept.reset();
}

void AtomicFile::Fail(const QString& message) {
    abandon();
    throw Error(message);
}

void AtomicFile::failWith(int error) {
    failWith(reasonFor(error));
}

void AtomicFile::failWith(const QString& reason) {
    abandon();
    throwNotWritten(path, reason);
}

} // namespace formkit
