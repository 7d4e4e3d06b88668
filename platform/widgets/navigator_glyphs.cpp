/*
 * Draws the navigator's glyphs as vector shapes on a transparent square pixmap and returns them as
 * icons. navigatorGlyph sets up the painter, draw picks the shapes for the button, and triangle
 * supplies the arrows of the four movement buttons. The coordinates are fixed for a 16-pixel
 * square with y growing downward, so changing kSize alone would not scale the shapes.
 */
#include "platform/widgets/navigator_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quivanel::widgets {
namespace {

constexpr int kSize = 16;

// left is the smallest x whichever way the arrow points: triangle(true, 7) has its tip at 7 and
// its base at 12, triangle(false, 4) its base at 4 and its tip at 9.
QPolygonF triangle(bool pointingLeft, qreal left) {
    return pointingLeft ? QPolygonF({{left + 5, 3}, {left + 5, 13}, {left, 8}})
                        : QPolygonF({{left, 3}, {left, 13}, {left + 5, 8}});
}

void draw(QPainter& p, NavigatorButton button) {
    const QColor ink(Qt::black);
    // Filled black shapes without an outline are the starting state; the cases that stroke lines
    // set their own pen.
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    switch (button) {
        case NavigatorButton::First:
            p.drawRect(QRectF(4, 3, 2, 10));
            p.drawPolygon(triangle(true, 7));
            break;
        case NavigatorButton::Prior: p.drawPolygon(triangle(true, 5)); break;
        case NavigatorButton::Next: p.drawPolygon(triangle(false, 6)); break;
        case NavigatorButton::Last:
            p.drawPolygon(triangle(false, 4));
            p.drawRect(QRectF(10, 3, 2, 10));
            break;
        case NavigatorButton::Insert:
            p.drawRect(QRectF(7, 3, 2, 10));
            p.drawRect(QRectF(3, 7, 10, 2));
            break;
        case NavigatorButton::Delete: p.drawRect(QRectF(3, 7, 10, 2)); break;
        case NavigatorButton::Edit: p.drawPolygon(QPolygonF({{3, 11}, {13, 11}, {8, 5}})); break;
        case NavigatorButton::Post:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{3, 8}, {6.5, 12}, {13, 4}}));
            break;
        case NavigatorButton::Cancel:
            p.setPen(QPen(QColor(192, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case NavigatorButton::Refresh: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
            // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock.
            // Starting at the top and running 270 degrees leaves the upper right quarter open, and
            // the arrowhead points into it.
            p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(QPolygonF({{8, 0.5}, {8, 5.5}, {11.5, 3}}));
            break;
        }
    }
}

}  // namespace

QIcon navigatorGlyph(NavigatorButton button) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, button);
    // Painting must end before the pixmap is copied into the icon, since a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace quivanel::widgets
