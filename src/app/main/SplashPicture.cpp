#include "app/main/SplashPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace app
{

namespace
{
constexpr int kPictureWidth = 620, kPictureHeight = 350;

// A crossover pair over a faint grid, as the response graphs draw them: lime falling, yellow rising.
void DrawCurves(QPainter& p, const QRectF& area)
{
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int i = 1; i < 8; ++i) {
        const qreal x = area.left() + area.width() * i / 8;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int i = 1; i < 4; ++i) {
        const qreal y = area.top() + area.height() * i / 4;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    QPainterPath low, high;
    for (int i = 0; i <= 120; ++i) {
        const qreal t = qreal(i) / 120, x = area.left() + area.width() * t;
        const qreal fall = 1 / (1 + std::exp((t - 0.55) * 14)), rise = 1 - fall;
        const QPointF a(x, area.bottom() - area.height() * (0.1 + 0.72 * fall));
        const QPointF b(x, area.bottom() - area.height() * (0.1 + 0.72 * rise));
        if (i == 0) {
            low.moveTo(a);
            high.moveTo(b);
        } else {
            low.lineTo(a);
            high.lineTo(b);
        }
    }
    p.setPen(QPen(QColor(0, 255, 0, 150), 2.2));
    p.drawPath(low);
    p.setPen(QPen(QColor(255, 255, 0, 150), 2.2));
    p.drawPath(high);
}
} // namespace

QImage SplashPicture()
{
    QImage pic(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(0.5, 40.5, kPictureWidth - 1, kPictureHeight - 41);
    QLinearGradient body(0, panel.top(), 0, panel.bottom());
    body.setColorAt(0, QColor(52, 58, 68));
    body.setColorAt(0.45, QColor(32, 34, 38));
    body.setColorAt(1, QColor(18, 19, 22));
    QPainterPath shape;
    shape.addRoundedRect(panel, 16, 16);
    p.fillPath(shape, body);
    // Right of the name and below the list line, clear of every text of both splash screens.
    DrawCurves(p, QRectF(400, 256, 190, 64));
    // A band in the channel colours under the headings.
    const QColor band[] = {QColor(255, 96, 96), QColor(96, 224, 96), QColor(96, 160, 255),
                           QColor(255, 208, 64)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(70 + i * 60, 186, 56, 3), band[i]);
    // The bottom centre lets what is behind show through, fading in from the body without an edge.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.save();
    p.translate(kPictureWidth / 2.0, kPictureHeight);
    p.scale(1, 0.25);
    QRadialGradient fade(0, 0, 220);
    fade.setColorAt(0, QColor(0, 0, 0, 110));
    fade.setColorAt(0.6, QColor(0, 0, 0, 200));
    fade.setColorAt(1, Qt::black);
    p.fillRect(QRectF(-kPictureWidth / 2.0, -4.0 * kPictureHeight, kPictureWidth, 4.0 * kPictureHeight),
               fade);
    p.restore();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(120, 140, 170), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return pic;
}

} // namespace app
