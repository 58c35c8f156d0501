#pragma once

#include <QImage>
#include <QWidget>

namespace formkit {

// The file a program reads by a bare name: `name` in the current folder when it is there, else
// the same name in the program's data folder when it is there, else `name` as given (so an
// error names the file as the program asked for it).
QString ProgramDataFile(const QString& name);
// The program's data folder: share/<program name> beside the bin/ folder of the executable, so
// an installed program finds its files wherever its prefix was put.
QString ProgramDataFolder();

// A box of the size the window gives it that draws its picture unscaled from the top-left
// corner (a larger picture is cut at the box's edges); transparent where there is no picture.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Reads a BMP file by the name given (a bare name is looked up in the current folder). A file
    // that is missing, shorter than its header says or not a readable BMP throws formkit::Error
    // with a message naming its full path, and the previous picture stays.
    void LoadFromFile(const QString& fileName);
    // Reads the picture a program names by a bare name, where ProgramDataFile finds it; when it
    // is in neither folder, the error names both.
    void LoadProgramPicture(const QString& name);
    // Null until a picture was loaded.
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace formkit
