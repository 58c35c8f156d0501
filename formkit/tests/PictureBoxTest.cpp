#include "formkit/PictureBox.h"
#include "formkit/Error.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a test in a fresh current folder, as the car program reads its pictures by bare name.
struct PictureBoxTest : ::testing::Test {
    QTemporaryDir folder;
    QString previous = QDir::currentPath();

    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(folder.path())); }
    void TearDown() override { QDir::setCurrent(previous); }

    static void savePicture(const char* name, QColor colour, QSize size, const char* format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromUtf8(name), format));
    }
};

TEST_F(PictureBoxTest, DrawsABmpFromTheCurrentFolderUnscaledFromTheTopLeft) {
    savePicture("1.bmp", Qt::red, QSize(4, 3), "BMP");
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    window.resize(40, 40);
    formkit::PictureBox box(&window);
    box.setGeometry(5, 5, 10, 10);
    box.LoadFromFile(QStringLiteral("1.bmp"));
    EXPECT_EQ(box.Picture().size(), QSize(4, 3));
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(8, 7), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(9, 5), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(5, 8), QColor(Qt::white));
}

TEST_F(PictureBoxTest, AFileThatCannotBeReadThrowsAndKeepsThePreviousPicture) {
    savePicture("1.bmp", Qt::red, QSize(4, 3), "BMP");
    savePicture("png.bmp", Qt::blue, QSize(4, 3), "PNG");
    QFile text(QStringLiteral("text.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    formkit::PictureBox box;
    box.LoadFromFile(QStringLiteral("1.bmp"));
    for (const char* name : {"9.bmp", "text.bmp", "png.bmp"}) {
        SCOPED_TRACE(name);
        try {
            box.LoadFromFile(QString::fromUtf8(name));
            ADD_FAILURE() << "loaded";
        } catch (const formkit::Error& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(name))) << error.what();
        }
        EXPECT_EQ(box.Picture().pixelColor(0, 0), QColor(Qt::red));
    }
}

} // namespace
