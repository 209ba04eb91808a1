/*
 * Lays out and paints a chart legend with one item for each channel that is visible in the legend.
 * Each item is a row of up to ten columns: line sample, marker, name, X/Y axis titles, the last
 * X/Y values and the running Y max/min/mean. Layout rebuilds the item list from the channel
 * manager and measures every column in the "0" size of the fonts. It then picks how many item
 * columns and rows fit, gives each item a cell and works out the size the legend needs.
 * GetRequiredSize and Draw both run Layout. Draw paints the item range Layout chose and stores
 * each channel's name rect, which GetMouseOverObject later hit-tests. The scroll buttons move
 * FItemViewStartIndex, and the next Layout clamps it.
 */
#include "chart/parts/PlotLegend.h"
#include "chart/parts/KindManagers.h"

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/objects/MasterManager.h"

#include <algorithm>
#include <cmath>

namespace chart
{

// Sets up a scroll button pair that edits startIndex by reference, so startIndex must outlive both
// buttons. Down moves the start up to count()-1, up moves it down to 0. Both buttons start hidden,
// and each invalidate from a button is routed to the given callback.
void WireScrollButtons(TcPlotLegendButton& up, TcPlotLegendButton& down, int& startIndex,
                       std::function<int()> count, std::function<void()> invalidate)
{
    // Up is cleared only on the down button, so Draw picks its downward triangle.
    down.Up = false;
    for (TcPlotLegendButton* b : {&up, &down}) {
        b->SetTimerEnabled(true);
        b->SetVisible(false);
        b->OnInvalidate = [invalidate](TcPlotButton*) { invalidate(); };
    }
    up.OnClick = [&startIndex](TcPlotButton*) {
        if (startIndex > 0)
            --startIndex;
    };
    // count is called on each click, so the limit follows the current item count rather than the
    // count at wiring time.
    down.OnClick = [&startIndex, count = std::move(count)](TcPlotButton*) {
        if (startIndex < count() - 1)
            ++startIndex;
    };
}

using namespace fw;

namespace
{

// Rounds a/b upward, e.g. CeilDiv(7, 3) = 9/3 = 3; a zero or negative divisor gives a back
// unchanged.
int CeilDiv(int a, int b)
{
    return b <= 0 ? a : (a + b - 1) / b;
}

// A title made only of blanks counts as empty and falls back to the name; a non-blank title is
// returned untrimmed.
QString ChannelTitle(TcPlotChannelCustom* c)
{
    return c->TitleText().trimmed().isEmpty() ? c->Name() : c->TitleText();
}

// The column order inside an item.
enum { kLine, kMarker, kName, kXName, kYName, kXValue, kYValue, kYMax, kYMin, kYMean };

} // namespace

// Fills the face, then draws a triangle about 8 px wide and 4 px tall centred in the rect,
// pointing up or down by Up; a disabled button draws it grey.
void TcPlotLegendButton::Draw(TCanvas& Canvas, TColor)
{
    if (!Visible())
        return;
    const TRect r = DrawRect();
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clBtnFace;
    Canvas.FillRect(r);
    DrawButtonFrame(Canvas, r, FMouseDown ? 0 : 1);
    const TColor c = Enabled() ? clBlack : 0x808080;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = c;
    Canvas.Brush.Color = c;
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    if (Up)
        Canvas.Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
    else
        Canvas.Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
}

// The constructor sets distinct default colours for the three fonts, and any later change to one
// of them triggers DoChange. The scroll buttons count against the current FItemList, and the
// legend starts vertical.
TcPlotLegend::TcPlotLegend(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotLayoutObject(AOwner, handlers), FUpButton(std::make_unique<TcPlotLegendButton>(AOwner)),
      FDownButton(std::make_unique<TcPlotLegendButton>(AOwner))
{
    FFont.SetColor(clWhite);
    FSelectedItemFont.SetColor(clBlack);
    FColumnTitlesFont.SetColor(0xFFFF00);
    FColumnTitlesFont.SetStyle(fsBold);
    for (TFont* f : {&FFont, &FSelectedItemFont, &FColumnTitlesFont})
        f->OnChange = [this](TFont*) { DoChange(); };
    WireScrollButtons(
        *FUpButton, *FDownButton, FItemViewStartIndex, [this] { return int(FItemList.size()); },
        [this] { DoInvalidateNow(); });
    SetHorizontal(false);
}

TcPlotLegend::~TcPlotLegend() = default;

// Texts are chosen in a fixed order. Name and axis-title columns never look at the data. In cursor
// mode the X/Y value columns show the data cursor text even for a channel with no points. Only
// after those does an empty channel show "Empty". Only the X value reads the X axis; every other
// column is formatted by the Y axis.
QString TcPlotLegend::ItemText(TcPlotChannelCustom* c, Column C) const
{
    if (C == ColName)
        return ChannelTitle(c);
    if (C == ColXAxisTitle || C == ColYAxisTitle) {
        TcPlotAxis* a = C == ColXAxisTitle ? c->GetXAxis() : c->GetYAxis();
        if (!a)
            return TranslateText(QStringLiteral("None"));
        return a->Title().trimmed().isEmpty() ? a->Name() : a->Title();
    }
    // FCursorAllChannels overrides the X/Y value columns, so the X/Y point branches below are
    // reached only when it is off.
    if (FCursorAllChannels && (C == ColXValue || C == ColYValue))
        return C == ColXValue ? c->DataCursorXText() : c->DataCursorYText();
    if (c->Count() == 0)
        return TranslateText(QStringLiteral("Empty"));
    TcPlotAxis* a = C == ColXValue ? c->GetXAxis() : c->GetYAxis();
    if (!a)
        return TranslateText(QStringLiteral("N/A"));
    switch (C) {
    case ColXValue:
        return a->GetLegendText(c->GetPointX(c->Count() - 1));
    case ColYValue:
        return a->GetLegendText(c->GetPointY(c->Count() - 1));
    case ColYMax:
        return a->GetLegendText(c->RunningYMax());
    case ColYMin:
        return a->GetLegendText(c->RunningYMin());
    // Reached for ColYMean and for any other column that gets this far.
    default:
        return a->GetLegendText(c->RunningYMean());
    }
}

const TPropertyTable& TcPlotLegend::PropertyTable() const
{
    using L = TcPlotLegend;
    // Built once on first use and shared by all legends; each entry gives a property's name,
    // getter, setter and default, plus an allowed range where one is set.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotLayoutObject::ClassTable());
        t.Float("MarginLeft", &L::MarginLeft, &L::SetMarginLeft, 1).Range(-1000, 1000);
        t.Float("MarginRight", &L::MarginRight, &L::SetMarginRight, 1).Range(-1000, 1000);
        t.Float("MarginTop", &L::MarginTop, &L::SetMarginTop, 1).Range(-1000, 1000);
        t.Float("MarginBottom", &L::MarginBottom, &L::SetMarginBottom, 1).Range(-1000, 1000);
        t.Ordinal("BackGroundColor", "TColor", &L::BackGroundColor, &L::SetBackGroundColor, 0x808080);
        t.Boolean("BackGroundTransparent", &L::BackGroundTransparent, &L::SetBackGroundTransparent, true);
        t.Ordinal("SelectedItemBackGroundColor", "TColor", &L::SelectedItemBackGroundColor,
                  &L::SetSelectedItemBackGroundColor, 0x00FFFF);
        t.Object("SelectedItemFont", "TFont", &L::SelectedItemFont);
        t.Boolean("ShowColumnLine", &L::ShowColumnLine, &L::SetShowColumnLine, true);
        t.Boolean("ShowColumnMarker", &L::ShowColumnMarker, &L::SetShowColumnMarker, false);
        t.Boolean("ShowColumnXAxisTitle", &L::ShowColumnXAxisTitle, &L::SetShowColumnXAxisTitle, false);
        t.Boolean("ShowColumnYAxisTitle", &L::ShowColumnYAxisTitle, &L::SetShowColumnYAxisTitle, false);
        t.Boolean("ShowColumnXValue", &L::ShowColumnXValue, &L::SetShowColumnXValue, false);
        t.Boolean("ShowColumnYValue", &L::ShowColumnYValue, &L::SetShowColumnYValue, false);
        t.Boolean("ShowColumnYMax", &L::ShowColumnYMax, &L::SetShowColumnYMax, false);
        t.Boolean("ShowColumnYMin", &L::ShowColumnYMin, &L::SetShowColumnYMin, false);
        t.Boolean("ShowColumnYMean", &L::ShowColumnYMean, &L::SetShowColumnYMean, false);
        t.String("CaptionColumnTitle", &L::CaptionColumnTitle, &L::SetCaptionColumnTitle,
                 QStringLiteral("Title"));
        t.String("CaptionColumnXAxisTitle", &L::CaptionColumnXAxisTitle, &L::SetCaptionColumnXAxisTitle,
                 QStringLiteral("X-Axis"));
        t.String("CaptionColumnYAxisTitle", &L::CaptionColumnYAxisTitle, &L::SetCaptionColumnYAxisTitle,
                 QStringLiteral("Y-Axis"));
        t.String("CaptionColumnXValue", &L::CaptionColumnXValue, &L::SetCaptionColumnXValue,
                 QStringLiteral("X"));
        t.String("CaptionColumnYValue", &L::CaptionColumnYValue, &L::SetCaptionColumnYValue,
                 QStringLiteral("Y"));
        t.String("CaptionColumnYMax", &L::CaptionColumnYMax, &L::SetCaptionColumnYMax,
                 QStringLiteral("Y-Max"));
        t.String("CaptionColumnYMin", &L::CaptionColumnYMin, &L::SetCaptionColumnYMin,
                 QStringLiteral("Y-Min"));
        t.String("CaptionColumnYMean", &L::CaptionColumnYMean, &L::SetCaptionColumnYMean,
                 QStringLiteral("Y-Mean"));
        t.Object("Font", "TFont", &L::Font);
        t.Float("ColumnSpacing", &L::ColumnSpacing, &L::SetColumnSpacing, 0.5).Range(-1000, 1000);
        t.Float("RowSpacing", &L::RowSpacing, &L::SetRowSpacing, 0.25).Range(-1000, 1000);
        t.Float("WrapRowSpacingMin", &L::WrapRowSpacingMin, &L::SetWrapRowSpacingMin, 0.25)
            .Range(-1000, 1000);
        t.Ordinal("WrapColDesiredCount", "Integer", &L::WrapColDesiredCount, &L::SetWrapColDesiredCount, 1, 1)
            .Range(1, 1000);
        t.Boolean("WrapColAutoCountEnabled", &L::WrapColAutoCountEnabled, &L::SetWrapColAutoCountEnabled,
                  false);
        t.Ordinal("WrapColAutoCountMax", "Integer", &L::WrapColAutoCountMax, &L::SetWrapColAutoCountMax, 100)
            .Range(0, 1000);
        t.Float("WrapColSpacingMin", &L::WrapColSpacingMin, &L::SetWrapColSpacingMin, 2).Range(-1000, 1000);
        t.Boolean("WrapColSpacingAuto", &L::WrapColSpacingAuto, &L::SetWrapColSpacingAuto, true);
        t.Ordinal("WrapRowDesiredCount", "Integer", &L::WrapRowDesiredCount, &L::SetWrapRowDesiredCount, 5, 1)
            .Range(1, 1000);
        t.Boolean("WrapRowAutoCountEnabled", &L::WrapRowAutoCountEnabled, &L::SetWrapRowAutoCountEnabled,
                  true);
        t.Ordinal("WrapRowAutoCountMax", "Integer", &L::WrapRowAutoCountMax, &L::SetWrapRowAutoCountMax, 100)
            .Range(0, 1000);
        t.Boolean("WrapRowSpacingAuto", &L::WrapRowSpacingAuto, &L::SetWrapRowSpacingAuto, false);
        t.Boolean("ColumnTitlesVisible", &L::ColumnTitlesVisible, &L::SetColumnTitlesVisible, false);
        t.Object("ColumnTitlesFont", "TFont", &L::ColumnTitlesFont);
        t.Float("ChannelNameMaxWidth", &L::ChannelNameMaxWidth, &L::SetChannelNameMaxWidth, 0)
            .Range(-1000, 1000);
        t.Enum("ChannelNameColorStyle", "TcPlotLegendChannelNameColorStyle", &L::ChannelNameColorStyle,
               &L::SetChannelNameColorStyle, iplcncsFont,
               {"iplcncsFont", "iplcncsChannelColor", "iplcncsXAxisFontColor", "iplcncsYAxisFontColor"});
        t.Ordinal("LineColumnWidth", "Integer", &L::LineColumnWidth, &L::SetLineColumnWidth, 13)
            .Range(-1000, 1000);
        t.Ordinal("LineColumnHeight", "Integer", &L::LineColumnHeight, &L::SetLineColumnHeight, 3)
            .Range(-1000, 1000);
        return t;
    }();
    return table;
}

std::array<bool, 10> TcPlotLegend::ShownColumns() const
{
    return {FShowColumnLine,       FShowColumnMarker,     true,
            FShowColumnXAxisTitle, FShowColumnYAxisTitle, FShowColumnXValue2,
            FShowColumnYValue2,    FShowColumnYMax,       FShowColumnYMin,
            FShowColumnYMean};
}

// Line and marker columns have no caption; the other eight follow the same k-column order as
// ShownColumns.
std::array<QString, 10> TcPlotLegend::ColumnCaptions() const
{
    return {QString(),
            QString(),
            FCaptionColumnTitle,
            FCaptionColumnXAxisTitle,
            FCaptionColumnYAxisTitle,
            FCaptionColumnXValue,
            FCaptionColumnYValue,
            FCaptionColumnYMax,
            FCaptionColumnYMin,
            FCaptionColumnYMean};
}

// With no maximum width, the name column is as wide as the widest title and each item is one "0"
// height tall. Otherwise the width is fixed at FChannelNameMaxWidth zero-widths, e.g. 20 * 7 px =
// 140 px, and each title wraps into that width. Both fonts are measured because a selected item is
// drawn in FSelectedItemFont, so the column fits either look.
void TcPlotLegend::MeasureNameColumn(TCanvas& Canvas, int w, int h)
{
    if (FChannelNameMaxWidth == 0) {
        for (auto& item : FItemList) {
            const QString name = ChannelTitle(item.Channel);
            Canvas.Font.Assign(FFont);
            int width = GetMaxLineWidth(Canvas, name);
            Canvas.Font.Assign(FSelectedItemFont);
            width = std::max(width, GetMaxLineWidth(Canvas, name));
            FMaxWidth[kName] = std::max(FMaxWidth[kName], width);
            item.MaxHeight = h;
        }
    } else {
        FMaxWidth[kName] = RoundInt(w * FChannelNameMaxWidth);
        for (auto& item : FItemList) {
            const QString name = ChannelTitle(item.Channel);
            Canvas.Font.Assign(FFont);
            int height = WrappedTextHeight(Canvas, name, FMaxWidth[kName]);
            Canvas.Font.Assign(FSelectedItemFont);
            height = std::max(height, WrappedTextHeight(Canvas, name, FMaxWidth[kName]));
            item.MaxHeight = height;
        }
    }
    // FMaxItemHeight was reset by Layout, so it ends as the tallest name of this pass.
    for (const auto& item : FItemList)
        FMaxItemHeight = std::max(FMaxItemHeight, item.MaxHeight);
}

// Grows FMaxWidth for the axis-title, value and statistics columns using the normal font. The name
// column is sized in MeasureNameColumn, not here.
void TcPlotLegend::MeasureItemColumns(TCanvas& Canvas, int w, const std::array<bool, 10>& shown)
{
    Canvas.Font.Assign(FFont);
    for (const auto& item : FItemList) {
        TcPlotChannelCustom* c = item.Channel;
        if (FShowColumnXAxisTitle)
            FMaxWidth[kXName] = std::max(FMaxWidth[kXName], Canvas.TextWidth(ItemText(c, ColXAxisTitle)));
        if (FShowColumnYAxisTitle)
            FMaxWidth[kYName] = std::max(FMaxWidth[kYName], Canvas.TextWidth(ItemText(c, ColYAxisTitle)));
        TcPlotAxis* xa = c->GetXAxis();
        TcPlotAxis* ya = c->GetYAxis();
        const int zero = Canvas.TextWidth(QStringLiteral("0"));
        // A value column is at least the axis's minimum length in "0" widths, e.g. a min length of
        // 6 at 7 px gives 42 px. The cursor or legend format settings are used depending on cursor
        // mode.
        auto minWidth = [&](TcPlotAxis* a) {
            if (!a)
                return 0;
            if (FCursorAllChannels)
                return RoundInt(zero *
                                (a->CursorUseDefaultFormat() ? a->LabelsMinLength() : a->CursorMinLength()));
            return RoundInt(zero *
                            (a->LegendUseDefaultFormat() ? a->LabelsMinLength() : a->LegendMinLength()));
        };
        if (FShowColumnXValue2)
            FMaxWidth[kXValue] = std::max(FMaxWidth[kXValue], minWidth(xa));
        if (FShowColumnYValue2)
            FMaxWidth[kYValue] = std::max(FMaxWidth[kYValue], minWidth(ya));
        // In cursor mode the width is estimated as the character count times the "0" width, e.g.
        // "12.5" at 7 px gives 28 px; otherwise the current text is measured.
        if (FCursorAllChannels) {
            FMaxWidth[kXValue] =
                std::max(FMaxWidth[kXValue], RoundInt(c->DataCursorXText().size() * double(w)));
            FMaxWidth[kYValue] =
                std::max(FMaxWidth[kYValue], RoundInt(c->DataCursorYText().size() * double(w)));
        } else {
            if (FShowColumnXValue2)
                FMaxWidth[kXValue] = std::max(FMaxWidth[kXValue], Canvas.TextWidth(ItemText(c, ColXValue)));
            if (FShowColumnYValue2)
                FMaxWidth[kYValue] = std::max(FMaxWidth[kYValue], Canvas.TextWidth(ItemText(c, ColYValue)));
        }
        const Column stats[3] = {ColYMax, ColYMin, ColYMean};
        // kYMax + s lines up with stats[s], so the three statistics columns stay in the enum's
        // order.
        for (int s = 0; s < 3; ++s)
            if (shown[kYMax + s])
                FMaxWidth[kYMax + s] =
                    std::max(FMaxWidth[kYMax + s], Canvas.TextWidth(ItemText(c, stats[s])));
    }
}

// Column titles, when shown, are one "0" tall with a margin of a quarter of that, e.g. 16 px gives
// 4 px, and their captions can widen columns. Line and marker columns are FLineColumnWidth + 3
// wide.
void TcPlotLegend::MeasureColumns(TCanvas& Canvas, int w, const std::array<bool, 10>& shown)
{
    if (FColumnTitlesVisible) {
        Canvas.Font.Assign(FColumnTitlesFont);
        FColumnTitlesHeightPixels = Canvas.TextHeight(QStringLiteral("0"));
        FColumnTitlesMarginPixels = FColumnTitlesHeightPixels / 4;
        const std::array<QString, 10> captions = ColumnCaptions();
        for (int c = kName; c <= kYMean; ++c)
            if (shown[c])
                FMaxWidth[c] = std::max(FMaxWidth[c], Canvas.TextWidth(TranslateText(captions[c])));
    }
    if (FShowColumnLine)
        FMaxWidth[kLine] = std::max(FMaxWidth[kLine], FLineColumnWidth + 3);
    if (FShowColumnMarker)
        FMaxWidth[kMarker] = std::max(FMaxWidth[kMarker], FLineColumnWidth + 3);
    MeasureItemColumns(Canvas, w, shown);
    // Column starts are running offsets inside an item; a hidden column takes the next column's
    // start and adds no width.
    int x = 0;
    for (int c = kLine; c <= kYMean; ++c) {
        FColumnStart[c] = x;
        if (shown[c])
            x += FMaxWidth[c] + FColumnSpacingPixels;
    }
    // The trailing spacing is dropped. For example, a 16 px line column and a 60 px name column
    // with 4 px spacing give starts 0 and 20, x = 84 and an item width of 80.
    FItemWidth = x - FColumnSpacingPixels;
}

// Decides how many item columns and rows to use. colsFit and rowsFit add one spacing back because
// the last column or row has no spacing after it. A horizontal legend first takes 25 px off the
// width for the scroll buttons.
void TcPlotLegend::CountWrap(int N, int W, int H, int colPitch, int rowPitch, int& cols, int& rows)
{
    const int colsFit =
        colPitch > 0 ? std::max(1, (W - (Horizontal() ? 25 : 0) + FWrapSpacingPixels) / colPitch) : 1;
    const int rowsFit = rowPitch > 0 ? std::max(1, (H + FRowSpacingPixels) / rowPitch) : 1;
    cols = std::max(1, FWrapColAutoCountEnabled ? FWrapColAutoCountMax : FWrapColDesiredCount);
    const int rowLimit = std::max(1, FWrapRowAutoCountEnabled ? FWrapRowAutoCountMax : FWrapRowDesiredCount);
    // Horizontal example: N=7, W=300, colPitch=90, spacing 10. colsFit = 285/90 = 3, so there are
    // 3 columns, rows = ceil(7/3) = 3, and with auto columns cols = min(3, ceil(7/3)) = 3.
    if (Horizontal()) {
        cols = std::min(cols, colsFit);
        rows = FWrapRowAutoCountEnabled ? CeilDiv(N, cols) : rowLimit;
        rows = std::min(rows, rowLimit);
        // When the items do not all fit, the row count is raised to at least 3.
        if (rows < 3 && rows * cols < N)
            rows = 3;
        if (rows == 0)
            cols = 0;
        else if (FWrapColAutoCountEnabled)
            cols = std::min(cols, CeilDiv(N, rows));
    } else {
        if (FWrapColAutoCountEnabled)
            cols = CeilDiv(N, rowsFit);
        cols = std::min(cols, std::max(1, FWrapColAutoCountMax));
        rows = std::min({rowsFit, N, rowLimit});
        if (rows < 3 && rows * cols < N)
            rows = 3;
    }
    FActualWrapColCount = cols;
    // FActualWrapRowCount keeps the row limit, not the row count chosen; the chosen count goes to
    // FRows.
    FActualWrapRowCount = rowLimit;
    FRows = rows;
}

// Fills rows down each column, then moves right, starting at the scroll start. Column x positions
// are added to FColumnList as they are first used. For example, with rows=3, cols=2, start 0 and
// N=8, items 0-2 go in column 1 and 3-5 in column 2. Placing item 5 would open column 3, so the
// stop index becomes 5.
void TcPlotLegend::AssignItemCells(int N, int rows, int cols, int rowPitch, int colPitch)
{
    FItemViewStopIndex = N - 1;
    FColumnList.push_back(FInnerRect.Left);
    int row = 1, col = 1, y = FItemsRect.Top;
    for (int i = FItemViewStartIndex; i < N; ++i) {
        auto& item = FItemList[std::size_t(i)];
        item.ARow = row;
        item.ACol = col;
        item.ALeft = FColumnList[std::size_t(col - 1)];
        item.ATop = y;
        y += rowPitch;
        ++row;
        // The last item never opens a new column, so the stop index stays N-1 when everything
        // fits.
        if (row > rows && i != N - 1) {
            row = 1;
            y = FItemsRect.Top;
            ++col;
            if (col > cols) {
                FItemViewStopIndex = i;
                break;
            }
            if (int(FColumnList.size()) < col)
                FColumnList.push_back(FInnerRect.Left + (col - 1) * colPitch);
        }
    }
}

// Hiding the buttons resets the scroll to the first item. Showing them puts 17 px squares at the
// top-right and bottom-right of the items area and widens FRequiredWidth by 25 px. Call it after
// FRequiredWidth has been computed.
void TcPlotLegend::ShowScrollButtons(bool show)
{
    FUpButton->SetVisible(show);
    FDownButton->SetVisible(show);
    if (!show) {
        FItemViewStartIndex = 0;
        return;
    }
    FUpButton->SetDrawRect({FItemsRect.Right - 17, FItemsRect.Top, FItemsRect.Right, FItemsRect.Top + 17});
    FDownButton->SetDrawRect(
        {FItemsRect.Right - 17, FItemsRect.Bottom - 17, FItemsRect.Right, FItemsRect.Bottom});
    FRequiredWidth += 25;
}

// Spreads unused space evenly once the cells are placed. For a horizontal legend, W=300, 3 columns
// and an item width of 80 give a gap of (300-25-240)/2 = 17 px after truncation. A vertical legend
// spreads its rows instead, counting them from the first column. This runs after the required size
// was taken, so that size still uses the minimum spacings.
void TcPlotLegend::SpreadAutoSpacing(int W, int H, int cols)
{
    if (FWrapColSpacingAuto && Horizontal() && cols > 1) {
        const int s = int(std::trunc(double(W - 25 - cols * FItemWidth) / (cols - 1)));
        for (auto& item : FItemList)
            item.ALeft = FInnerRect.Left + (item.ACol - 1) * (FItemWidth + s);
        for (std::size_t j = 0; j < FColumnList.size(); ++j)
            FColumnList[j] = FInnerRect.Left + int(j) * (FItemWidth + s);
    }
    if (FWrapRowSpacingAuto && !Horizontal()) {
        int r = 0;
        for (int i = FItemViewStartIndex; i <= FItemViewStopIndex; ++i)
            if (FItemList[std::size_t(i)].ACol == 1)
                ++r;
        if (r > 1) {
            // A negative result, when the rows overflow H, is kept and packs the rows closer.
            FRowSpacingPixels = int(std::trunc(double(H - FMaxItemHeight * r) / (r - 1)));
            for (auto& item : FItemList) {
                item.ATop = FInnerRect.Top + (item.ARow - 1) * (FMaxItemHeight + FRowSpacingPixels);
                if (FColumnTitlesVisible)
                    item.ATop += FColumnTitlesHeightPixels + FColumnTitlesMarginPixels;
            }
        }
    }
}

// Measures "0" in the base font. Top and bottom margins, row spacing and wrap-column spacing count
// in its height. Left and right margins and column spacing count in its width. Every measured
// value is reset here, so each call starts from scratch.
void TcPlotLegend::Layout(TCanvas& Canvas)
{
    Canvas.Font.Assign(FFont);
    const int w = Canvas.TextWidth(QStringLiteral("0"));
    const int h = Canvas.TextHeight(QStringLiteral("0"));
    FColumnList.clear();
    const int mTop = RoundInt(h * FMarginTop), mBottom = RoundInt(h * FMarginBottom);
    const int mLeft = RoundInt(w * FMarginLeft), mRight = RoundInt(w * FMarginRight);
    const TRect d = DrawRect();
    FInnerRect = {d.Left + mLeft, d.Top + mTop, d.Right - mRight, d.Bottom - mBottom};
    FColumnSpacingPixels = RoundInt(w * FColumnSpacing);
    FRowSpacingPixels = RoundInt(h * FWrapRowSpacingMin);
    FWrapSpacingPixels = RoundInt(h * FWrapColSpacingMin);
    FItemHeight = h;
    FMaxItemHeight = 0;
    FColumnTitlesHeightPixels = FColumnTitlesMarginPixels = 0;
    std::fill(std::begin(FMaxWidth), std::end(FMaxWidth), 0);
    FShowColumnXValue2 = FShowColumnXValue || FCursorAllChannels;
    FShowColumnYValue2 = FShowColumnYValue || FCursorAllChannels;

    // The list is rebuilt on each layout from the channels that are visible in the legend, in
    // channel manager order.
    FItemList.clear();
    auto* channels = FOwner ? FOwner->Master().ChannelManager() : nullptr;
    for (int i = 0; channels && i < channels->Count(); ++i)
        if (TcPlotChannelCustom* c = channels->GetItem(i); c->VisibleInLegend())
            FItemList.push_back({c});
    const int N = int(FItemList.size());
    // With no items, the cell assignment, scroll buttons and required-size calculation below are
    // all skipped.
    if (N == 0)
        return;
    // The start index is clamped because channels may have been removed since the last scroll.
    FItemViewStartIndex = std::clamp(FItemViewStartIndex, 0, N - 1);

    MeasureNameColumn(Canvas, w, h);
    MeasureColumns(Canvas, w, ShownColumns());

    FColumnTitlesRect = {FInnerRect.Left, FInnerRect.Top, FInnerRect.Right,
                         FInnerRect.Top + FColumnTitlesHeightPixels};
    FItemsRect = {FInnerRect.Left, FColumnTitlesRect.Bottom + FColumnTitlesMarginPixels, FInnerRect.Right,
                  FInnerRect.Bottom};
    const int W = FItemsRect.Width(), H = FItemsRect.Height();
    // Zero spacings with empty texts leave nothing to divide by: one column or row then fits.
    const int colPitch = FItemWidth + FWrapSpacingPixels, rowPitch = FMaxItemHeight + FRowSpacingPixels;
    int cols = 0, rows = 0;
    CountWrap(N, W, H, colPitch, rowPitch, cols, rows);
    AssignItemCells(N, rows, cols, rowPitch, colPitch);
    // Example: 2 columns of 80 px with a 10 px wrap spacing and 7 px margins each side give 160 +
    // 10 + 14 = 184 px.
    FRequiredWidth = cols * FItemWidth + (cols - 1) * FWrapSpacingPixels + mLeft + mRight;
    // One row spacing is taken off because the last row has none after it.
    FRequiredHeight = mTop + FColumnTitlesHeightPixels + FColumnTitlesMarginPixels + rows * rowPitch -
                      FRowSpacingPixels + mBottom;
    // Scrolling is offered only when the wrapped grid holds fewer cells than there are items and
    // the legend is enabled.
    ShowScrollButtons(rows * cols < N && Enabled());
    SpreadAutoSpacing(W, H, cols);
    FUpButton->SetEnabled(FItemViewStartIndex != 0);
    FDownButton->SetEnabled(FItemViewStopIndex != N - 1);
}

// Runs a full Layout. A horizontal legend reports its height and a vertical one its width, the
// size across its band.
int TcPlotLegend::GetRequiredSize(TCanvas& Canvas)
{
    Layout(Canvas);
    return Horizontal() ? FRequiredHeight : FRequiredWidth;
}

// Draws FLineColumnHeight + 1 pixel rows starting half the height above Y, e.g. a height of 3
// gives rows Y-1 through Y+2. At the default width of 13, each style is drawn from a table of
// start/end offset pairs ended by -1, e.g. style 1 draws 0-5 and 8-13. Other widths use the pen
// style instead. Styles are clamped to 0..4.
void TcPlotLegend::DrawLineSample(TCanvas& Canvas, int X, int Y, TColor Color, int Style)
{
    Canvas.Pen.Color = Color;
    Canvas.Pen.Width = 1;
    static const int dashes[5][7] = {
        {0, 13, -1}, {0, 5, 8, 13, -1}, {0, 2, 4, 6, 8, 10, -1}, {0, 5, 7, 9, -1}, {0, 5, 7, 9, 11, 13, -1}};
    const int top = Y - FLineColumnHeight / 2;
    for (int row = 0; row <= FLineColumnHeight; ++row) {
        const int y = top + row;
        if (FLineColumnWidth == 13) {
            Canvas.Pen.Style = psSolid;
            const int* seg = dashes[std::clamp(Style, 0, 4)];
            for (int k = 0; seg[k] >= 0; k += 2) {
                Canvas.MoveTo(X + seg[k], y);
                Canvas.LineTo(X + seg[k + 1], y);
            }
        } else {
            Canvas.Pen.Style = TPenStyle(std::clamp(Style, 0, 4));
            Canvas.MoveTo(X, y);
            Canvas.LineTo(X + FLineColumnWidth, y);
        }
    }
}

// Draws each shown caption, from the name column on, once for every item column in FColumnList.
// The name, axis-title and value groups each get their own layout code.
void TcPlotLegend::DrawColumnTitles(TCanvas& Canvas, TColor BackGroundColor,
                                    const std::array<bool, 10>& shown)
{
    Canvas.Font.Assign(FColumnTitlesFont);
    Canvas.Brush.Style = bsClear;
    const std::array<QString, 10> captions = ColumnCaptions();
    for (int x : FColumnList)
        for (int c = kName; c <= kYMean; ++c) {
            if (!shown[c])
                continue;
            const unsigned flags = TextLayoutToDrawTextFlags(c == kName                     ? 657
                                                             : (c == kXName || c == kYName) ? 658
                                                                                            : 660);
            TRect r{x + FColumnStart[c], FColumnTitlesRect.Top, x + FColumnStart[c] + FMaxWidth[c],
                    FColumnTitlesRect.Top + FColumnTitlesHeightPixels};
            DrawTextInRect(Canvas, TranslateText(captions[c]), r, flags, true, BackGroundColor);
        }
}

// The name rect is one pixel wider than the name column and as tall as the item's wrapped name. It
// is stored on the channel so GetMouseOverObject can find it. Line and marker samples are centred
// on the first text line, h/2 below the item top.
void TcPlotLegend::DrawItem(TCanvas& Canvas, TColor BackGroundColor, const TcPlotLegendItem& item,
                            const std::array<bool, 10>& shown)
{
    const int h = FItemHeight;
    TcPlotChannelCustom* c = item.Channel;
    const int L = item.ALeft, T = item.ATop;
    const TRect nameRect{L + FColumnStart[kName], T, L + FColumnStart[kName] + FMaxWidth[kName] + 1,
                         T + item.MaxHeight};
    c->SetLegendRect(nameRect);
    if (FShowColumnLine)
        DrawLineSample(Canvas, L + FColumnStart[kLine], T + h / 2, c->Color(), c->TraceLineStyle());
    if (FShowColumnMarker)
        c->DrawMarker(Canvas, -1, BackGroundColor,
                      {L + FColumnStart[kMarker] + FMaxWidth[kMarker] / 2, T + h / 2});
    // Only the name cell gets the selection fill and font; the other columns go back to the normal
    // font below.
    if (c->UserSelected()) {
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Color = FSelectedItemBackGroundColor;
        Canvas.FillRect(nameRect);
        Canvas.Font.Assign(FSelectedItemFont);
    } else {
        Canvas.Brush.Style = bsClear;
        Canvas.Font.Assign(FFont);
    }
    if (FChannelNameColorStyle == iplcncsChannelColor) {
        Canvas.Font.SetColor(c->Color());
    } else if (FChannelNameColorStyle == iplcncsXAxisFontColor ||
               FChannelNameColorStyle == iplcncsYAxisFontColor) {
        // With no such axis, the font's own colour is kept.
        if (TcPlotAxis* a = FChannelNameColorStyle == iplcncsXAxisFontColor ? c->GetXAxis() : c->GetYAxis())
            Canvas.Font.SetColor(a->LabelsFont().Color());
    }
    TRect r = nameRect;
    DrawTextInRect(Canvas, ChannelTitle(c), r, TextLayoutToDrawTextFlags(16457), true, BackGroundColor);
    Canvas.Brush.Style = bsClear;
    Canvas.Font.Assign(FFont);
    // cols[k] belongs in column kXName + k, so this list must follow the k-column order.
    const Column cols[7] = {ColXAxisTitle, ColYAxisTitle, ColXValue, ColYValue, ColYMax, ColYMin, ColYMean};
    for (int k = 0; k < 7; ++k) {
        const int col = kXName + k;
        if (!shown[col])
            continue;
        TRect cell{L + FColumnStart[col], T, L + FColumnStart[col] + FMaxWidth[col], T + h};
        const unsigned flags = TextLayoutToDrawTextFlags(col <= kYName ? 17 : 20);
        DrawTextInRect(Canvas, ItemText(c, cols[k]), cell, flags, true, BackGroundColor);
    }
}

void TcPlotLegend::Draw(TCanvas& Canvas, TColor BackGroundColor)
{
    // The first emptiness test reads the list from the previous Layout, e.g. one run by
    // GetRequiredSize. The second test sees the list rebuilt just above.
    if (!Visible() || FItemList.empty())
        return;
    Layout(Canvas);
    if (FItemList.empty())
        return;
    Canvas.Brush.Style = bsSolid;
    Canvas.Pen.Style = psSolid;
    if (!FBackGroundTransparent) {
        Canvas.Brush.Color = FBackGroundColor;
        Canvas.FillRect(DrawRect());
    }
    const std::array<bool, 10> shown = ShownColumns();
    if (FColumnTitlesVisible)
        DrawColumnTitles(Canvas, BackGroundColor, shown);
    Canvas.Font.Assign(FFont);
    Canvas.Brush.Style = bsClear;
    // All legend rects are cleared first, so channels scrolled out of view cannot be hit-tested
    // with stale rects.
    for (auto& item : FItemList)
        item.Channel->SetLegendRect({});
    for (int i = FItemViewStartIndex; i <= FItemViewStopIndex && i < int(FItemList.size()); ++i)
        DrawItem(Canvas, BackGroundColor, FItemList[std::size_t(i)], shown);
    FUpButton->Draw(Canvas, BackGroundColor);
    FDownButton->Draw(Canvas, BackGroundColor);
    if (UserSelected()) {
        Canvas.Brush.Style = bsClear;
        Canvas.Font.SetColor(clWhite);
        TRect r = DrawRect();
        // The focus frame is inset 2 px on the sides that run along the band.
        if (Horizontal()) {
            r.Top += 2;
            r.Bottom -= 2;
        } else {
            r.Left += 2;
            r.Right -= 2;
        }
        DrawFocusRectangle(Canvas, r);
    }
}

// Hit-tests in priority order: visible up button, visible down button, then each channel's stored
// name rect, else the legend itself. The result is also kept in FMouseOverObject. The base call's
// return value is not used.
TcPlotObject* TcPlotLegend::GetMouseOverObject(int X, int Y)
{
    TcPlotObject::GetMouseOverObject(X, Y);
    const TPoint p{X, Y};
    TcPlotObject* hit = this;
    if (FUpButton->Visible() && FUpButton->DrawRect().Contains(p))
        hit = FUpButton.get();
    else if (FDownButton->Visible() && FDownButton->DrawRect().Contains(p))
        hit = FDownButton.get();
    else
        for (const auto& item : FItemList)
            if (item.Channel->VisibleInLegend() && item.Channel->LegendRect().Contains(p)) {
                hit = item.Channel;
                break;
            }
    FMouseOverObject = hit;
    return hit;
}

void TcPlotLegend::DoMouseUp(const TcPlotMouseData& M)
{
    // The release is judged against the legend's whole draw rect, not an item's rect.
    FireClickOnRelease(M, DrawRect());
}

// Deselects the legend when a different object becomes selected. AObject must not be null because
// it is dereferenced.
void TcPlotLegend::NotificationSetFocus(TcPlotObject* AObject)
{
    if (AObject != this && AObject->UserSelected())
        SetUserSelected(false);
}

void TcPlotLegend::FillPopupMenu(TcPopupMenu& Menu)
{
    // The base class's items come first, then the edit item.
    TcPlotObject::FillPopupMenu(Menu);
    AddEditMenuItem(Menu);
}

} // namespace chart
