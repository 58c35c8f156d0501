/*
 * Finds BMP pictures in the current or the program's data folder, loads them and paints the one
 * held. LoadProgramPicture resolves a name and hands it to LoadFromFile, which checks existence
 * and declared length before decoding. Failures on the way are thrown as an Error built by
 * unreadable, and picture_ is replaced only after decoding succeeds.
 */
#include "formkit/PictureBox.h"

#include "formkit/Dialogs.h"
#include "formkit/Error.h"

#include "ProjectInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace formkit {

QString ProgramDataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" VS_DATA_FROM_BIN "/") + ProgramName());
}

QString ProgramDataFile(const QString& name) {
    // An absolute path is returned even when the file is missing, so it is never looked up in the
    // data folder.
    if (QFileInfo::exists(name) || QDir::isAbsolutePath(name)) {
        return name;
    }
    const QString installed = QDir(ProgramDataFolder()).filePath(name);
    return QFileInfo::exists(installed) ? installed : name;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

Error unreadable(const QString& path, const QString& reason = QString()) {
    QString message =
        QStringLiteral("Не вдалося прочитати малюнок з файлу \"%1\"").arg(shown(path));
    if (!reason.isEmpty()) {
        message += QStringLiteral(": ") + reason;
    }
    return Error(message + QLatin1Char('.'));
}

// A BMP file begins with "BM" and its own length in bytes (32 bits, little-endian). Qt's reader
// takes a cut file without complaint and leaves the missing rows blank; the length tells.
void refuseTruncated(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return; // the reader names the failure
    }
    const QByteArray head = file.read(6);
    if (head.size() < 6 || !head.startsWith("BM")) {
        return;
    }
    // Going through quint8 keeps bytes above 127 from turning negative, and qint64 leaves room for
    // the top byte's shift. Bytes 54, 3, 0, 0 give 54 + 3 * 256 = 822, so a file of 500 bytes is
    // refused.
    const auto byte = [&head](int i) { return static_cast<qint64>(static_cast<quint8>(head[i])); };
    const qint64 declared = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    if (declared > file.size()) {
        throw unreadable(path, QStringLiteral("файл обрізаний, у ньому %1 з %2 байтів")
                                   .arg(file.size())
                                   .arg(declared));
    }
}

} // namespace

void PictureBox::LoadFromFile(const QString& fileName) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        throw unreadable(path, QStringLiteral("такого файлу немає"));
    }
    refuseTruncated(path);
    // The format is fixed to BMP, whatever the file's extension.
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage loaded = reader.read();
    if (loaded.isNull()) {
        throw unreadable(path);
    }
    picture_ = std::move(loaded);
    update();
}

void PictureBox::LoadProgramPicture(const QString& name) {
    const QString found = ProgramDataFile(name);
    // ProgramDataFile gives the bare name back when neither folder has it, so existence is tested
    // again here. A missing absolute path goes on to LoadFromFile, which reports it without naming
    // the folders.
    if (!QFileInfo::exists(found) && !QDir::isAbsolutePath(name)) {
        throw unreadable(name, QStringLiteral("його немає ні в папці \"%1\", ні в \"%2\"")
                                   .arg(shown(QDir::currentPath()), shown(ProgramDataFolder())));
    }
    LoadFromFile(found);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    (void)event;
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace formkit
