/*
 * Saves through formkit::AtomicFile into temporary folders and checks what the file system holds
 * afterwards. saveError runs one write and commit and turns the outcome into a message, empty on
 * success, which refused saves compare with the full Ukrainian sentence built by notWritten. The
 * state of a path is read with lstat, so a link is judged as a link and not as its target. The
 * last two tests call RemoveTemporaryFiles, which takes no argument and works on names that live
 * writers have registered, so those writers must still be in scope at the call.
 */
#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/LogMemo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// POSIX calls need the path as bytes in the file name encoding. Callers use constData() of the
// returned temporary inside a single call, since the pointer dies with that expression.
QByteArray local(const QString& path) {
    return QFile::encodeName(path);
}

// Uses lstat, so a dangling link or a link to itself still gives a result. An empty optional means
// that lstat failed for whatever reason, not only that the name is absent.
std::optional<struct stat> statOf(const QString& path) {
    struct stat st {};
    if (lstat(local(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return st;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes `bytes` through AtomicFile; the error's message, or empty when it was written.
QString saveError(const QString& path, const QByteArray& bytes = "new contents\r\n") {
    try {
        // The writer lives inside the try block, so its destructor has run before the handler
        // returns the message. Only formkit::Error is turned into text; another exception type
        // goes on to the test framework and fails the test.
        formkit::AtomicFile file(path);
        file.Write(bytes);
        file.Commit();
    } catch (const formkit::Error& error) {
        return error.message();
    }
    return QString();
}

QString notWritten(const QString& path, const char* reason) {
    // The two-argument arg() fills both places in one pass, so a path that itself contains "%2" is
    // not expanded again.
    return QStringLiteral("Не вдалося записати файл \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(reason));
}

// A listening Unix socket bound at `path` while it lives.
class BoundSocket {
public:
    // Binding creates the socket node at the path. The constructor does not report failure itself:
    // bound_ stays false, and the test has to check bound() before relying on the node.
    explicit BoundSocket(const QString& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = local(path);
        // The name must be strictly shorter than sun_path, so that the zeroed address still ends
        // it with a null byte. With the 108 bytes Linux has, 107 fit.
        if (fd_ >= 0 && name.size() < qsizetype(sizeof address.sun_path)) {
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    // Closing the descriptor does not remove the node from the folder; that goes when the
    // temporary folder is deleted.
    ~BoundSocket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// What stands at a path, to see that a refused save left it exactly so.
struct Node {
    // Holds the type bits as well as the permissions, so a fifo replaced by a regular file
    // compares unequal.
    mode_t mode;
    // Tells the same node from a new one of the same type and mode put in its place.
    ino_t inode;
    // Taken from st_rdev, the device a node stands for, and not from st_dev, the file system it
    // lies on.
    dev_t device;
    bool operator==(const Node&) const = default;
};

std::optional<Node> nodeAt(const QString& path) {
    const std::optional<struct stat> st = statOf(path);
    if (!st) {
        return std::nullopt;
    }
    return Node{st->st_mode, st->st_ino, st->st_rdev};
}

// A temporary folder of things that are not regular files. A save onto one is refused with the
// reason, and leaves it, and the folder, exactly as they were.
class AtomicFileOnto : public ::testing::Test {
protected:
    QString At(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Takes the listing and the node before the save and compares both afterwards. The ASSERT
    // returns only from this helper, so the calling test goes on with its next name, and the trace
    // tells which name failed.
    void ExpectRefusedAndKept(const char* name, const char* reason) {
        SCOPED_TRACE(name);
        const QStringList entries = Entries();
        const std::optional<Node> before = nodeAt(At(name));
        ASSERT_TRUE(before);
        EXPECT_EQ(saveError(At(name)), notWritten(At(name), reason));
        EXPECT_EQ(nodeAt(At(name)), before);
        EXPECT_EQ(Entries(), entries) << "nothing left behind";
    }

    QStringList Entries() const {
        // Hidden brings in names that start with a dot, such as a leftover temporary file. System
        // brings in fifos, sockets, device nodes and broken links, which QDir otherwise leaves
        // out.
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir folder;
};

TEST_F(AtomicFileOnto, AFifoASocketOrAFolderIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(mkfifo(local(At("fifo")).constData(), 0644), 0) << std::strerror(errno);
    // A relative target is resolved from the folder that holds the link, so the current directory
    // does not matter.
    ASSERT_EQ(symlink("fifo", local(At("link-to-fifo")).constData()), 0);
    // The link names itself, so following it never reaches a file.
    ASSERT_EQ(symlink("loop", local(At("loop")).constData()), 0);
    ASSERT_TRUE(QDir().mkdir(At("folder")));
    const BoundSocket socket(At("socket"));
    ASSERT_TRUE(socket.bound());
    ExpectRefusedAndKept("fifo", "іменований канал не є звичайним файлом");
    // The reason is that of the fifo while the path in the message is still the link's: the link
    // is followed before the kind is judged.
    ExpectRefusedAndKept("link-to-fifo", "іменований канал не є звичайним файлом");
    ExpectRefusedAndKept("socket", "сокет не є звичайним файлом");
    ExpectRefusedAndKept("folder", "це папка, а не файл");
    ExpectRefusedAndKept("loop", "забагато символьних посилань у шляху");
    // The helper only shows that nothing changed; this shows that the node was a fifo in the first
    // place.
    EXPECT_TRUE(S_ISFIFO(statOf(At("fifo"))->st_mode));
}

TEST_F(AtomicFileOnto, ADeviceNodeIsRefusedAndLeftAsItWas) {
    // The full device, 1:7, and a loop device's block node, made in the temporary folder.
    if (mknod(local(At("full")).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "mknod is not allowed here (" << std::strerror(errno)
                     << "); CI runs as root";
    }
    // Asserted rather than skipped: once the first node could be made, the right to make this one
    // is there too.
    ASSERT_EQ(mknod(local(At("block")).constData(), S_IFBLK | 0600, makedev(7, 200)), 0);
    ExpectRefusedAndKept("full", "символьний пристрій не є звичайним файлом");
    ExpectRefusedAndKept("block", "блоковий пристрій не є звичайним файлом");
    EXPECT_TRUE(S_ISCHR(statOf(At("full"))->st_mode));
}

TEST(AtomicFile, FollowsASymlinkAndReplacesItsTarget) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target.log"));
    const QString link = folder.filePath(QStringLiteral("link.log"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_EQ(symlink("target.log", local(link).constData()), 0);

    EXPECT_EQ(saveError(link, "через посилання"), QString());
    // Had the save replaced the link itself, lstat would show a regular file here and the target
    // would still hold "old".
    EXPECT_TRUE(S_ISLNK(statOf(link)->st_mode)) << "the link stays a link";
    EXPECT_EQ(contentsOf(target), QByteArray("через посилання"));

    // A link to a name that does not exist yet makes that file.
    const QString dangling = folder.filePath(QStringLiteral("dangling.log"));
    ASSERT_EQ(symlink("made.log", local(dangling).constData()), 0);
    EXPECT_EQ(saveError(dangling, "new"), QString());
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("made.log"))), QByteArray("new"));
}

TEST(AtomicFile, AReplacedFileKeepsItsModeAndWherePossibleItsOwnerAndGroup) {
    QTemporaryDir folder;
    struct Case {
        // Serves as the trace text and also as the file name, so each case works on a file of its
        // own.
        const char* name;
        mode_t mode;
        bool otherOwner;
    };
    const Case cases[] = {
        {"read and write for the owner, read for others", 0604, false},
        {"executable, set-group-id", 02750, false},
        {"another user's file", 0664, true},
    };
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        // Set by chmod, because a mode given at creation would be cut by the umask.
        ASSERT_EQ(chmod(local(path).constData(), c.mode), 0);
        if (c.otherOwner) {
            if (!root) {
                std::printf("another owner not tried: needs root (CI runs as root)\n");
                // Leaves out this case only; GTEST_SKIP would return from the whole test and drop
                // the new-file check below.
                continue;
            }
            ASSERT_EQ(chown(local(path).constData(), 65534, 65534), 0);
            // chown may clear the set-user-id and set-group-id bits, so the mode is set again
            // after it. 0664 has none to lose, but a case such as 02750 with another owner would.
            ASSERT_EQ(chmod(local(path).constData(), c.mode), 0);
        }
        const struct stat before = *statOf(path);
        EXPECT_EQ(saveError(path), QString());
        const struct stat after = *statOf(path);
        // An inode number freed by deleting the old file first could be handed out again, so the
        // check relies on the new file being made while the old one still exists.
        EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(contentsOf(path), QByteArray("new contents\r\n"));
    }

    // A new file gets the mode the user's umask gives.
    const mode_t mask = umask(022);
    const QString made = folder.filePath(QStringLiteral("new.log"));
    EXPECT_EQ(saveError(made), QString());
    EXPECT_EQ(statOf(made)->st_mode & 07777, mode_t(0644));
    umask(mask);
}

// 126 Cyrillic letters and ".log" are 256 bytes, one more than a file name may have.
TEST(AtomicFile, ANameTooLongForTheFileSystemSaysSoAndWritesNothing) {
    QTemporaryDir folder;
    const QString name = QString(126, QChar(u'ж')) + QStringLiteral(".log");
    // Guards the premise: 126 letters of two bytes plus 4 make 256 only when names are encoded as
    // UTF-8.
    ASSERT_EQ(local(name).size(), 256);
    const QString tooLong = folder.filePath(name);
    // Here the long name is a folder in the path and the last part is short; the same reason is
    // expected.
    const QString inTooLongFolder = folder.filePath(name + QStringLiteral("/log.txt"));
    for (const QString& path : {tooLong, inTooLongFolder}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(saveError(path), notWritten(path, "задовга назва файлу"));
    }
    // The longest name that fits is saved.
    const QString longest = folder.filePath(QString(125, QChar(u'ж')) + QStringLiteral(".txt"));
    // 125 * 2 + 4 = 254 bytes; one more letter would take two bytes and pass 255.
    EXPECT_EQ(saveError(longest), QString());
    // The single entry is the file just saved, so the two refused saves left neither a file nor a
    // temporary one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // And so says the log's save.
    formkit::LogMemo memo;
    memo.AppendLine(QStringLiteral("Авто 1"));
    try {
        memo.SaveToFile(tooLong);
        // Reached only when SaveToFile did not throw.
        ADD_FAILURE() << "saved";
    } catch (const formkit::Error& error) {
        EXPECT_EQ(error.message(), notWritten(tooLong, "задовга назва файлу"));
    }
}

} // namespace

namespace {

// Matches by name alone, so it also finds files that no writer made. Hidden is needed because the
// names start with a dot.
QStringList temporaryFilesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".save-*.tmp")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// What a signal handler calls before the program ends: the temporary files of the writers open
// at that moment go, the files they would replace and every other file stay.
TEST(AtomicFile, RemovingTheTemporaryFilesTakesThoseOfOpenWritersAndNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = folder.filePath(QStringLiteral("run.log"));
    const QString stats = folder.filePath(QStringLiteral("stats.csv"));
    // Fits the pattern of the temporary files but belongs to no writer, so a clean-up that went by
    // wildcard would wrongly take it.
    const QString other = folder.filePath(QStringLiteral(".save-not-ours.tmp"));
    for (const QString& path : {log, stats, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    {
        formkit::AtomicFile done(folder.filePath(QStringLiteral("done.csv")));
        done.Write("done\n");
        done.Commit();
    }
    formkit::AtomicFile first(log);
    formkit::AtomicFile second(stats);
    first.Write(QByteArray(3 << 20, 'x')); // several pieces on the disk already
    second.Write("half");
    // Two files of the open writers and the foreign one; the committed writer has left none.
    ASSERT_EQ(temporaryFilesIn(folder.path()).size(), 3);

    // Both writers are still open here, with neither committed, so their targets must keep the old
    // text.
    formkit::RemoveTemporaryFiles();
    EXPECT_EQ(temporaryFilesIn(folder.path()), QStringList{QStringLiteral(".save-not-ours.tmp")});
    EXPECT_EQ(contentsOf(log), "old\n");
    EXPECT_EQ(contentsOf(stats), "old\n");
    EXPECT_EQ(contentsOf(other), "old\n");
    EXPECT_EQ(contentsOf(folder.filePath(QStringLiteral("done.csv"))), "done\n");
}

TEST(AtomicFile, AWriterThatIsDoneKeepsNoNameAside) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // More writers one after another than names are kept at once: each gives its name back.
    for (int i = 0; i < 100; ++i) {
        // Three names are used in turn while saving and abandoning alternate, so each name meets
        // both: f0 is saved at i = 0 and abandoned at i = 3.
        const QString path = folder.filePath(QStringLiteral("f%1").arg(i % 3));
        if (i % 2 == 0) {
            EXPECT_EQ(saveError(path), QString());
        } else {
            formkit::AtomicFile abandoned(path);
            abandoned.Write("never\n");
        }
    }
    formkit::AtomicFile open(folder.filePath(QStringLiteral("open")));
    const QByteArray name = QFile::encodeName(folder.filePath(QStringLiteral("kept.tmp")));
    // The name is registered before the file exists, so removal goes by name. It has to stay in
    // scope until RemoveTemporaryFiles has run.
    const formkit::TemporaryName kept(name);
    // Would fail if the hundred writers above had used up the places for names.
    EXPECT_TRUE(kept.Registered());
    QFile made(folder.filePath(QStringLiteral("kept.tmp")));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    formkit::RemoveTemporaryFiles();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("kept.tmp"))));
    // Covers the writer still open; kept.tmp does not fit the pattern and is checked on its own
    // above.
    EXPECT_TRUE(temporaryFilesIn(folder.path()).isEmpty());
}
