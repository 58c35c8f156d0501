// Draws the car program's road pictures "1.bmp" to "8.bmp" into the folder named on the
// command line. The dashboard shows them unscaled in its 249 x 281 picture box.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Most coordinates in the scenes are literal pixels laid out for this size, so changing it crops
// or pads the pictures instead of scaling them. RoadPicturesTest expects exactly 249 x 281.
constexpr int kWidth = 249;
constexpr int kHeight = 281;
// The scenes paint their caption last, so whatever lies above y = 26 disappears under the band.
constexpr double kCaptionHeight = 26;

// The driver's view: the road runs straight ahead to a vanishing point on the horizon.
// Depth z is 1 at the bottom edge of the picture and grows towards the horizon; the lateral
// position u is -1 at the left road edge and +1 at the right one.
struct RoadView {
    double horizonY = 118;
    double vanishX = 124.5;
    double halfWidth = 142; // half the road's width in pixels at z == 1

    // Dividing by z gives the perspective: at(1, 1) is (266.5, 281), already outside the picture,
    // at(1, 2) is (195.5, 199.5), and a large z closes in on the vanishing point. z must be above
    // 0.
    QPointF at(double u, double z) const {
        return {vanishX + u * halfWidth / z, horizonY + (kHeight - horizonY) / z};
    }
    // Pixels per metre at depth z, for a road 7 m wide.
    double metre(double z) const { return halfWidth / 3.5 / z; }
};

// The size is in pixels, not points, so the lettering does not depend on the screen's resolution.
// Where DejaVu Sans is not installed, the style hint asks for another sans-serif face.
QFont captionFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Straight lines on the road stay straight in this projection, so four corners are enough for a
// strip of any depth. They go round the outline, near edge first and then the far edge backwards;
// another order would cross the sides.
QPolygonF strip(const RoadView& view, double u0, double u1, double z0, double z1) {
    return QPolygonF({view.at(u0, z0), view.at(u1, z0), view.at(u1, z1), view.at(u0, z1)});
}

void drawSky(QPainter& p, const RoadView& view, QColor top, QColor bottom) {
    QLinearGradient sky(0, 0, 0, view.horizonY);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    // Reaches one pixel below the horizon so that no white row shows between sky and ground.
    // drawGround starts at the horizon itself and covers the overlap, which is why the sky has to
    // be painted first.
    p.fillRect(QRectF(0, 0, kWidth, view.horizonY + 1), sky);
}

void drawCloud(QPainter& p, QPointF centre, double size, QColor colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, size, size * 0.55);
    p.drawEllipse(centre + QPointF(-size * 0.8, size * 0.15), size * 0.6, size * 0.38);
    p.drawEllipse(centre + QPointF(size * 0.85, size * 0.12), size * 0.7, size * 0.42);
}

// Three curves joined at x = 80 and x = 160 form the skyline. The base lies one pixel below the
// horizon and is hidden by drawGround, so call this after drawSky and before drawGround.
void drawHills(QPainter& p, const RoadView& view, QColor colour) {
    QPainterPath hills;
    const double y = view.horizonY + 1;
    hills.moveTo(0, y);
    hills.lineTo(0, y - 10);
    hills.cubicTo(30, y - 24, 55, y - 6, 80, y - 12);
    hills.cubicTo(105, y - 20, 130, y - 4, 160, y - 14);
    hills.cubicTo(190, y - 26, 220, y - 8, kWidth, y - 16);
    hills.lineTo(kWidth, y);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(hills);
}

void drawGround(QPainter& p, const RoadView& view, QColor grassFar, QColor grassNear) {
    QLinearGradient grass(0, view.horizonY, 0, kHeight);
    grass.setColorAt(0, grassFar);
    grass.setColorAt(1, grassNear);
    p.fillRect(QRectF(0, view.horizonY, kWidth, kHeight - view.horizonY), grass);

    // Stands in for infinity: at z = 400 half the road is 142 / 400, about 0.36 pixels wide, and
    // lies 0.4 pixels below the horizon, so the road appears to end in a point.
    constexpr double far = 400;
    QLinearGradient asphalt(0, view.horizonY, 0, kHeight);
    asphalt.setColorAt(0, QColor(150, 150, 155));
    asphalt.setColorAt(1, QColor(88, 88, 94));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 150, 110)); // gravel shoulder
    // The shoulder is a wider strip under the asphalt, which then covers its middle. What remains
    // on either side is 0.12 of the half width, about 8.5 pixels at z = 2.
    p.drawPolygon(strip(view, -1.12, 1.12, 1, far));
    p.setBrush(asphalt);
    p.drawPolygon(strip(view, -1, 1, 1, far));
}

void drawLaneMarks(QPainter& p, const RoadView& view, bool dashedCentre = true) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 240));
    p.drawPolygon(strip(view, -0.95, -0.9, 1, 400));
    p.drawPolygon(strip(view, 0.9, 0.95, 1, 400));
    if (!dashedCentre)
        return;
    // Dashes half as long as the gaps between them, as on a real centre line.
    for (double z = 1.05; z < 40; z += 0.8) {
        // Dashes are evenly spaced in depth and the projection shortens them. The first, z 1.05 to
        // 1.32, covers y 273 down to 241 in the picture; the second, z 1.85 to 2.12, only y 206 to
        // 195.
        const double z1 = z + 0.27;
        p.drawPolygon(strip(view, -0.025, 0.025, z, z1));
    }
}

// foot is the middle of the bottom edge, and metre is the pixels per metre at the post's depth, so
// the post comes out 1.1 m tall wherever it stands. The dark band occupies the height from 63% to
// 85%.
void drawPost(QPainter& p, QPointF foot, double metre) {
    const double w = 0.16 * metre;
    const double h = 1.1 * metre;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(foot.x() - w / 2, foot.y() - h, w, h));
    p.setBrush(QColor(25, 25, 25));
    p.drawRect(QRectF(foot.x() - w / 2, foot.y() - h * 0.85, w, h * 0.22));
}

// Sizes are in metres times the scale passed in. The crown is centred 4.2 m up with a vertical
// radius of 2.2 m, so it starts at 2 m and hides the top of the 3 m trunk; it must be painted
// after the trunk.
void drawTree(QPainter& p, QPointF foot, double metre, QColor leaves) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 75, 40));
    p.drawRect(QRectF(foot.x() - 0.25 * metre, foot.y() - 3 * metre, 0.5 * metre, 3 * metre));
    p.setBrush(leaves);
    p.drawEllipse(QPointF(foot.x(), foot.y() - 4.2 * metre), 1.8 * metre, 2.2 * metre);
    p.setBrush(leaves.lighter(118));
    p.drawEllipse(QPointF(foot.x() - 0.5 * metre, foot.y() - 4.8 * metre), 0.9 * metre,
                  1.0 * metre);
}

// Both depth lists run from far to near, so that a nearer tree or post covers a farther one; keep
// them descending. The right-hand trees stand at 1.1 times the depth of the left ones, which keeps
// the two rows from mirroring each other. Posts at 1.25 stand just outside the shoulder, which
// ends at 1.12.
void drawRoadside(QPainter& p, const RoadView& view, QColor leaves) {
    for (double z : {9.0, 5.5, 3.4, 2.2}) {
        drawTree(p, view.at(-2.6, z), view.metre(z), leaves);
        drawTree(p, view.at(2.7, z * 1.1), view.metre(z * 1.1), leaves.darker(110));
    }
    for (double z : {12.0, 6.0, 3.0, 1.6}) {
        drawPost(p, view.at(-1.25, z), view.metre(z));
        drawPost(p, view.at(1.25, z), view.metre(z));
    }
}

// The front of the driver's own car across the bottom edge.
void drawBonnet(QPainter& p, QColor colour, bool crumpled = false) {
    QPainterPath bonnet;
    bonnet.moveTo(0, kHeight);
    bonnet.lineTo(0, 266);
    if (crumpled) {
        const std::array<QPointF, 9> folds = {
            QPointF(28, 258),  QPointF(50, 246),  QPointF(70, 257),
            QPointF(96, 238),  QPointF(122, 252), QPointF(146, 236),
            QPointF(172, 254), QPointF(200, 244), QPointF(226, 258)};
        for (QPointF fold : folds)
            bonnet.lineTo(fold);
    } else {
        // A quadratic curve only goes half of the way to its control point here: the middle of the
        // bonnet is at (266 + 242) / 2 = 254, not 242. Anything in a scene that should stay
        // visible in the middle has to end above that.
        bonnet.quadTo(124.5, 242, kWidth, 266);
    }
    bonnet.lineTo(kWidth, 266);
    bonnet.lineTo(kWidth, kHeight);
    bonnet.closeSubpath();
    QLinearGradient shade(0, 240, 0, kHeight);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(0.4, colour);
    shade.setColorAt(1, colour.darker(160));
    p.setPen(QPen(colour.darker(200), 1.5));
    p.setBrush(shade);
    p.drawPath(bonnet);
    // Every crease starts 2 pixels below one of the raised folds, for example (50, 248) under (50,
    // 246), and runs to the bottom edge. Move a fold and its crease has to move too.
    if (crumpled) {
        p.setPen(QPen(colour.darker(230), 2));
        p.drawLine(QPointF(50, 248), QPointF(62, 281));
        p.drawLine(QPointF(96, 240), QPointF(104, 281));
        p.drawLine(QPointF(146, 238), QPointF(140, 281));
        p.drawLine(QPointF(200, 246), QPointF(192, 281));
    }
}

// The text is centred at a fixed 15 pixels and is not shrunk to fit, so a new caption has to fit
// the 249-pixel width as it is.
void drawCaption(QPainter& p, const QString& text, QColor background, QColor ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRect(QRectF(0, 0, kWidth, kCaptionHeight));
    p.setFont(captionFont(15));
    p.setPen(ink);
    p.drawText(QRectF(0, 0, kWidth, kCaptionHeight), Qt::AlignCenter, text);
}

// A warning sign: white triangle, red border, black exclamation mark.
void drawWarningTriangle(QPainter& p, QPointF centre, double size) {
    // Height of an equilateral triangle with side size. Placing the tip 2/3 of it above centre and
    // the base 1/3 below makes centre the centroid: with size 52, h is 45, the tip is 30 pixels up
    // and the base 15 down.
    const double h = size * std::numbers::sqrt3 / 2;
    const QPolygonF triangle({centre + QPointF(0, -h * 2 / 3), centre + QPointF(size / 2, h / 3),
                              centre + QPointF(-size / 2, h / 3)});
    p.setPen(QPen(QColor(205, 20, 20), size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The mark is laid out in fractions of the sign. For size 52 the bar tapers from 7.3 to 3.6
    // pixels and ends 3.6 below centre, and the dot begins at 5.7, leaving a gap of about 2
    // pixels.
    const double w = size * 0.1;
    QPainterPath bar;
    bar.moveTo(centre + QPointF(-w * 0.7, -h * 0.35));
    bar.lineTo(centre + QPointF(w * 0.7, -h * 0.35));
    bar.lineTo(centre + QPointF(w * 0.35, h * 0.08));
    bar.lineTo(centre + QPointF(-w * 0.35, h * 0.08));
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(centre + QPointF(0, h * 0.19), w * 0.55, w * 0.55);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width) {
    // Direction of the arrow in radians with y pointing down. The two barbs lie head pixels back
    // from the tip, turned 0.5 radians to either side of the shaft.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double head = width * 2.6;
    const QPointF left(to.x() - head * std::cos(angle - 0.5),
                       to.y() - head * std::sin(angle - 0.5));
    const QPointF right(to.x() - head * std::cos(angle + 0.5),
                        to.y() - head * std::sin(angle + 0.5));
    // The shaft stops inside the head. For width 6 the head is 15.6 long, the shaft ends 10.9
    // before the tip and the barbs lie 13.7 behind it along the shaft. Drawn all the way, the
    // round cap would stick out beyond the point.
    const QPointF shaftEnd =
        to - QPointF(head * 0.7 * std::cos(angle), head * 0.7 * std::sin(angle));
    // The black line is 3 pixels wider and goes first, so the coloured line over it leaves a
    // 1.5-pixel outline on both sides.
    p.setPen(QPen(Qt::black, width + 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, shaftEnd);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, shaftEnd);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to, left, right}));
}

// Soft dark ellipse under a figure so that it stands on the asphalt.
void drawShadow(QPainter& p, QPointF foot, double rx, double ry) {
    p.setPen(Qt::NoPen);
    // Translucent, so the road shows through. It has to be painted before the figure, or it would
    // darken the feet as well.
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(foot, rx, ry);
}

// A pedestrian in mid-stride, drawn in a frame 100 units tall with the feet at y == 0.
void drawPedestrian(QPainter& p, QPointF foot, double heightPx, bool facingRight) {
    // Drawn before the painter is moved and scaled, because foot and the radii are in picture
    // pixels.
    drawShadow(p, foot, heightPx * 0.28, heightPx * 0.05);
    p.save();
    p.translate(foot);
    const double s = heightPx / 100;
    // A negative x scale mirrors the figure about its foot, while y keeps its sign so that it
    // stays upright. Pen widths scale too: at 52.6 pixels tall, a 9-unit leg is about 4.7 pixels
    // thick.
    p.scale(facingRight ? s : -s, s);
    const QColor jeans(40, 60, 130);
    const QColor jacket(235, 110, 20);
    auto limb = [&p](QColor colour, double width, std::initializer_list<QPointF> points) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF(points));
    };
    // Parts are painted from the far side to the near side. The jacket, which spans y -83 to -43,
    // comes after the legs and the far arm and hides where they join the body; the near arm then
    // goes over it.
    limb(jacket.darker(130), 7, {{-2, -78}, {-12, -64}, {-15, -50}}); // far arm
    limb(jeans.darker(125), 9, {{0, -48}, {-9, -26}, {-17, -4}});     // far leg
    limb(jeans, 9, {{0, -48}, {7, -26}, {14, -4}});                   // near leg
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(-15, -2), 7, 3.5);
    p.drawEllipse(QPointF(18, -2), 7, 3.5);
    p.setBrush(jacket);
    p.drawRoundedRect(QRectF(-10, -83, 20, 40), 6, 6);
    p.setBrush(QColor(255, 235, 60)); // reflective stripe
    p.drawRect(QRectF(-10, -62, 20, 4));
    limb(jacket, 7, {{2, -78}, {12, -63}, {19, -53}}); // near arm
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 195, 160));
    p.drawEllipse(QPointF(1, -91), 8.5, 9.5);
    p.setBrush(QColor(90, 55, 30));
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 fills the upper half of the ellipse: a cap of hair over the top of the head.
    p.drawChord(QRectF(-8, -101, 18, 14), 0, 180 * 16);
    p.restore();
}

// A deer walking, drawn in a frame 130 units tall to the top of its head with the hooves
// at y == 0; it faces the left when not mirrored.
void drawDeer(QPainter& p, QPointF foot, double heightPx, bool facingLeft) {
    drawShadow(p, foot, heightPx * 0.45, heightPx * 0.06);
    p.save();
    p.translate(foot);
    // heightPx does not include the antlers, which reach 158 units. A deer 47.6 pixels tall
    // therefore takes up about 58 pixels above its hooves.
    const double s = heightPx / 130;
    // The signs are the other way round from drawPedestrian, because this figure's coordinates
    // already face left.
    p.scale(facingLeft ? s : -s, s);
    const QColor coat(150, 92, 45);
    auto leg = [&p](QColor colour, std::initializer_list<QPointF> points) {
        p.setPen(QPen(colour, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF(points));
    };
    leg(coat.darker(130), {{-22, -58}, {-30, -30}, {-34, -2}});
    leg(coat.darker(130), {{26, -58}, {32, -30}, {30, -2}});
    p.setPen(QPen(coat.darker(160), 1.5));
    p.setBrush(coat);
    p.drawEllipse(QPointF(0, -70), 40, 18);
    QPainterPath neck;
    neck.moveTo(-36, -80);
    neck.lineTo(-50, -112);
    neck.lineTo(-38, -116);
    neck.lineTo(-22, -82);
    neck.closeSubpath();
    p.drawPath(neck);
    p.drawEllipse(QPointF(-50, -116), 11, 8);
    QPainterPath snout;
    snout.moveTo(-56, -122);
    snout.lineTo(-72, -112);
    snout.lineTo(-68, -106);
    snout.lineTo(-52, -109);
    snout.closeSubpath();
    p.drawPath(snout);
    p.setBrush(coat.darker(120));
    p.drawEllipse(QPointF(-40, -124), 7, 3.5); // ear
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 230, 210));
    p.drawEllipse(QPointF(4, -60), 26, 6); // pale belly
    p.drawEllipse(QPointF(41, -78), 5, 7); // tail
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(-72, -110), 2.5, 2.5);
    p.drawEllipse(QPointF(-50, -119), 2, 2);
    // The near legs come after the trunk and in its own colour, so their upper ends cover its
    // outline and seem to grow out of it. The front one stops at y = -10, a hoof lifted in
    // mid-step.
    leg(coat, {{-28, -62}, {-38, -34}, {-48, -10}});
    leg(coat, {{30, -62}, {40, -34}, {46, -4}});
    p.setPen(QPen(QColor(95, 70, 40), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{-46, -122}, {-44, -140}, {-36, -156}}));
    p.drawLine(QPointF(-44, -136), QPointF(-54, -148));
    p.drawLine(QPointF(-41, -147), QPointF(-30, -152));
    p.drawPolyline(QPolygonF({{-52, -123}, {-58, -140}, {-56, -158}}));
    p.drawLine(QPointF(-57, -137), QPointF(-68, -146));
    p.restore();
}

void drawRocks(QPainter& p, QPointF base, double metre) {
    struct Rock {
        std::array<QPointF, 6> outline; // in metres from the base point, y up is negative
        int shade;
    };
    // Listed in painting order, later rocks covering earlier ones. The small last rock reaches
    // 0.35 m below the base point, lower than the others, so it reads as the nearest and must stay
    // last.
    const std::array<Rock, 4> rocks = {{
        {{QPointF(-1.9, 0), QPointF(-2.1, -0.6), QPointF(-1.5, -1.2), QPointF(-0.6, -1.1),
          QPointF(-0.2, -0.5), QPointF(-0.4, 0)},
         118},
        {{QPointF(0.9, 0), QPointF(0.7, -0.8), QPointF(1.3, -1.3), QPointF(2.1, -1.1),
          QPointF(2.4, -0.4), QPointF(2.2, 0)},
         100},
        {{QPointF(-0.9, 0.1), QPointF(-1.2, -1.1), QPointF(-0.5, -1.9), QPointF(0.6, -1.8),
          QPointF(1.2, -0.9), QPointF(1.0, 0.1)},
         128},
        {{QPointF(-0.2, 0.35), QPointF(-0.3, -0.1), QPointF(0.1, -0.4), QPointF(0.5, -0.3),
          QPointF(0.6, 0.05), QPointF(0.4, 0.35)},
         92},
    }};
    drawShadow(p, base + QPointF(0, 0.1 * metre), 2.6 * metre, 0.35 * metre);
    for (const Rock& rock : rocks) {
        QPolygonF outline;
        for (QPointF corner : rock.outline)
            outline << base + corner * metre;
        QLinearGradient light(outline.boundingRect().topLeft(),
                              outline.boundingRect().bottomRight());
        // Light falls from the upper left. A shade has to lie between 45 and 195 for all the
        // colour components to stay within 0 to 255; the values used, 92 to 128, give components
        // from 47 to 188.
        light.setColorAt(0, QColor(rock.shade + 60, rock.shade + 55, rock.shade + 48));
        light.setColorAt(1, QColor(rock.shade - 40, rock.shade - 42, rock.shade - 45));
        p.setPen(QPen(QColor(45, 42, 40), 1.2));
        p.setBrush(light);
        p.drawPolygon(outline);
    }
    p.setPen(QPen(QColor(60, 56, 52), 1));
    // The crack starts at the third rock's corner (-0.5, -1.9) and runs down across its face, so
    // it has to follow any change to that outline.
    p.drawLine(base + QPointF(-0.5, -1.9) * metre, base + QPointF(0.1, -0.8) * metre);
    p.drawLine(base + QPointF(0.1, -0.8) * metre, base + QPointF(0.9, -0.5) * metre);
}

// A car seen from its side, drawn in a frame 100 units long with the wheels on y == 0 and
// the front towards +x. A crumpled car has its bonnet folded back towards the windscreen.
void drawCarSide(QPainter& p, const QTransform& frame, QColor colour, bool crumpled) {
    p.save();
    // Passing true combines the frame with the painter's current transform instead of replacing
    // it, and the save and restore around the drawing keep the frame from leaking into the
    // caller's later shapes.
    p.setTransform(frame, true);
    QPainterPath body;
    body.moveTo(1, -8);
    body.lineTo(0, -21);
    body.lineTo(20, -24);
    body.lineTo(31, -38);
    body.lineTo(62, -39);
    body.lineTo(76, -25);
    // The crushed nose ends at x = 90 instead of 100. headOnCrash places its two cars by this
    // shortened front, so changing these points shifts where they meet.
    if (crumpled) {
        body.lineTo(80, -33);
        body.lineTo(83, -22);
        body.lineTo(87, -30);
        body.lineTo(89, -18);
        body.lineTo(86, -13);
        body.lineTo(90, -8);
    } else {
        body.lineTo(97, -21);
        body.lineTo(100, -12);
        body.lineTo(99, -8);
    }
    body.closeSubpath();
    QLinearGradient shine(0, -39, 0, -6);
    shine.setColorAt(0, colour.lighter(140));
    shine.setColorAt(0.5, colour);
    shine.setColorAt(1, colour.darker(150));
    p.setPen(QPen(colour.darker(220), 1.2));
    p.setBrush(shine);
    p.drawPath(body);

    // The two panes are separate closed outlines in one path, with the pillar at x 45 to 48 left
    // unpainted between them so that the body colour shows through.
    QPainterPath windows;
    windows.moveTo(23, -24);
    windows.lineTo(33, -36);
    windows.lineTo(45, -36.5);
    windows.lineTo(45, -24);
    windows.closeSubpath();
    windows.moveTo(48, -24);
    windows.lineTo(48, -36.5);
    windows.lineTo(61, -37);
    windows.lineTo(73, -24);
    windows.closeSubpath();
    p.setPen(QPen(QColor(30, 30, 40), 1));
    p.setBrush(crumpled ? QColor(170, 200, 215) : QColor(150, 195, 225));
    p.drawPath(windows);
    // Cracks spread from one point, (66, -30), inside the front pane, whose corners limit how far
    // they may run.
    if (crumpled) {
        p.setPen(QPen(Qt::white, 0.8));
        p.drawLine(QPointF(66, -30), QPointF(58, -36));
        p.drawLine(QPointF(66, -30), QPointF(72, -25));
        p.drawLine(QPointF(66, -30), QPointF(56, -26));
        p.drawLine(QPointF(66, -30), QPointF(62, -24));
    }
    p.setPen(QPen(colour.darker(200), 0.9));
    p.drawLine(QPointF(46.5, -24), QPointF(46.5, -8));
    p.drawLine(QPointF(22, -24), QPointF(22, -10));
    p.drawLine(QPointF(71, -24), QPointF(71, -10));
    p.drawLine(QPointF(36, -20), QPointF(40, -20));
    p.drawLine(QPointF(58, -20), QPointF(62, -20));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 20, 20));
    p.drawRect(QRectF(0.3, -20, 2.5, 5)); // tail light
    if (!crumpled) {
        p.setBrush(QColor(255, 240, 160));
        p.drawRect(QRectF(96, -19, 3, 4)); // headlamp
    }
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(0, -10, 8, 3));
    p.drawRect(QRectF(crumpled ? 84 : 91, -10, 7, 3));

    // Wheels are painted last because the body has no wheel arches: its lower edge is a straight
    // line at y = -8, the height of the hubs, and the tyres cover it. In a crumpled car the front
    // wheel is pushed back from 80 to 77.
    for (double x : {20.0, crumpled ? 77.0 : 80.0}) {
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QPointF(x, -8), 8.5, 8.5);
        p.setBrush(QColor(175, 175, 180));
        p.drawEllipse(QPointF(x, -8), 4.8, 4.8);
        p.setBrush(QColor(90, 90, 95));
        p.drawEllipse(QPointF(x, -8), 1.6, 1.6);
    }
    p.restore();
}

// The doors of a car hit from the side, pushed in: drawn in the car's side frame.
void drawDent(QPainter& p, const QTransform& frame, QColor colour) {
    p.save();
    // Must be the same transform drawCarSide was given, and the call must come after it, or the
    // dent would miss the doors or be painted over.
    p.setTransform(frame, true);
    // The hollow fades into the car's colour at a radius of 16. The ellipse is 17 units wide each
    // way, so its left and right ends are plain body colour, whereas above and below it stops at
    // 8.5, where the shading is still dark.
    QRadialGradient hollow(QPointF(47, -17), 16);
    hollow.setColorAt(0, colour.darker(240));
    hollow.setColorAt(0.7, colour.darker(150));
    hollow.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(hollow);
    p.drawEllipse(QPointF(47, -17), 17, 8.5);
    p.setPen(QPen(colour.darker(300), 0.9));
    p.drawPolyline(QPolygonF({{32, -14}, {40, -19}, {46, -13}, {52, -20}, {60, -15}}));
    p.drawPolyline(QPolygonF({{37, -22}, {44, -17}, {50, -24}, {56, -18}}));
    p.drawLine(QPointF(47, -25), QPointF(47, -9));
    p.restore();
}

// A jagged comic-style burst with a word in it.
void drawBurst(QPainter& p, QPointF centre, double outer, double inner, const QString& word) {
    // One length factor per spike, and the size of the array sets the number of spikes. The values
    // are fixed, so the burst looks the same on every run.
    constexpr std::array<double, 14> jitter = {1.0,  0.82, 1.12, 0.9, 1.05, 0.78, 1.15,
                                               0.88, 1.0,  0.8,  1.1, 0.92, 0.85, 1.08};
    auto star = [&](double scale) {
        QPolygonF points;
        const int spikes = static_cast<int>(jitter.size());
        for (int i = 0; i < spikes * 2; ++i) {
            // Tips and notches alternate every pi / 14, starting straight up, since y points down.
            // For outer 74 the first tip has radius 74 * 1.0 and ends 59.2 pixels above centre
            // after the 0.8 flattening.
            const double angle = std::numbers::pi * i / spikes - std::numbers::pi / 2;
            const double r =
                (i % 2 == 0 ? outer * jitter[static_cast<std::size_t>(i / 2)] : inner) * scale;
            points << centre + QPointF(r * std::cos(angle), r * std::sin(angle) * 0.8);
        }
        return points;
    };
    p.setPen(QPen(QColor(120, 20, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(240, 60, 10));
    p.drawPolygon(star(1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 40));
    // The same star at 72% size, so the orange left around the yellow follows every spike.
    p.drawPolygon(star(0.72));

    QPainterPath text;
    QFont font = captionFont(64);
    font.setWeight(QFont::Black);
    text.addText(0, 0, font, word);
    // The word fills the yellow core whatever its length.
    const QRectF box = text.boundingRect();
    // The smaller ratio is taken so that both limits hold without distorting the letters: for
    // inner 46 the word may be 71.3 wide and 34.5 high. The 64-pixel font size therefore has no
    // effect on the result's size. The word must have visible glyphs, as an empty box would mean
    // dividing by zero.
    const double fit = std::min(inner * 1.55 / box.width(), inner * 0.75 / box.height());
    // QTransform applies the call written last first: the text's middle goes to the origin, is
    // scaled there, and only then moves to centre. In another order the scaling would displace the
    // word.
    text = QTransform()
               .translate(centre.x(), centre.y())
               .scale(fit, fit)
               .translate(-box.center().x(), -box.center().y())
               .map(text);
    // The outline is stroked first and the red fill covers its inner half, leaving 1.5 pixels of
    // black outside the letters without thinning them.
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawPath(text);
}

void drawSparks(QPainter& p, QPointF centre, double from, double to) {
    // Radians with y pointing down, so negative angles fly upwards. Nothing lies between 0.6 and
    // 2.5, which keeps the sparks out of the sector below the impact.
    constexpr std::array<double, 10> angles = {-2.7, -2.2, -1.8, -1.3, -0.9,
                                               -0.4, 0.2,  2.5,  2.9,  0.6};
    p.setPen(QPen(QColor(255, 240, 120), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (std::size_t i = 0; i < angles.size(); ++i) {
        // Every second spark is 20% shorter: with to = 40 the lengths alternate between 40 and 32.
        // from has to stay below 0.8 * to, or the short ones would turn inwards.
        const double reach = to * (i % 2 == 0 ? 1.0 : 0.8);
        const QPointF direction(std::cos(angles[i]), std::sin(angles[i]));
        p.drawLine(centre + direction * from, centre + direction * reach);
    }
}

void drawGlass(QPainter& p, QPointF centre, double spread) {
    const std::array<QPointF, 9> bits = {
        QPointF(-1.0, 0.1),  QPointF(-0.6, -0.2), QPointF(-0.2, 0.25),
        QPointF(0.3, -0.1),  QPointF(0.7, 0.2),   QPointF(1.0, -0.05),
        QPointF(-0.8, 0.35), QPointF(0.45, 0.4),  QPointF(0.1, -0.3)};
    p.setPen(QPen(QColor(90, 130, 150), 0.8));
    p.setBrush(QColor(200, 235, 250));
    for (QPointF bit : bits) {
        // Only the positions scale with spread; the splinters keep their size of about 3.5 pixels.
        // With spread 40 they start between 40 pixels left and right of centre, and from 12 above
        // to 16 below it.
        const QPointF at = centre + bit * spread;
        p.drawPolygon(QPolygonF({at, at + QPointF(3.5, 1), at + QPointF(1, 3)}));
    }
}

// A lamp of a traffic light; the lit one glows.
void drawLamp(QPainter& p, QPointF centre, double r, QColor colour, bool lit) {
    if (lit) {
        // The halo fades out at 2.4 radii, 38 pixels for r = 16, and so spills over the
        // neighbouring lamp. Scenes draw the lit lamp before the others of its light, which then
        // cover the spill.
        QRadialGradient glow(centre, r * 2.4);
        glow.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 150));
        glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, r * 2.4, r * 2.4);
        QRadialGradient lamp(centre - QPointF(r * 0.25, r * 0.25), r);
        // The lit face is painted in fixed reds, and colour tints only the halo. The scenes light
        // red lamps only; another colour would need its own stops here.
        lamp.setColorAt(0, QColor(255, 215, 200));
        lamp.setColorAt(0.25, QColor(255, 40, 25));
        lamp.setColorAt(0.85, QColor(225, 0, 0));
        lamp.setColorAt(1, QColor(170, 0, 0));
        p.setBrush(lamp);
    } else {
        QRadialGradient lamp(centre - QPointF(r * 0.3, r * 0.3), r);
        // Qt divides the brightness by these percentages, so a full 255 drops to about 91 at the
        // highlight and 42 at the edge. The hue survives, and the lamp still reads as amber or
        // green when off.
        lamp.setColorAt(0, colour.darker(280));
        lamp.setColorAt(1, colour.darker(600));
        p.setBrush(lamp);
    }
    // RoadPicturesTest recognises a lit lamp by a red run at least 9 pixels across with a dark
    // pixel within 5 of its ends. Pictures 6 and 7 rely on this near-black rim, so keep it dark
    // when restyling.
    p.setPen(QPen(QColor(15, 15, 15), 1.5));
    p.drawEllipse(centre, r, r);
}

// A visor over a lamp, open towards the bottom.
void drawVisor(QPainter& p, QPointF centre, double r) {
    QPainterPath visor;
    // Angles are in degrees, anticlockwise from three o'clock. The outer arc runs from 200 over
    // the top to -20 and the inner one runs back, so the outline encloses a band between 1.05 and
    // 1.25 radii without crossing itself. The lower 140 degrees stay open.
    visor.arcMoveTo(QRectF(centre.x() - r * 1.25, centre.y() - r * 1.25, r * 2.5, r * 2.5), 200);
    visor.arcTo(QRectF(centre.x() - r * 1.25, centre.y() - r * 1.25, r * 2.5, r * 2.5), 200, -220);
    visor.arcTo(QRectF(centre.x() - r * 1.05, centre.y() - r * 1.05, r * 2.1, r * 2.1), -20, 220);
    visor.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 22));
    p.drawPath(visor);
}

void drawStopLine(QPainter& p, const RoadView& view, double z) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 240));
    // A depth of 0.06 is thin on screen: at z = 1.72 the line covers only about 3 pixels, y 209.6
    // to 212.8.
    p.drawPolygon(strip(view, -0.9, 0.9, z, z + 0.06));
}

void drawZebra(QPainter& p, const RoadView& view, double zNear, double zFar) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 240));
    // Stripes and gaps are both 0.1 wide. The last of the nine starts at 0.75 and ends at 0.85,
    // mirroring the first at -0.85, so the crossing is symmetrical on the road.
    for (double u = -0.85; u < 0.85; u += 0.2)
        p.drawPolygon(strip(view, u, u + 0.1, zNear, zFar));
}

// Paints from back to front, and the order matters: the hills cover the edge of the sky, the
// ground covers the foot of the hills, and markings and roadside go on top. Scenes add their own
// subject afterwards.
void drawStandardRoad(QPainter& p, const RoadView& view) {
    drawSky(p, view, QColor(70, 140, 220), QColor(190, 225, 250));
    drawCloud(p, {60, 52}, 14, QColor(255, 255, 255, 230));
    drawCloud(p, {190, 70}, 11, QColor(255, 255, 255, 210));
    drawHills(p, view, QColor(95, 140, 90));
    drawGround(p, view, QColor(125, 175, 80), QColor(70, 140, 45));
    drawLaneMarks(p, view);
    drawRoadside(p, view, QColor(45, 120, 50));
}

// A picture of the picture box's size, drawn by `draw` with antialiasing.
QImage drawPicture(void (*draw)(QPainter&)) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Finishes painting before the image is handed back; otherwise the painter would still be
    // active on it while the result is returned.
    p.end();
    return image;
}

void hazardLeft(QPainter& p) {
    const RoadView view;
    drawStandardRoad(p, view);
    // Depth of the pedestrian's feet, which puts them at about (53, 239), above the bonnet's
    // highest point. Taking the scale from the same z makes a height of 1.75 m come out as 52.6
    // pixels; the two must use one value to look right on the road.
    const double z = 1.35;
    drawPedestrian(p, view.at(-0.68, z), 1.75 * view.metre(z), true);
    drawArrow(p, view.at(-0.38, z) + QPointF(0, -28), view.at(0.05, z) + QPointF(0, -28),
              QColor(255, 210, 0), 6);
    drawWarningTriangle(p, {42, 70}, 52);
    drawBonnet(p, QColor(30, 70, 150));
    drawCaption(p, QStringLiteral("НЕБЕЗПЕКА ЗЛІВА"), QColor(200, 20, 20), Qt::white);
}

void hazardRight(QPainter& p) {
    const RoadView view;
    drawStandardRoad(p, view);
    const double z = 1.45;
    drawDeer(p, view.at(0.6, z), 1.7 * view.metre(z), true);
    // Runs right to left, the way the deer is facing: from x 144 to 105, held 24 pixels above the
    // road at its depth.
    drawArrow(p, view.at(0.2, z) + QPointF(0, -24), view.at(-0.2, z) + QPointF(0, -24),
              QColor(255, 210, 0), 6);
    drawWarningTriangle(p, {207, 70}, 52);
    drawBonnet(p, QColor(30, 70, 150));
    drawCaption(p, QStringLiteral("НЕБЕЗПЕКА СПРАВА"), QColor(200, 20, 20), Qt::white);
}

void hazardCentre(QPainter& p) {
    const RoadView view;
    drawStandardRoad(p, view);
    const double z = 1.45;
    // The rocks are 4.5 m across, 126 pixels at this depth, where the road is 196 wide, so they
    // block the middle and leave only its edges.
    drawRocks(p, view.at(0, z), view.metre(z));
    drawWarningTriangle(p, {124.5, 68}, 52);
    drawBonnet(p, QColor(30, 70, 150));
    drawCaption(p, QStringLiteral("НЕБЕЗПЕКА ПО ЦЕНТРУ"), QColor(200, 20, 20), Qt::white);
}

// Two cars head-on, seen from the side of the road.
void headOnCrash(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(80, 150, 225));
    sky.setColorAt(1, QColor(205, 230, 250));
    p.fillRect(QRectF(0, 0, kWidth, 150), sky);
    drawCloud(p, {200, 58}, 13, QColor(255, 255, 255, 220));
    // There is no RoadView in this side view, so the scale is passed directly as 9 pixels per
    // metre. The field is painted next and covers the trunk from y = 150 down, planting the tree
    // behind its edge.
    drawTree(p, {26, 160}, 9, QColor(45, 120, 50));
    drawTree(p, {228, 158}, 8, QColor(40, 110, 45));
    // The three bands overlap by 2 pixels, field to 180, road from 178 to 248 and verge from 246,
    // so no sky or white shows between them.
    p.fillRect(QRectF(0, 150, kWidth, 30), QColor(105, 160, 70));
    p.fillRect(QRectF(0, 178, kWidth, 70), QColor(95, 95, 100));
    p.fillRect(QRectF(0, 246, kWidth, 35), QColor(80, 145, 55));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 235));
    p.drawRect(QRectF(0, 180, kWidth, 2.5));
    p.drawRect(QRectF(0, 242, kWidth, 2.5));
    for (double x = -10; x < kWidth; x += 36)
        p.drawRect(QRectF(x, 211, 20, 2.5));

    drawShadow(p, {124, 238}, 122, 6);
    // Painted before the cars so that they stand in front of it.
    drawBurst(p, {124, 152}, 74, 46, QStringLiteral("БАХ!"));
    constexpr double scale = 1.32;
    QTransform left;
    // Puts the point x = 89 of the car's frame, just behind the tip of its crushed nose, on the
    // picture's middle: 124.5 - 89 * 1.32 is about 7, where the rear begins.
    left.translate(124.5 - 89 * scale, 238);
    left.scale(scale, scale);
    drawCarSide(p, left, QColor(25, 80, 190), true);
    QTransform right;
    // The mirror image of the left car's position. The calls act on the car in reverse order: it
    // is flipped and scaled, then turned about its rear end, then moved. Turning by 8 degrees
    // raises the nose by about 16 pixels.
    right.translate(124.5 + 89 * scale, 238);
    right.rotate(8); // the blow lifts its front off the road
    right.scale(-scale, scale);
    drawCarSide(p, right, QColor(200, 30, 30), true);
    drawSparks(p, {124, 212}, 22, 40);
    drawGlass(p, {124, 242}, 40);
    // A wheel cover knocked off and rolling away.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(200, 200, 205));
    p.drawEllipse(QPointF(212, 262), 7, 7);
    p.drawEllipse(QPointF(212, 262), 2.5, 2.5);
    drawCaption(p, QStringLiteral("АВАРІЯ!"), QColor(200, 20, 20), Qt::white);
}

void speedLimit50(QPainter& p) {
    const RoadView view;
    drawStandardRoad(p, view);
    const QPointF centre(178, 100);
    const double r = 56;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 125));
    // Starts at the sign's centre and is painted before the disc, which hides its upper part.
    p.drawRect(QRectF(centre.x() - 4, centre.y(), 8, 140));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(centre + QPointF(3, 3), r + 1, r + 1);
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r, r);
    // The ring is a thick pen, 11.2 pixels, centred on radius 47. It covers radii 41.4 to 52.6 and
    // leaves a white rim of about 3.4 pixels inside the sign's edge at 56.
    p.setPen(QPen(QColor(210, 20, 25), r * 0.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r * 0.84, r * 0.84);
    QFont font = captionFont(52);
    font.setLetterSpacing(QFont::PercentageSpacing, 92);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
               QStringLiteral("50"));
    drawBonnet(p, QColor(30, 70, 150));
    drawCaption(p, QStringLiteral("ОБМЕЖЕННЯ 50 км/год"), QColor(25, 25, 30), Qt::white);
}

// A classic three-lamp light on a post at the right of the road, by a pedestrian crossing.
void redLightOnPost(QPainter& p) {
    const RoadView view;
    drawSky(p, view, QColor(70, 140, 220), QColor(190, 225, 250));
    drawCloud(p, {70, 50}, 14, QColor(255, 255, 255, 230));
    drawHills(p, view, QColor(95, 140, 90));
    drawGround(p, view, QColor(125, 175, 80), QColor(70, 140, 45));
    drawLaneMarks(p, view);
    drawRoadside(p, view, QColor(45, 120, 50));
    drawZebra(p, view, 1.9, 2.25);
    // Nearer than the crossing, which begins at z = 1.9, so the line lies between the driver and
    // the zebra.
    drawStopLine(p, view, 1.72);

    const QRectF box(168, 36, 50, 132);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 75));
    p.drawRect(QRectF(box.center().x() - 4, box.bottom(), 8, 110));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(box.translated(3, 3), 9, 9);
    p.setPen(QPen(QColor(10, 10, 10), 1.5));
    p.setBrush(QColor(38, 38, 42));
    p.drawRoundedRect(box, 9, 9);
    const double r = 16;
    const std::array<QColor, 3> colours = {QColor(255, 0, 0), QColor(255, 190, 0),
                                           QColor(0, 200, 60)};
    for (int i = 0; i < 3; ++i) {
        // Centres at 60, 102 and 144 leave 24 pixels to the box at both ends. Visors reach 20
        // pixels from a centre, so neighbours 42 apart stay 2 pixels clear; a larger radius would
        // make them touch.
        const QPointF centre(box.center().x(), box.top() + 24 + i * 42);
        drawLamp(p, centre, r, colours[static_cast<std::size_t>(i)], i == 0);
        drawVisor(p, centre, r);
    }
    drawBonnet(p, QColor(30, 70, 150));
    drawCaption(p, QStringLiteral("ЧЕРВОНИЙ — СТІЙ!"), QColor(25, 25, 30), Qt::white);
}

// A horizontal light hanging over the road from a mast arm, at dusk.
void redLightOverhead(QPainter& p) {
    // The horizon is 6 pixels higher than the default; the other two values are the defaults. The
    // road still meets the bottom edge at z = 1, because at() measures from the horizon to the
    // picture's height.
    const RoadView view{112, 124.5, 142};
    drawSky(p, view, QColor(50, 45, 110), QColor(245, 160, 90));
    drawHills(p, view, QColor(60, 70, 80));
    drawGround(p, view, QColor(70, 100, 60), QColor(40, 75, 35));
    drawLaneMarks(p, view);
    for (double z : {8.0, 4.5, 2.6}) {
        drawTree(p, view.at(-2.6, z), view.metre(z), QColor(30, 70, 40));
        drawTree(p, view.at(2.8, z), view.metre(z), QColor(28, 65, 38));
    }
    drawStopLine(p, view, 1.55);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(85, 90, 95));
    p.drawRect(QRectF(8, 40, 9, 210)); // mast
    p.drawRect(QRectF(8, 44, 200, 6)); // arm
    p.setPen(QPen(QColor(85, 90, 95), 3));
    p.drawLine(QPointF(17, 80), QPointF(70, 48));
    // The hanger joins the arm's lower edge at y = 50 to the top of the box at y = 60. Its x of
    // 140 is the middle of the box, so the two have to move together.
    p.drawLine(QPointF(140, 50), QPointF(140, 60));

    const QRectF box(83, 60, 114, 42);
    p.setPen(QPen(QColor(10, 10, 10), 1.5));
    p.setBrush(QColor(235, 190, 20)); // yellow backboard
    p.drawRoundedRect(box.adjusted(-6, -5, 6, 5), 6, 6);
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(box, 7, 7);
    const double r = 15;
    const std::array<QColor, 3> colours = {QColor(255, 0, 0), QColor(255, 190, 0),
                                           QColor(0, 200, 60)};
    for (int i = 0; i < 3; ++i) {
        // Lamps run left to right at x 103, 140 and 177, with the lit red one first.
        const QPointF centre(box.left() + 20 + i * 37, box.center().y());
        drawLamp(p, centre, r, colours[static_cast<std::size_t>(i)], i == 0);
        drawVisor(p, centre, r);
    }
    // The pedestrians' light beside the road is red as well.
    const QRectF ped(206, 124, 26, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(85, 90, 95));
    p.drawRect(QRectF(ped.center().x() - 2.5, ped.bottom(), 5, 80));
    p.setPen(QPen(QColor(10, 10, 10), 1.2));
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(ped, 4, 4);
    drawLamp(p, {ped.center().x(), ped.top() + 12}, 9, QColor(255, 0, 0), true);
    drawLamp(p, {ped.center().x(), ped.top() + 36}, 9, QColor(0, 200, 60), false);

    drawBonnet(p, QColor(30, 70, 150));
    drawCaption(p, QStringLiteral("ПРОЇЗД ЗАБОРОНЕНО"), QColor(25, 25, 30), QColor(255, 90, 80));
}

// The driver ran the light and hit a car crossing the junction: cracked windscreen.
void junctionCrash(QPainter& p) {
    const RoadView view;
    drawSky(p, view, QColor(70, 140, 220), QColor(190, 225, 250));
    drawHills(p, view, QColor(95, 140, 90));
    drawGround(p, view, QColor(125, 175, 80), QColor(70, 140, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(115, 115, 120)); // the crossing road
    // A full-width band between the depths 2.9 and 1.9, about y 174 to 204. It uses only the
    // heights from at(), because a road running across the view has no sides that converge.
    p.drawPolygon(
        QPolygonF({QPointF(0, view.at(0, 2.9).y()), QPointF(kWidth, view.at(0, 2.9).y()),
                   QPointF(kWidth, view.at(0, 1.9).y()), QPointF(0, view.at(0, 1.9).y())}));
    // Leaves out the centre dashes, which would otherwise run on across the junction.
    drawLaneMarks(p, view, false);
    drawRoadside(p, view, QColor(45, 120, 50));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 75));
    p.drawRect(QRectF(230.5, 90, 5, 80));
    p.setPen(QPen(QColor(10, 10, 10), 1));
    p.setBrush(QColor(38, 38, 42));
    p.drawRoundedRect(QRectF(221.5, 36, 23, 58), 5, 5);
    drawLamp(p, {233, 48}, 7, QColor(255, 0, 0), true);
    drawLamp(p, {233, 65}, 7, QColor(255, 190, 0), false);
    drawLamp(p, {233, 82}, 7, QColor(0, 200, 60), false);

    // Shared by drawCarSide and drawDent so that the damage stays on the doors. The car becomes
    // 180 pixels long, from x 26 to about 206, and the 3-degree turn lowers its front by some 9
    // pixels.
    QTransform crossing;
    crossing.translate(26, 224);
    crossing.rotate(3);
    crossing.scale(1.8, 1.8);
    drawCarSide(p, crossing, QColor(235, 200, 30), false);
    drawDent(p, crossing, QColor(235, 200, 30));
    drawBonnet(p, QColor(30, 70, 150), true);
    drawSparks(p, {118, 236}, 14, 38);
    drawGlass(p, {124, 262}, 60);

    // The cracks run from the point where the windscreen took the blow.
    const QPointF hit(70, 128);
    // In ascending order around the circle, since the rings below join neighbouring rays in this
    // sequence; unsorted angles would make them cross over the middle.
    constexpr std::array<double, 9> rays = {-2.9, -2.2, -1.5, -0.9, -0.2, 0.5, 1.2, 1.9, 2.6};
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.4));
    for (double angle : rays) {
        QPolygonF crack;
        crack << hit;
        for (int step = 1; step <= 5; ++step) {
            // Alternating to either side of the ray turns it into a zigzag. Its five steps end 150
            // pixels from the blow, and whatever passes the picture's edge is cut off.
            const double bend = (step % 2 == 0 ? 0.12 : -0.1);
            const double reach = step * 30.0;
            crack << hit + QPointF(reach * std::cos(angle + bend), reach * std::sin(angle + bend));
        }
        p.drawPolyline(crack);
    }
    for (double ring : {14.0, 32.0}) {
        QPolygonF loop;
        for (double angle : rays)
            loop << hit + QPointF(ring * std::cos(angle), ring * std::sin(angle));
        // drawPolyline does not close its shape, so the first corner is repeated.
        loop << loop.front();
        p.drawPolyline(loop);
    }
    drawBurst(p, {158, 86}, 52, 32, QStringLiteral("ТРАХ!"));
    drawCaption(p, QStringLiteral("АВАРІЯ НА ПЕРЕХРЕСТІ"), QColor(200, 20, 20), Qt::white);
}

} // namespace

int main(int argc, char* argv[]) {
    // Lets the tool run in a build without a display, while a platform already chosen in the
    // environment is kept. It has to happen before QGuiApplication is constructed, because that is
    // when the platform is picked.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, since Qt removes the options it recognises from
    // argc and argv. Wrong usage exits with 2, a folder or file failure with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_road_pictures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders as well, and succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "draw_road_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    // The position decides the file name: hazardLeft becomes 1.bmp and junctionCrash 8.bmp.
    // Reordering would change what the program shows for a number, and RoadPicturesTest expects a
    // lit red lamp in 6 and 7.
    const std::array<void (*)(QPainter&), 8> pictures = {
        hazardLeft,   hazardRight,    hazardCentre,     headOnCrash,
        speedLimit50, redLightOnPost, redLightOverhead, junctionCrash};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("%1.bmp").arg(i + 1));
        // Without an alpha channel Qt writes a plain 24-bit BMP.
        if (!drawPicture(pictures[i]).convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
            std::fprintf(stderr, "draw_road_pictures: cannot write %s\n", qPrintable(path));
            // Stops at the first failure; pictures written before it stay in the folder.
            return 1;
        }
    }
    return 0;
}
