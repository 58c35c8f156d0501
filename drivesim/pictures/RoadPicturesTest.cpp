// Checks the road pictures the build drew into the drivesim program's folder.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <array>

namespace {

QString picturePath(int number) {
    return QStringLiteral(DRIVESIM_PICTURES_DIR "/%1.bmp").arg(number);
}

QImage loadPicture(int number) {
    return QImage(picturePath(number)).convertToFormat(QImage::Format_RGB32);
}

bool isLampRed(QRgb pixel) {
    return qRed(pixel) >= 190 && qGreen(pixel) <= 70 && qBlue(pixel) <= 70;
}

bool isDark(QRgb pixel) {
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The red pixels from (x, y) on in the direction (dx, dy), if a dark rim follows them within
// a few pixels; -1 when it does not.
int rimmedRedRun(const QImage& image, int x, int y, int dx, int dy) {
    constexpr int rimReach = 5;
    int length = 0;
    while (image.valid(x, y) && isLampRed(image.pixel(x, y))) {
        x += dx;
        y += dy;
        ++length;
    }
    for (int step = 0; step < rimReach && image.valid(x, y); ++step, x += dx, y += dy)
        if (isDark(image.pixel(x, y)))
            return length;
    return -1;
}

// A lit lamp is a red disc in a dark rim, at least minWidth across both ways; a red caption
// or a red car does not count.
bool hasLitLamp(const QImage& image) {
    constexpr int minWidth = 9;
    auto span = [&image](int x, int y, int dx, int dy) {
        const int forward = rimmedRedRun(image, x, y, dx, dy);
        const int backward = rimmedRedRun(image, x, y, -dx, -dy);
        return forward < 0 || backward < 0 ? 0 : forward + backward - 1;
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isLampRed(image.pixel(x, y)) && span(x, y, 1, 0) >= minWidth &&
                span(x, y, 0, 1) >= minWidth)
                return true;
    return false;
}

TEST(RoadPictures, EachIsABmpOfThePictureBoxSize) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        QFile file(picturePath(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(2), QByteArray("BM"));
        const QImage image(picturePath(n), "BMP");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 249);
        EXPECT_EQ(image.height(), 281);
    }
}

TEST(RoadPictures, AllEightDifferFromOneAnother) {
    std::array<QImage, 8> images;
    for (int n = 1; n <= 8; ++n)
        images[static_cast<std::size_t>(n - 1)] = loadPicture(n);
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << a + 1 << ".bmp equals " << b + 1 << ".bmp";
}

TEST(RoadPictures, BothTrafficLightsShowARedLamp) {
    for (int n : {6, 7}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(hasLitLamp(loadPicture(n)));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
