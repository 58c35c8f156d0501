// Draws the programs' icons into a hicolor icon tree:
//   draw_icons <folder>
// writes <folder>/scalable/apps/<id>.svg and <folder>/<n>x<n>/apps/<id>.png for n = 48, 64,
// 128 and 256, for both programs. The programs draw the same pictures for their windows.

#include "dispatchsim/ProgramIcon.h"
#include "drivesim/ProgramIcon.h"
#include "formkit/Program.h"

#include "ProjectInfo.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// Stops at the first folder or file that cannot be written and returns false; files already
// written stay.
bool writeIcons(const QDir& root, const QString& id, formkit::IconDrawing draw) {
    if (!root.mkpath(QStringLiteral("scalable/apps"))) {
        return false;
    }
    QSvgGenerator svg;
    svg.setFileName(root.filePath(QStringLiteral("scalable/apps/%1.svg").arg(id)));
    svg.setSize(QSize(256, 256));
    // The view box equals the size, so one unit of the drawing is one pixel of a 256-pixel
    // picture.
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(id);
    {
        // The inner block ends the painter before svg goes away, which completes the SVG file.
        QPainter painter;
        if (!painter.begin(&svg)) {
            return false;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    for (const int size : {48, 64, 128, 256}) {
        // Both %1 take the same number: 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!root.mkpath(folder) || !formkit::IconImage(draw, size)
                                         .save(root.filePath(folder + "/" + id + ".png"), "PNG")) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Made before argc is tested, because Qt takes its own options, such as -platform, out of the
    // arguments.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icons <folder>\n");
        return 2;
    }
    // The folder need not exist: mkpath creates it along with the folders below it.
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // If the first program's icons fail, the second's are not tried. The exit code is then 1,
    // while a wrong call gives 2.
    const bool written =
        writeIcons(root, QStringLiteral(VS_ID_PREFIX ".dispatchsim"),
                   dispatchsim::DrawProgramIcon) &&
        writeIcons(root, QStringLiteral(VS_ID_PREFIX ".drivesim"), drivesim::DrawProgramIcon);
    if (!written) {
        std::fprintf(stderr, "draw_icons: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
