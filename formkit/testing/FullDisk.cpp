/*
 * Makes writes fail for lack of room in two ways: a tiny file system that can be filled, and a
 * limit on file size for the whole process. Both are undone by their destructors. A test checks
 * mounted() before it relies on Fill().
 */
#include "formkit/testing/FullDisk.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace formkit::testing {

namespace {

const char* kFiller = "filler";

} // namespace

SmallTmpfs::SmallTmpfs() {
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/formkit-full-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        whyNot_ =
            QStringLiteral("no temporary folder: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    // Set before the mount is tried, so the destructor removes the folder even when mounting
    // fails.
    path_ = QString::fromLocal8Bit(folder);
    if (geteuid() != 0) {
        whyNot_ = QStringLiteral("mounting a small tmpfs needs root (CI runs as root)");
        return;
    }
    if (mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
        whyNot_ = QStringLiteral("mount of a small tmpfs failed: %1")
                      .arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs() {
    if (mounted_) {
        // Unmounting comes first, as a mount point cannot be removed; MNT_DETACH lets it succeed
        // while a file there is still open.
        umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
    }
    if (!path_.isEmpty()) {
        QDir().rmdir(path_);
    }
}

bool SmallTmpfs::Fill() {
    QFile filler(filePath(QString::fromLatin1(kFiller)));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray block(512, 'x');
    // Down to single bytes, so that not even a short write fits afterwards.
    for (qsizetype size = block.size(); size > 0; size /= 2) {
        // Each size (512, 256, down to 1) is repeated until a write is refused; unbuffered, so the
        // refusal shows at once.
        while (filler.write(block.constData(), size) == size) {
        }
    }
    return filler.error() != QFileDevice::NoError;
}

void SmallTmpfs::Unfill() {
    QFile::remove(filePath(QString::fromLatin1(kFiller)));
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Ignored before the limit drops, since the signal's default action ends the process; the
    // destructor undoes both in reverse order.
    sigaction(SIGXFSZ, &ignore, &previousAction_);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    sigaction(SIGXFSZ, &previousAction_, nullptr);
}

} // namespace formkit::testing
