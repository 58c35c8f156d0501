/*
 * Paints a speedometer from back to front: a rounded square, the dial, the red arc, the tick
 * marks, the needle and its hub. Later shapes cover earlier ones, so the order matters, and the
 * painter's state is restored at the end.
 */
#include "ProgramIcon.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace drivesim {

void DrawProgramIcon(QPainter& painter) {
    painter.save();
    QLinearGradient ground(0, 16, 0, 240);
    ground.setColorAt(0, QColor(0x4a, 0x4f, 0x57));
    ground.setColorAt(1, QColor(0x1d, 0x20, 0x24));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 36, 36);

    const QPointF centre(128, 136);
    // The dial with its rim.
    QRadialGradient face(centre, 96);
    face.setColorAt(0, QColor(0x2a, 0x2d, 0x33));
    face.setColorAt(1, QColor(0x0c, 0x0d, 0x10));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(0xd0, 0xd4, 0xda), 8));
    painter.drawEllipse(centre, 92, 92);

    // Scale from 225 degrees (bottom left) clockwise to -45 degrees (bottom right); the last
    // quarter red.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xe0, 0x30, 0x30), 10, Qt::SolidLine, Qt::FlatCap));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The scale spans
    // 270 degrees, so its last quarter is 67.5, rounded to 68: from -45 to 23.
    painter.drawArc(QRectF(centre.x() - 72, centre.y() - 72, 144, 144), -45 * 16, 68 * 16);
    for (int i = 0; i <= 12; ++i) {
        // Tick 0 lies at 225 degrees, tick 6 at 90 (the top) and tick 12 at -45.
        const qreal angle = 225.0 - i * 22.5;
        const bool major = i % 2 == 0;
        QLineF tick = QLineF::fromPolar(major ? 80 : 80, angle).translated(centre);
        QLineF inner = QLineF::fromPolar(major ? 60 : 68, angle).translated(centre);
        painter.setPen(QPen(QColor(0xf4, 0xf4, 0xf4), major ? 7 : 4, Qt::SolidLine, Qt::RoundCap));
        // Both lines start at the centre, so their p2 ends are the tick's two ends.
        painter.drawLine(inner.p2(), tick.p2());
    }

    // The needle, at about two thirds of the scale.
    const QLineF needle = QLineF::fromPolar(70, 35).translated(centre);
    painter.setPen(QPen(QColor(0xff, 0x45, 0x2a), 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, needle.p2());
    painter.setPen(QPen(QColor(0x10, 0x10, 0x10), 3));
    painter.setBrush(QColor(0xc8, 0xcc, 0xd2));
    painter.drawEllipse(centre, 14, 14);
    painter.restore();
}

} // namespace drivesim
