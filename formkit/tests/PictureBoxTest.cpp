/*
 * Checks that a picture box finds image files by bare name, paints them at their own size and
 * turns unreadable ones into errors. The fixture gives each test a new temporary folder as the
 * current one, so the names resolve to files the test has just saved. One test grabs the window
 * and compares pixels around the picture's edges. The other loads missing, foreign and shortened
 * files into a box that already holds a picture, and expects that picture to stay.
 */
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
    // Initialised while the fixture is built, before SetUp changes the folder; TearDown needs it
    // to leave the temporary folder before that is removed.
    QString previous = QDir::currentPath();

    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(folder.path())); }
    void TearDown() override { QDir::setCurrent(previous); }

    // The format is given apart from the name, so a file's content can contradict its extension. A
    // failed ASSERT returns from this helper only.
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
    // The box starts at (5, 5), so a 4 x 3 picture covers x 5 to 8 and y 5 to 7. The white points
    // lie one pixel past it but still inside the 10 x 10 box.
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(8, 7), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(9, 5), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(5, 8), QColor(Qt::white));
}

// A road picture as the car program has them: 249 x 281 pixels, 24 bits, 210,242 bytes.
TEST_F(PictureBoxTest, AFileThatCannotBeReadThrowsNamingItsFullPathAndKeepsThePreviousPicture) {
    savePicture("1.bmp", Qt::red, QSize(4, 3), "BMP");
    savePicture("png.bmp", Qt::blue, QSize(4, 3), "PNG");
    savePicture("road.bmp", Qt::green, QSize(249, 281), "BMP");
    QFile road(QStringLiteral("road.bmp"));
    // A 24-bit row of 249 pixels takes 747 bytes, padded to 748; 281 rows and 54 bytes of headers
    // give 210,242.
    ASSERT_EQ(road.size(), 210242);
    ASSERT_TRUE(road.open(QIODevice::ReadOnly));
    const QByteArray whole = road.readAll();
    const auto writeFile = [](const char* name, const QByteArray& bytes) {
        QFile file(QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    writeFile("text.bmp", "not a picture");
    writeFile("cut100.bmp", whole.left(100));
    writeFile("cut1.bmp", whole.left(whole.size() - 1));

    struct Case {
        const char* name;
        const char* reason; // after the full path
    };
    const Case cases[] = {
        {"9.bmp", ": такого файлу немає."},
        {"text.bmp", "."},
        {"png.bmp", "."},
        {"cut100.bmp", ": файл обрізаний, у ньому 100 з 210242 байтів."},
        {"cut1.bmp", ": файл обрізаний, у ньому 210241 з 210242 байтів."},
    };
    formkit::PictureBox box;
    box.LoadFromFile(QStringLiteral("1.bmp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            box.LoadFromFile(QString::fromUtf8(c.name));
            ADD_FAILURE() << "loaded";
        } catch (const formkit::Error& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Не вдалося прочитати малюнок з файлу \"%1\"%2")
                          .arg(QDir::current().absoluteFilePath(QString::fromUtf8(c.name)),
                               QString::fromUtf8(c.reason)));
        }
        // A green or blue pixel here would mean that a failed load had replaced the red picture.
        EXPECT_EQ(box.Picture().pixelColor(0, 0), QColor(Qt::red));
    }
    box.LoadFromFile(QStringLiteral("road.bmp"));
    EXPECT_EQ(box.Picture().size(), QSize(249, 281));
}

} // namespace
