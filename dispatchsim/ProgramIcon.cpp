/*
 * Paints the icon from back to front, each shape covering part of what lies beneath: ground, road,
 * roof sign, cabin, body, stripe and wheels. All coordinates are fixed units, so the caller sets
 * the size by scaling the painter. The order of the calls is therefore part of the picture.
 */
#include "ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dispatchsim {

void DrawProgramIcon(QPainter& painter) {
    // Paired with restore() at the end, so the caller gets its pen and brush back.
    painter.save();
    QLinearGradient sky(0, 16, 0, 240);
    sky.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
    sky.setColorAt(1, QColor(0x16, 0x35, 0x5e));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 36, 36);

    // The road under the car.
    painter.setBrush(QColor(0x3a, 0x3a, 0x3a));
    painter.drawRect(QRectF(20, 186, 216, 28));
    painter.setBrush(QColor(0xf0, 0xf0, 0xf0));
    // Five dashes, starting at 30, 74, 118, 162 and 206; the last ends at 230, inside the road's
    // edge at 236.
    for (int x = 30; x < 230; x += 44) {
        painter.drawRect(QRectF(x, 198, 24, 5));
    }

    const QPen outline(QColor(0x20, 0x20, 0x20), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Roof sign.
    painter.setPen(outline);
    painter.setBrush(QColor(0xff, 0xe0, 0x4a));
    painter.drawRoundedRect(QRectF(108, 70, 40, 20), 4, 4);
    // Cabin with its windows.
    QPainterPath cabin;
    cabin.moveTo(70, 128);
    cabin.lineTo(96, 90);
    cabin.lineTo(168, 90);
    cabin.lineTo(194, 128);
    cabin.closeSubpath();
    painter.setBrush(QColor(0xf5, 0xc4, 0x00));
    painter.drawPath(cabin);
    painter.setBrush(QColor(0xbf, 0xe3, 0xff));
    painter.drawPolygon(QPolygonF({{84, 124}, {101, 98}, {126, 98}, {126, 124}}));
    painter.drawPolygon(QPolygonF({{138, 124}, {138, 98}, {163, 98}, {180, 124}}));
    // Body.
    painter.setBrush(QColor(0xf5, 0xc4, 0x00));
    // Starts at 124, so it hides the cabin's lower edge at 128.
    painter.drawRoundedRect(QRectF(34, 124, 188, 52), 16, 16);
    // Chequered stripe.
    painter.setPen(Qt::NoPen);
    // Two rows of ten squares, from 58 to 198, with opposite colours: column 0 is dark above
    // white, column 1 white above dark.
    for (int i = 0; i < 10; ++i) {
        painter.setBrush(i % 2 == 0 ? QColor(0x20, 0x20, 0x20) : QColor(0xff, 0xff, 0xff));
        painter.drawRect(QRectF(58 + i * 14, 142, 14, 7));
        painter.setBrush(i % 2 == 1 ? QColor(0x20, 0x20, 0x20) : QColor(0xff, 0xff, 0xff));
        painter.drawRect(QRectF(58 + i * 14, 149, 14, 7));
    }
    // Wheels.
    painter.setPen(outline);
    for (const qreal x : {78.0, 178.0}) {
        painter.setBrush(QColor(0x25, 0x25, 0x25));
        painter.drawEllipse(QPointF(x, 178), 22, 22);
        painter.setBrush(QColor(0xb0, 0xb0, 0xb0));
        painter.drawEllipse(QPointF(x, 178), 8, 8);
    }
    painter.restore();
}

} // namespace dispatchsim
