#include "formkit/PictureBox.h"

#include "formkit/Dialogs.h"
#include "formkit/Error.h"

#include "ProjectInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace formkit {

QString ProgramDataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" VS_DATA_FROM_BIN "/") + ProgramName());
}

QString ProgramDataFile(const QString& name) {
    if (QFileInfo::exists(name) || QDir::isAbsolutePath(name)) {
        return name;
    }
    const QString installed = QDir(ProgramDataFolder()).filePath(name);
    return QFileInfo::exists(installed) ? installed : name;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::LoadFromFile(const QString& fileName) {
    QImageReader reader(fileName, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage loaded = reader.read();
    if (loaded.isNull()) {
        throw Error(QStringLiteral("Не вдалося прочитати малюнок з файлу \"%1\".")
                        .arg(QDir::toNativeSeparators(fileName)));
    }
    picture_ = std::move(loaded);
    update();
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
