#include "app/main/ProgramSplash.h"

#include "app/ProgramInfo.h"
#include "controls/smooth/SplashScreen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <memory>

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

// The background, made once per run: both splash screens share its bytes (and its pixels).
const fx::TFxGDIPPicture& Background()
{
    static const std::unique_ptr<fx::TFxGDIPPicture> picture = [] {
        auto p = std::make_unique<fx::TFxGDIPPicture>();
        p->AssignBitmap(SplashPicture());
        return p;
    }();
    return *picture;
}

void SetUpCommon(fx::TFxSmoothSplashScreen& s, QPoint name, const QString& version, QPoint versionAt,
                 QPoint copyRight)
{
    using namespace fx;
    s.Fill().Picture().Assign(&Background());
    s.Fill().SetPicturePosition(ppBottomCenter);
    s.Fill().SetOpacity(249);
    s.Fill().SetColor(fw::clNone);
    s.Fill().SetColorTo(fw::clNone);
    s.Fill().SetBorderColor(fw::clNone);
    s.DisplayStyle = dsNormal;
    s.TimeOut = 100;
    s.Width = 700;
    TSplashItem* item = s.Items().Add();
    item->Text = QStringLiteral("Tolvane");
    item->PosX = 210;
    item->PosY = 80;
    item->Font().SetName(QStringLiteral("Tahoma"));
    item->Font().SetHeight(-32);
    item->Font().SetStyle(fw::fsBold);
    item->Font().SetColor(fw::clWhite);
    TBasicProgramInfo& info = s.BasicProgramInfo();
    const QString title = QString::fromUtf8(ProgramTitle.data(), qsizetype(ProgramTitle.size()));
    const auto heading = [](TSplashHeadingText& t, const QString& text, QPoint at, int height, bool bold) {
        t.SetText(text);
        t.Location = ilCustom;
        t.PosX = at.x();
        t.PosY = at.y();
        t.Font().SetName(QStringLiteral("Tahoma"));
        t.Font().SetHeight(height);
        t.Font().SetStyle(bold ? int(fw::fsBold) : 0);
        t.HatchStyle = gdip::HatchStyleDivot;
        t.ColorStart = fw::clWhite;
        t.ColorEnd = fw::clWhite;
    };
    // The maker's name is the item above; the name text is the product's short name, which leaves the
    // version its place at these sizes.
    heading(info.ProgramName(), title.section(u' ', 1, 1) + QStringLiteral(" Editor"), name, -32, true);
    heading(info.ProgramVersion(), version, versionAt, -19, false);
    info.CopyRight = QStringLiteral("Copyright (C) Tolvane. All rights reserved.");
    info.CopyRightLocation = ilCustom;
    info.CopyRightPosX = copyRight.x();
    info.CopyRightPosY = copyRight.y();
    info.CopyRightFont().SetName(QStringLiteral("MS Sans Serif"));
    info.CopyRightFont().SetHeight(-11);
    info.CopyRightFont().SetColor(0x0262C1);
    s.ListItemsSettings().Rect = {180, 210, 680, 460};
    s.ListItems().Add()->HTMLText =
        QStringLiteral("<FONT face=\"Tahoma\" size=\"11\" color=\"clWhite\">Loading Program....</FONT>");
    s.ProgressBar().SetVisible(false);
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
    DrawCurves(p, QRectF(360, 205, 230, 105));
    // A band in the channel colours under the headings.
    const QColor band[] = {QColor(255, 96, 96), QColor(96, 224, 96), QColor(96, 160, 255),
                           QColor(255, 208, 64)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(70 + i * 60, 186, 56, 3), band[i]);
    // The bottom centre lets what is behind show through.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, kPictureWidth, 0);
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(0.3, Qt::black);
    fade.setColorAt(0.5, QColor(0, 0, 0, 150));
    fade.setColorAt(0.7, Qt::black);
    fade.setColorAt(1, Qt::black);
    p.fillRect(QRectF(0, kPictureHeight - 30, kPictureWidth, 30), fade);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(120, 140, 170), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return pic;
}

void SetUpSplash(fx::TFxSmoothSplashScreen& s)
{
    SetUpCommon(s, {70, 140}, QStringLiteral("V 1.04"), {490, 150}, {350, 340});
}

void SetUpOldSplash(fx::TFxSmoothSplashScreen& s)
{
    SetUpCommon(s, {60, 130}, QStringLiteral("V1.0"), {510, 140}, {340, 340});
    s.AutoShow = false;
}

} // namespace app
