#include "files/InputFile.h"

#include <QFile>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dispatchsim {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Why a file could not be looked at, opened or read, for an errno value.
QString reasonFor(int error) {
    struct Reason {
        int code;
        const char* text;
    };
    static const std::array<Reason, 9> reasons{{
        {ENOENT, "такого файлу немає"},
        {ELOOP, "символьні посилання в шляху утворюють коло"},
        {EACCES, "немає дозволу на читання"},
        {EPERM, "немає дозволу на читання"},
        {ENOTDIR, "частина шляху не є папкою"},
        {ENAMETOOLONG, "задовга назва файлу"},
        {EISDIR, "це папка, а не файл"},
        {EIO, "помилка введення-виведення"},
        {EMFILE, "забагато відкритих файлів"},
    }};
    for (const Reason& reason : reasons) {
        if (error == reason.code) {
            return Text(reason.text);
        }
    }
    return Text("системна помилка %1").arg(error);
}

// What stands at the name when it is not a regular file, or nothing when it is one.
QString notRegular(mode_t mode) {
    if (S_ISREG(mode)) {
        return QString();
    }
    if (S_ISDIR(mode)) {
        return Text("це папка, а не файл");
    }
    const char* kind = S_ISFIFO(mode)   ? "іменований канал"
                       : S_ISCHR(mode)  ? "символьний пристрій"
                       : S_ISBLK(mode)  ? "блоковий пристрій"
                       : S_ISSOCK(mode) ? "сокет"
                                        : "цей об'єкт";
    return Text(kind) + Text(" не є звичайним файлом");
}

} // namespace

InputFile::InputFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        struct stat link {};
        // A link whose file is gone is not a name with nothing at it.
        refusal = error == ENOENT && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)
                      ? Text("символьне посилання веде до файлу, якого немає")
                      : reasonFor(error);
        return;
    }
    if (refusal = notRegular(status.st_mode); !refusal.isEmpty()) {
        return;
    }
    // Without waiting: a FIFO put at the name since it was looked at is refused below.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refusal = reasonFor(errno);
        return;
    }
    if (::fstat(fd, &status) != 0) {
        refusal = reasonFor(errno);
    } else {
        refusal = notRegular(status.st_mode);
    }
    if (!refusal.isEmpty()) {
        ::close(fd);
        return;
    }
    descriptor = fd;
    size = status.st_size;
}

InputFile::~InputFile() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

std::int64_t InputFile::Read(char* into, std::int64_t capacity) {
    for (;;) {
        const ssize_t got = ::read(descriptor, into, static_cast<std::size_t>(capacity));
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            refusal = Text("не вдалося прочитати файл (%1)").arg(reasonFor(errno));
            return -1;
        }
    }
}

bool InputFile::Rewind() {
    if (::lseek(descriptor, 0, SEEK_SET) == 0) {
        return true;
    }
    refusal = Text("не вдалося прочитати файл (%1)").arg(reasonFor(errno));
    return false;
}

} // namespace dispatchsim
