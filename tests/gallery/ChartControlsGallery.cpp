// Gallery pages of the chart library's check box and radio group in their states (plain, checked,
// box at the right, disabled, pressed, focused; one and three columns, a pressed item) over a
// coloured parent, and of the chart's table (scroll buttons at the top, in the middle, all rows
// shown, titles hidden, selected).
#include "Gallery.h"

#include "chart/component/CheckBox.h"
#include "chart/component/RadioGroup.h"
#include "chart/parts/PlotTable.h"
#include "chart/view/XYPlot.h"

#include <QPalette>
#include <cmath>

using namespace chart;

namespace
{

// Builds the parent widget for a page at w x h. The Window palette role carries the colour, and
// auto-fill makes the widget fill its own background with it when painted.
std::unique_ptr<QWidget> Page(int w, int h, QColor colour)
{
    auto page = std::make_unique<QWidget>();
    page->resize(w, h);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, colour);
    page->setPalette(pal);
    page->setAutoFillBackground(true);
    return page;
}

// Adds a 97 x 17 check box at (x, y). The caption is also the object name, which is how the second
// lambda of a page finds it with findChild.
TcCheckBox* Box(QWidget* page, int x, int y, const QString& caption)
{
    auto* b = new TcCheckBox(page);
    b->setObjectName(caption);
    b->SetBounds(x, y, 97, 17);
    b->SetCaption(caption);
    return b;
}

// Adds a radio group with the same pattern as Box, but with a given size and item list. "Disabled"
// and "Focused" each name both a check box and a group. The typed findChild calls still tell them
// apart.
TcRadioGroup* Group(QWidget* page, int x, int y, int w, int h, const QString& caption,
                    const QStringList& items)
{
    auto* g = new TcRadioGroup(page);
    g->setObjectName(caption);
    g->SetBounds(x, y, w, h);
    g->SetCaption(caption);
    g->SetItems(items);
    return g;
}

// Registers "chart-check-radio". The first lambda builds and lays out the controls. The second
// takes the built page and drives the pressed and focused looks by object name.
const gallery::GalleryPage checkRadio(
    QStringLiteral("chart-check-radio"),
    [] {
        auto page = Page(640, 360, QColor(0xD8, 0xE4, 0xEC));
        QWidget* p = page.get();
        Box(p, 20, 20, QStringLiteral("Unchecked"));
        Box(p, 20, 50, QStringLiteral("Checked"))->SetChecked(true);
        // The object name keeps the first caption, "Box at the right". The caption set two lines
        // below adds a trailing space that findChild never sees.
        TcCheckBox* right = Box(p, 20, 80, QStringLiteral("Box at the right"));
        right->SetAlignment(chart::taLeftJustify);
        right->SetCaption(QStringLiteral("Box at the right "));
        right->SetChecked(true);
        TcCheckBox* off = Box(p, 20, 110, QStringLiteral("Disabled"));
        off->SetChecked(true);
        off->SetEnabled(false);
        // "Pressed" and "Focused" start plain, with "Focused" checked; their looks come from the
        // second lambda.
        Box(p, 20, 140, QStringLiteral("Pressed"));
        Box(p, 20, 170, QStringLiteral("Focused"))->SetChecked(true);
        TcCheckBox* big = Box(p, 20, 200, QStringLiteral("Bold red caption"));
        big->Font().SetColor(0x0000C0);
        big->Font().SetStyle(fw::fsBold);

        // Item index 1 selects "Phase".
        TcRadioGroup* one =
            Group(p, 220, 15, 180, 110, QStringLiteral("Response"),
                  {QStringLiteral("Magnitude"), QStringLiteral("Phase"), QStringLiteral("Delay")});
        one->SetItemIndex(1);
        // Index 6 is the seventh and last item, "2 kHz".
        TcRadioGroup* three = Group(p, 220, 140, 400, 90, QStringLiteral("Band (3 columns)"),
                                    {"31 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz", "2 kHz"});
        three->SetColumns(3);
        three->SetItemIndex(6);
        TcRadioGroup* off2 = Group(p, 420, 15, 200, 110, QStringLiteral("Disabled"),
                                   {QStringLiteral("Left"), QStringLiteral("Right")});
        off2->SetEnabled(false);
        Group(p, 220, 245, 180, 95, QStringLiteral("Pressed item"),
              {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")})
            ->SetItemIndex(0);
        Group(p, 420, 245, 200, 95, QStringLiteral("Focused"),
              {QStringLiteral("Input"), QStringLiteral("Output")})
            ->SetItemIndex(1);
        return page;
    },
    [](QWidget* page) {
        auto* pressed = page->findChild<TcCheckBox*>(QStringLiteral("Pressed"));
        // Presses 6 px from the left edge at half the box's height.
        gallery::PressAt(pressed, 6, pressed->Height() / 2);
        page->findChild<TcCheckBox*>(QStringLiteral("Focused"))->setFocus();
        auto* group = page->findChild<TcRadioGroup*>(QStringLiteral("Pressed item"));
        (void)group->grab();
        // Item 1 is "Second", while item 0 is selected, so the press lands on an item that is not
        // selected.
        const TPoint second = RadioItemCentre(group->LastLayout(), 1);
        gallery::PressAt(group, second.X, second.Y);
        page->findChild<TcRadioGroup*>(QStringLiteral("Focused"))->setFocus();
    });

// Adds a three-column table to the chart and fills `rows` rows. The pages pass 10 rows with a
// maximum of 4 for the scrolled tables, and 0 on the tables meant to show all rows.
TcPlotTable* Table(TcXYPlot* chart, int rows, int rowsMax)
{
    TcPlotTable* t = chart->GetTable(chart->AddTable());
    t->AddColumn(QStringLiteral("Band"));
    t->AddColumn(QStringLiteral("Freq"));
    t->AddColumn(QStringLiteral("Gain"));
    t->GetColumn(2).DataFontColor = 0x00FFFF;
    t->GetColumn(0).DataAlignment = iahLeft;
    t->SetRowsMax(rowsMax);
    const char* freqs[] = {"31", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
    for (int i = 0; i < rows; ++i) {
        // Cell text uses the index returned by AddRow, not i. For example r = 7 gives "8",
        // freqs[7] = "4k" and (7 % 5) * 1.5 - 3 = 0, shown as "0.0 dB"; r = 0 gives "1", "31" and
        // "-3.0 dB". r % 10 keeps freqs in range for more than 10 rows.
        const int r = t->AddRow();
        t->SetCellText(0, r, QString::number(r + 1));
        t->SetCellText(1, r, QString::fromLatin1(freqs[r % 10]));
        t->SetCellText(2, r, QStringLiteral("%1 dB").arg(double(r % 5) * 1.5 - 3, 0, 'f', 1));
    }
    return t;
}

// Makes a 460 x 220 chart whose channel 0 gets 51 points. x runs 0, 2, … 100 and y = 50 + 30 sin(i
// / 6), so y stays between 20 and 80.
TcXYPlot* TableChart(QWidget* page, int x, int y, const QString& title)
{
    auto* chart = new TcXYPlot(page);
    chart->SetBounds(x, y, 460, 220);
    chart->SetTitleText(title);
    TcXYPlotChannel* ch = chart->GetChannel(0);
    ch->SetTraceLineWidth(2);
    for (int i = 0; i <= 50; ++i)
        ch->AddXY(i * 2, 50 + 30 * std::sin(i / 6.0));
    return chart;
}

// Four charts in a 2 x 2 grid, at x 10 and 490 and y 10 and 250, each with its own table.
const gallery::GalleryPage table(QStringLiteral("chart-table"), [] {
    auto page = Page(960, 480, QColor(0x2B, 0x2B, 0x2B));
    Table(TableChart(page.get(), 10, 10, QStringLiteral("Scroll at the top")), 10, 4);
    TcPlotTable* middle = Table(TableChart(page.get(), 490, 10, QStringLiteral("Scrolled, selected")), 10, 4);
    // Moves the first shown row to index 3, the row Table labelled "4".
    middle->SetRowDisplayStartIndex(3);
    middle->SetUserSelected(true);
    Table(TableChart(page.get(), 10, 250, QStringLiteral("All rows shown")), 4, 0);
    TcPlotTable* plain =
        Table(TableChart(page.get(), 490, 250, QStringLiteral("No titles, no grid lines")), 5, 0);
    // The last table hides its column titles and grid lines and sets its own grid background.
    plain->SetColumnTitlesVisible(false);
    plain->SetGridLinesShow(false);
    plain->SetGridBackGroundColor(0x404000);
    return page;
});

} // namespace
