/*
 * Implements a caption label. CalcSize converts the margin properties, given in units of the
 * font's "0" width and height, into pixels and a required thickness. Draw recalculates these, then
 * paints one of three things in order of precedence: an own image, an entry from the owner's image
 * list, or the caption text. The text is either horizontal with an alignment or rotated with
 * ira090 when Horizontal is false. The setters and font edits route through DoChange.
 */
#include "chart/parts/PlotLabel.h"

#include "chart/core/ChartError.h"

namespace chart
{

using namespace fw;

const TPropertyTable& TcPlotLabel::PropertyTable() const
{
    using L = TcPlotLabel;
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotLayoutObject::ClassTable());
        // Redeclares the inherited Horizontal property with the default "1", consistent with the
        // constructor calling SetHorizontal(true).
        t.Redeclare("Horizontal", QStringLiteral("1"));
        t.String("Caption", &L::Caption, &L::SetCaption, QString());
        // Margins are in character units, not pixels; CalcSize multiplies them by the "0" height
        // or width. The range allows negative margins.
        t.Float("MarginLeft", &L::MarginLeft, &L::SetMarginLeft, 0).Range(-1000, 1000);
        t.Float("MarginTop", &L::MarginTop, &L::SetMarginTop, 0).Range(-1000, 1000);
        t.Float("MarginRight", &L::MarginRight, &L::SetMarginRight, 0).Range(-1000, 1000);
        t.Float("MarginBottom", &L::MarginBottom, &L::SetMarginBottom, 0).Range(-1000, 1000);
        t.Enum("Alignment", "TcAlignmentHorizontal", &L::Alignment, &L::SetAlignment, iahCenter,
               {"iahCenter", "iahLeft", "iahRight"});
        t.Object("Font", "TFont", &L::Font);
        t.Ordinal("ImageListIndex", "Integer", &L::ImageListIndex, &L::SetImageListIndex, -1);
        t.Ordinal("ImageIndex", "Integer", &L::ImageIndex, &L::SetImageIndex, 0);
        return t;
    }();
    return table;
}

TcPlotLabel::TcPlotLabel(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotLayoutObject(AOwner, handlers)
{
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(14);
    FFont.SetStyle(fsBold);
    FFont.SetColor(clWhite);
    // Edits made through the Font property call DoChange just as the setters do.
    FFont.OnChange = [this](TFont*) { DoChange(); };
    SetHorizontal(true);
}

void TcPlotLabel::SetAlignment(TcAlignmentHorizontal v)
{
    if (v == FAlignment)
        return;
    FAlignment = v;
    DoChange();
}

void TcPlotLabel::SetImage(const QImage* Value)
{
    // Keeps its own QImage, so Value may be destroyed after the call. A null Value clears the
    // image. DoChange fires even when nothing changes, unlike ImageClear.
    if (Value)
        FImage = std::make_unique<QImage>(*Value);
    else
        FImage.reset();
    DoChange();
}

void TcPlotLabel::ImageClear()
{
    if (!FImage)
        return;
    FImage.reset();
    DoChange();
}

bool TcPlotLabel::ImageLoadFromFile(const QString& FileName, QString* Error)
{
    QImage image;
    // On a failed load, false is returned and the current image stays unchanged.
    if (!LoadImageFile(FileName, image, Error))
        return false;
    SetImage(&image);
    return true;
}

void TcPlotLabel::CalcSize(TCanvas& Canvas)
{
    Canvas.Font.Assign(FFont);
    const int W = Canvas.TextWidth(QStringLiteral("0"));
    const int H = Canvas.TextHeight(QStringLiteral("0"));
    // Example: MarginTop 0.5 with a "0" height of 16 gives 8 pixels.
    FMarginTopPixels = int(RoundHalfEven(FMarginTop * H));
    FMarginBottomPixels = int(RoundHalfEven(FMarginBottom * H));
    FMarginLeftPixels = int(RoundHalfEven(FMarginLeft * W));
    FMarginRightPixels = int(RoundHalfEven(FMarginRight * W));
    // The required size is the label's thickness: text height plus top and bottom margins. The
    // vertical layout also uses the top and bottom margins across its width.
    FRequiredWidth = GetTextHeight(Canvas, FCaption) + FMarginTopPixels + FMarginBottomPixels;
}

int TcPlotLabel::GetRequiredSize(TCanvas& Canvas)
{
    CalcSize(Canvas);
    return FRequiredWidth;
}

int TcPlotLabel::PictureLeft(const TRect& R, int w) const
{
    switch (FAlignment) {
    case iahLeft:
        return R.Left + FMarginLeftPixels;
    case iahRight:
        return R.Right - FMarginRightPixels - w;
    default:
        // Centres an image w pixels wide. Example: R from 0 to 200 and w 50 give 100 - 25 = 75.
        return (R.Left + R.Right) / 2 - w / 2;
    }
}

void TcPlotLabel::Draw(TCanvas& Canvas, TColor BackGroundColor)
{
    // CalcSize runs before the visibility test, so the margins and required size stay current even
    // for a hidden label.
    CalcSize(Canvas);
    if (!Visible())
        return;
    const TRect R = DrawRect();
    if (FImage && !FImage->isNull()) {
        // The bottom-left pixel's color is used as the transparent color, and the own image wins
        // over the image list and the caption.
        const TColor key = FromQColor(FImage->pixelColor(0, FImage->height() - 1));
        const int x = PictureLeft(R, FImage->width());
        const int y = R.Top + FMarginTopPixels;
        Canvas.DrawTransparent({x, y, x + FImage->width(), y + FImage->height()}, *FImage, key);
        return;
    }
    if (FOwner) {
        // A list entry is drawn only when the index lies within the list; otherwise drawing falls
        // through to the caption.
        if (TCustomImageList* list = FOwner->ImageList(FImageListIndex);
            list && FImageIndex >= 0 && FImageIndex < list->Count()) {
            list->Draw(Canvas, PictureLeft(R, list->Width()), R.Top + FMarginTopPixels, FImageIndex,
                       Enabled());
            return;
        }
    }
    Canvas.Brush.Style = bsClear;
    Canvas.Font.Assign(FFont);
    if (Horizontal()) {
        TRect r{R.Left + FMarginLeftPixels, R.Top + FMarginTopPixels, R.Right - FMarginRightPixels,
                R.Bottom - FMarginBottomPixels};
        const unsigned align = FAlignment == iahLeft    ? DT_LEFT
                               : FAlignment == iahRight ? DT_RIGHT
                                                        : DT_CENTER;
        // Several lines are centred as a block; one line by the text drawer's own centring.
        const int h = GetTextHeight(Canvas, FCaption);
        if (FCaption.contains(QLatin1Char('\n'))) {
            // Example: rectangle height 100 and text height 40 move the top down by 30.
            r.Top += (r.Height() - h) / 2;
            DrawTextInRect(Canvas, FCaption, r, align | DT_NOPREFIX, true, BackGroundColor);
        } else {
            DrawTextInRect(Canvas, FCaption, r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true,
                           BackGroundColor);
        }
        return;
    }
    // The longest line's width becomes the vertical extent. Left alignment puts the text at the
    // bottom and right alignment at the top. Example: R.Top 0, R.Bottom 300, w 100 and left margin
    // 10 give cy 240, so the text spans 190..290.
    const int w = GetMaxLineWidth(Canvas, FCaption);
    int cy;
    switch (FAlignment) {
    case iahLeft:
        cy = R.Bottom - w / 2 - FMarginLeftPixels;
        break;
    case iahRight:
        cy = R.Top + w / 2 + FMarginRightPixels;
        break;
    default:
        cy = (R.Top + R.Bottom) / 2;
        break;
    }
    TRect drawn;
    DrawRotatedText(Canvas, FCaption,
                    {R.Left + FMarginTopPixels, cy - w / 2, R.Right - FMarginBottomPixels, cy + w / 2},
                    ira090, iahCenter, true, BackGroundColor, drawn);
}

} // namespace chart
