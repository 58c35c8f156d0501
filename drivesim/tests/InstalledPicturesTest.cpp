// The window as an installed program sees it: this executable sits in bin/ of a staged install
// prefix whose share/drivesim holds the road pictures, and every test runs in an empty folder.

#include "CarFixture.h"
#include "WindowFixture.h"

#include "formkit/Error.h"
#include "formkit/PictureBox.h"
#include "model/Avtomobil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace drivesim::testing {
namespace {

class InstalledPictures : public WindowTest {
protected:
    // Working in an empty folder keeps a bare name such as 1.bmp from being found there, so a
    // picture that loads must come from the data folder.
    void SetUp() override {
        ASSERT_TRUE(empty.isValid());
        ASSERT_TRUE(QDir::setCurrent(empty.path()));
    }
    // GoogleTest calls TearDown before it destroys the fixture, so the process has left the
    // temporary folder by the time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous); }

    // QImage equality also depends on the pixel format, so both sides are brought to RGB32 and
    // then differ in size or pixels alone.
    static QImage Pixels(const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Read while the fixture is constructed, before SetUp changes the folder.
    QString previous = QDir::currentPath();
    QTemporaryDir empty;
    const QDir data{formkit::ProgramDataFolder()};
};

TEST_F(InstalledPictures, EveryPictureComesFromTheDataFolderBesideTheExecutable) {
    ASSERT_TRUE(data.path().endsWith(QStringLiteral("/share/drivesim")))
        << data.path().toStdString();
    ShowMainWindow();
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("%1.bmp").arg(n);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(QFileInfo::exists(name));
        ASSERT_TRUE(QFileInfo::exists(data.filePath(name)));
        form1->LoadPicture(name.toStdString());
        EXPECT_EQ(Pixels(form1->Image1->Picture()), Pixels(QImage(data.filePath(name))));
    }
}

TEST_F(InstalledPictures, ARoadEventShowsItsPictureFromTheDataFolder) {
    StartEngine();
    ShiftUpTo(1);
    Press(Qt::Key_W, 10);
    UseTime(TimeGivingDraws(1, 1)); // an obstacle on the left: 1.bmp
    // One tick takes the clock from 19 to 20, a second at which a moving car draws a road event.
    Seconds = 19;
    form1->Timer1Timer();
    EXPECT_TRUE(boxes.errors().isEmpty()) << boxes.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Pixels(form1->Image1->Picture()), Pixels(QImage(data.filePath("1.bmp"))));
}

TEST_F(InstalledPictures, APictureInTheCurrentFolderComesFirstAndOneInNeitherNamesBothFolders) {
    // A blue 20 by 10 picture is easy to tell from a road picture, so equality shows which folder
    // was tried first.
    QImage own(20, 10, QImage::Format_RGB32);
    own.fill(Qt::blue);
    ASSERT_TRUE(own.save(QStringLiteral("2.bmp"), "BMP"));
    form1->LoadPicture("2.bmp");
    EXPECT_EQ(Pixels(form1->Image1->Picture()), own);

    try {
        form1->LoadPicture("9.bmp");
        // Reached when no exception came; the failure is not fatal, so the check after the try
        // block still runs.
        ADD_FAILURE() << "loaded";
    } catch (const formkit::Error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Не вдалося прочитати малюнок з файлу \"9.bmp\": його немає ні в "
                                 "папці \"%1\", ні в \"%2\".")
                      .arg(QDir::currentPath(), data.path()));
    }
    EXPECT_EQ(Pixels(form1->Image1->Picture()), own) << "the previous picture stays";
}

} // namespace
} // namespace drivesim::testing
