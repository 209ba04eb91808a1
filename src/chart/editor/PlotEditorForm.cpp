/*
 * Builds the plot editor dialog. A top page control holds a Control tab, a Layout tab and one tab
 * per kind of plot object. Each object tab pairs a list of the master's objects with controls
 * generated from a field table: TFieldGrid arranges them into columns and group boxes, and
 * TcPropertyBindings ties them to properties. Picking a list entry calls UpdatePage, which binds
 * the selected object and enables or disables controls by object-name prefix. Much of the wiring
 * looks widgets up by object name, so names must stay unique and construction must run in order.
 * The master's insert, remove and rename notifications keep the lists and name combos current.
 */
#include "chart/editor/PlotEditorForm.h"

#include "chart/editor/LayoutViewer.h"

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/core/ChartError.h"
#include "chart/objects/MasterManager.h"
#include "chart/parts/PlotDataCursor.h"
#include "chart/parts/PlotDataView.h"
#include "chart/parts/PlotLabel.h"
#include "chart/parts/PlotLegend.h"
#include "chart/parts/PlotLimit.h"
#include "chart/parts/PlotTable.h"
#include "chart/parts/PlotToolBar.h"
#include "chart/view/PlotComponent.h"
#include "chart/view/PlotForms.h"
#include "framework/Colors.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

namespace chart
{

namespace
{

using fw::TPersistent;
using fw::TPropertyInfo;
using fw::TPropertyKind;

// A column takes this many rows before Reserve starts the next one. A group that needs more than
// this, and has no inner groups, is laid out in two halves.
constexpr int kRowsPerColumn = 7;
// Together with kControlWidth this gives a radio group's fixed width of 206 pixels, the span of a
// caption plus its control.
constexpr int kLabelWidth = 96;
// Default width of edits and combo boxes. An edit with a picker or spin buttons beside it loses
// that control's width plus a 2-pixel gap.
constexpr int kControlWidth = 110;

// Creates a T owned by parent and gives it an object name. Control, SwitchControls and the
// page-control registry all find widgets by these names.
template <class T> T* Named(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

// The page takes the face colour the check boxes and radio groups draw on.
void FacePage(QWidget* page)
{
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, fw::ToQColor(fw::clBtnFace));
    page->setPalette(palette);
    // Without auto-fill, Qt does not paint the Window colour, so the face colour would not show.
    page->setAutoFillBackground(true);
}

// Gives the object name of a page control that holds inner pages. "Labels" and "Grid Lines" map to
// fixed names. Any other sub-page keeps only its letters and digits: prefix "Channel" with "Data
// File" gives "ChannelDataFilePageControl". The results must match the names listed in
// PageControls.
QString PageControlName(const QString& prefix, const QString& subPage)
{
    if (subPage == QLatin1String("Labels"))
        return prefix + QStringLiteral("LabelsPageControl");
    if (subPage == QLatin1String("Grid Lines"))
        return prefix + QStringLiteral("GridLinesCustomPageControl");
    QString name = prefix;
    for (QChar c : subPage)
        if (c.isLetterOrNumber())
            name += c;
    return name + QStringLiteral("PageControl");
}

} // namespace

// The build order matters. BuildChannelStats needs the channel tab's page control, and
// BuildCopyDefault needs the axis label page controls. BuildFileCommands finds its buttons and
// pickers by name, so it runs only after every table has made its controls.
TcPlotEditorForm::TcPlotEditorForm(TcPlotComponent* Chart, TcPlotMasterManager* Master, QWidget* parent)
    : TcCustomEditorForm(parent), FChart(Chart), FMaster(Master)
{
    setObjectName(QStringLiteral("PlotEditorForm"));
    SetCaption(QStringLiteral("Plot"));
    setWindowFlag(Qt::Dialog);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPageControl = Named<TcComponentEditorPageControl>(this, QStringLiteral("PageControl"));
    layout->addWidget(FPageControl);

    // The Control tab comes first, so it is the first tab of the page control.
    BuildChartPage();
    FLayoutPage = FPageControl->AddPage(QStringLiteral("Layout"));
    FLayoutPage->setObjectName(QStringLiteral("LayoutTabSheet"));
    auto* layoutBox = new QVBoxLayout(FLayoutPage);
    layoutBox->setContentsMargins(4, 4, 4, 4);
    FLayoutViewer = Named<TcPlotLayoutViewer>(FLayoutPage, QStringLiteral("cPlotLayoutViewer"));
    // The viewer starts out showing the master's layout. ObjectRemoved calls this again to reset
    // it.
    FLayoutViewer->ShowLayoutOf(FMaster);
    FLayoutViewer->OnChange = [this](TcPlotLayoutViewer*) { LayoutViewerChanged(); };
    // The form filters the viewer's events, so eventFilter sees a mouse press before the context
    // menu asks for its object.
    FLayoutViewer->installEventFilter(this);
    layoutBox->addWidget(FLayoutViewer);
    // Needs FLayoutViewer, because the menu is attached to the viewer's context-menu signal.
    BuildLayoutMenu();
    // The last argument false keeps the list visible. Non-empty add and remove names give the page
    // Add and Remove buttons.
    BuildObjectPage(pkChannel, QStringLiteral("Channels"), ChannelPageTable(), "ChannelListBox",
                    "iChannelAddButton", "ChannelRemoveButton", false);
    // Adds a Stats tab to "ChannelPageControl", which the channel page's BuildFields has just
    // registered.
    BuildChannelStats();
    BuildObjectPage(pkDataCursor, QStringLiteral("Cursors"), DataCursorPageTable(), "DataCursorListBox",
                    "iDataCursorAddButton", "DataCursorRemoveButton", false);
    BuildObjectPage(pkLimit, QStringLiteral("Limits"), LimitPageTable(), "LimitListBox", "iLimitAddButton",
                    "LimitRemoveButton", false);
    BuildObjectPage(pkLabel, QStringLiteral("Labels"), LabelPageTable(), "LabelListBox", "iLabelAddButton",
                    "LabelRemoveButton", false);
    BuildObjectPage(pkXAxis, QStringLiteral("X-Axes"), XAxisPageTable(), "XAxisListBox", "XAxesAddButton",
                    "XAxisRemoveButton", false);
    BuildObjectPage(pkYAxis, QStringLiteral("Y-Axes"), YAxisPageTable(), "YAxisListBox", "YAxesAddButton",
                    "YAxisRemoveButton", false);
    // Only has an effect when the axis table made an "XAxisLabelsPageControl" or
    // "YAxisLabelsPageControl" with Cursor or Legend tabs.
    BuildCopyDefault(pkXAxis);
    BuildCopyDefault(pkYAxis);
    // Empty add and remove names give no buttons. The list is hidden, but UpdatePage still binds
    // whichever entry it has selected.
    BuildObjectPage(pkLegend, QStringLiteral("Legend"), LegendPageTable(), "LegendListBox", "", "", true);
    BuildObjectPage(pkTable, QStringLiteral("Tables"), TablePageTable(), "TableListBox", "iTableAddButton",
                    "TableRemoveButton", false);
    BuildObjectPage(pkToolBar, QStringLiteral("ToolBar"), ToolBarPageTable(), "ToolBarListBox", "", "", true);
    BuildObjectPage(pkDataView, QStringLiteral("Data View"), DataViewPageTable(), "DataViewListBox", "", "",
                    true);
    // Wires the log, properties, data and annotation commands to controls that the tables created
    // by name.
    BuildFileCommands();
    // Channels are added and removed here only where the chart allows it.
    ShowChannelAddRemove(false);
    // The width is the largest of 576, the layout's minimum width and the top tab bar's width plus
    // 4. The height is at least 272.
    const QSize least = minimumSizeHint();
    resize(std::max({576, least.width(), FPageControl->tabBar()->sizeHint().width() + 4}),
           std::max(272, least.height()));
}

// Looks both buttons up by name. A button the channel table did not create is skipped.
void TcPlotEditorForm::ShowChannelAddRemove(bool Value)
{
    for (const char* name : {"iChannelAddButton", "ChannelRemoveButton"})
        if (QWidget* w = Control(QString::fromLatin1(name)))
            w->setVisible(Value);
}

// Rebuilds every list from its manager. With no master or manager the list stays empty. Every page
// is then re-read, which binds its first object or disables its controls.
void TcPlotEditorForm::Fill()
{
    for (int k = 0; k < pkCount; ++k) {
        const auto kind = TcPageKind(k);
        TcPlotObjectManagerCustom* m = Manager(kind);
        TcComponentEditorListBox* list = FPages[kind].List;
        list->Clear();
        for (int i = 0; m && i < m->Count(); ++i)
            list->AddObject(QString(), m->Item(i));
        // A list with three objects selects index 0. An empty list selects -1, so Selected returns
        // null and UpdatePage disables the page.
        list->SetItemIndex(list->Count() > 0 ? 0 : -1);
        UpdatePage(kind);
    }
}

// Records the current tab of each page control. Entry i belongs to the i-th name in PageControls,
// and a control that does not exist records 0.
TcPlotEditor::TcPageIndexes TcPlotEditorForm::PageIndexes() const
{
    TcPageIndexes out{};
    const auto controls = PageControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        out[i] = controls[i] ? controls[i]->TabIndex() : 0;
    return out;
}

// Restores tabs in the same order as PageIndexes. Entries for page controls that do not exist are
// skipped.
void TcPlotEditorForm::SetPageIndexes(const TcPageIndexes& Indexes)
{
    const auto controls = PageControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i])
            controls[i]->SetTabIndex(Indexes[i]);
}

// Registers the factory that creates this form for a chart. Each form passes its value-converter
// pickers a method that forwards to the master's TranslateForm. The master pointer is captured by
// value, once per form.
void InstallPlotEditor()
{
    SetPlotEditorFactory([](TcPlotComponent* chart, TcPlotMasterManager* master) -> TcPlotEditor* {
        auto* form = new TcPlotEditorForm(chart, master);
        form->SetFormTranslationMethod([master](QWidget* f) { master->TranslateForm(f); });
        return form;
    });
}

// Tells the chart that this editor is going away, if it has a handler for that.
TcPlotEditorForm::~TcPlotEditorForm()
{
    if (FChart && FChart->OnAfterCloseEditor)
        FChart->OnAfterCloseEditor(this);
}

bool TcPlotEditorForm::eventFilter(QObject* watched, QEvent* e)
{
    // A press of any button on the layout viewer chooses the object its menu works on.
    if (watched == FLayoutViewer && e->type() == QEvent::MouseButtonPress) {
        // The position is in the viewer's own coordinates, because only the viewer's events reach
        // this branch.
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        SetPopupObject(FLayoutViewer->GetMouseOverBlock(at.x(), at.y()));
    }
    // The press is passed on, so the viewer and the context menu still react to it after the popup
    // object is chosen.
    return TcCustomEditorForm::eventFilter(watched, e);
}

// OnClose runs before IsClosing is set. Once IsClosing is set, changeEvent stops refreshing a
// closing stay-on-top editor.
void TcPlotEditorForm::closeEvent(QCloseEvent* e)
{
    if (OnClose)
        OnClose();
    IsClosing = true;
    TcCustomEditorForm::closeEvent(e);
}

void TcPlotEditorForm::changeEvent(QEvent* e)
{
    // The base class handles the event first, and then the editor refreshes.
    TcCustomEditorForm::changeEvent(e);
    // A stay-on-top editor shows what changed in the chart while it was inactive.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() &&
        (windowFlags() & Qt::WindowStaysOnTopHint) && !IsClosing)
        UpdateAll();
}

namespace
{
// The editor's grid layout. Each (inner) sub-page holds columns of rows (a label and its control, or a
// check box alone); a group's rows sit in a group box; a column takes kRowsPerColumn rows at most. A
// page holds its columns on top and, below them, the page control of its inner pages.
class TFieldGrid
{
  public:
    // SubPages is the form's page-control registry, held by reference. Every inner page control
    // made here is entered in it under its name for later lookups.
    TFieldGrid(TcComponentEditorPageControl* top, const QString& prefix,
               std::map<QString, TcComponentEditorPageControl*>& subPages)
        : Top(top), Prefix(prefix), SubPages(subPages)
    {
    }
    // Where field i of the table goes: its grid, and the widget its controls belong to.
    struct TCell {
        // The grid the field's row goes into: the column grid, a group box's grid, or an inner
        // group box's grid.
        QGridLayout* Grid;
        // The widget that owns the new controls: the page, or the group box the row sits in.
        QWidget* Parent;
        // The sub-page whose column state Add updates.
        QWidget* Page;
    };
    // Must be called for the fields in table order. A field continues the open group only when the
    // field before it opened or continued that same outer group.
    TCell Place(const std::vector<TcEditorField>& fields, std::size_t i);
    // Lays a field's control (and the control beside it) out in its cell, with its caption when
    // labelled; returns the caption.
    QLabel* Add(const TcEditorField& f, const TCell& cell, QWidget* control, QWidget* extra, bool labelled);
    // Closes the columns and lets inner page controls show all their tabs, and their pages whole.
    void Finish();

  private:
    // The state of the last column on one page: the rows it has reserved and the group boxes still
    // open in it.
    struct Column {
        QGridLayout* Grid = nullptr;
        // Rows reserved so far. Reserve compares this with kRowsPerColumn.
        int Used = 0;
        // Outer name of the open group. It is empty after an ungrouped field.
        QString Group;
        QGridLayout* GroupGrid = nullptr;
        // A group taller than a column lays its rows out in two halves of GroupHalf rows.
        int GroupHalf = 0;
        // Counts the fields already placed in a split group. Add turns it into a row and a column
        // pair.
        int GroupIndex = 0;
        // The group box inside the group ("Outer|Inner") the last field went into.
        QString Inner;
        QGridLayout* InnerGrid = nullptr;
    };
    // "Axis|Ticks" gives "Axis". A name without a bar is its own outer group.
    static QString OuterGroup(const QString& g) { return g.section(QLatin1Char('|'), 0, 0); }
    // "Axis|Ticks" gives "Ticks". A name without a bar gives an empty string, which means no inner
    // group.
    static QString InnerGroup(const QString& g) { return g.section(QLatin1Char('|'), 1); }
    // A group box captioned Title at the next row of Grid, across its caption and control columns.
    static QGridLayout* NewGroupBox(QWidget* Parent, QGridLayout* Grid, const QString& Title);
    // Returns the page for a sub-page path, creating it the first time.
    QWidget* PageFor(const QString& path);
    // Creates the inner tab for a path of the form "Outer|Inner".
    QWidget* InnerPage(const QString& path, int bar);
    // Returns the page's row of columns, creating it the first time.
    QHBoxLayout* ColumnsFor(QWidget* page);
    // Closes the page's current column and starts an empty one to its right.
    void NewColumn(QWidget* page);
    // Starts a field that does not go on in the group above it: a new column when it does not fit.
    void Reserve(const std::vector<TcEditorField>& fields, std::size_t i, QWidget* page);
    // Rows keep their height: the space left goes below the last row of each column.
    static void Close(QGridLayout* grid)
    {
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                      0);
    }
    // A radio group takes a row for its caption and one row per item: 3 items take 4 rows. Any
    // other field takes 1 row.
    static int RowsOf(const TcEditorField& f)
    {
        return f.Kind == TcEditorFieldKind::Radio ? int(f.Items.size()) + 1 : 1;
    }

    TcComponentEditorPageControl* Top;
    QString Prefix;
    std::map<QString, TcComponentEditorPageControl*>& SubPages;
    // Pages by sub-page path. An empty path is the single untabbed page.
    std::map<QString, QWidget*> Pages;
    // Each page's horizontal row of column grids.
    std::map<QWidget*, QHBoxLayout*> ColumnsOf;
    // Each page's current column. A page has no entry until its first field is reserved.
    std::map<QWidget*, Column> ColumnOf;
    // The widest caption of each caption column (a grid and its column).
    std::map<std::pair<QGridLayout*, int>, int> CaptionWidths;
};

// An empty path gives one page named after the prefix, with the top tab bar hidden, so a table
// without sub-pages shows no tab. A plain name becomes a top-level tab, and "Outer|Inner" becomes
// a tab in a nested page control. Each new page gets the face colour and a vertical layout with no
// margins.
QWidget* TFieldGrid::PageFor(const QString& path)
{
    if (auto it = Pages.find(path); it != Pages.end())
        return it->second;
    QWidget* page = nullptr;
    const int bar = path.indexOf(QLatin1Char('|'));
    if (path.isEmpty()) {
        page = Top->AddPage(Prefix);
        Top->tabBar()->hide();
    } else if (bar < 0) {
        page = Top->AddPage(path);
    } else {
        page = InnerPage(path, bar);
    }
    FacePage(page);
    // The layout is parented to the page. ColumnsFor later inserts the row of columns at the top
    // of it.
    new QVBoxLayout(page);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    Pages[path] = page;
    return page;
}

// Creates the outer tab if it is missing and records it in Pages, so a later field on the outer
// path alone reuses it. There is one inner page control per outer tab. With prefix "XAxis" and
// outer "Labels" it is named "XAxisLabelsPageControl". Its stretch of 1 gives it the space below
// any columns of the outer tab.
QWidget* TFieldGrid::InnerPage(const QString& path, int bar)
{
    const QString outer = path.left(bar);
    QWidget* outerPage = Pages.count(outer) ? Pages[outer] : nullptr;
    if (!outerPage) {
        outerPage = Top->AddPage(outer);
        new QVBoxLayout(outerPage);
        Pages[outer] = outerPage;
    }
    const QString innerName = PageControlName(Prefix, outer);
    auto& inner = SubPages[innerName];
    if (!inner) {
        outerPage->layout()->setContentsMargins(2, 2, 2, 2);
        inner = Named<TcComponentEditorPageControl>(outerPage, innerName);
        static_cast<QVBoxLayout*>(outerPage->layout())->addWidget(inner, 1);
    }
    // Adds the new inner tab. PageFor then gives it the face colour and a layout.
    return inner->AddPage(path.mid(bar + 1));
}

// Inserting at index 0 keeps the columns above an inner page control that was added to the same
// page earlier.
QHBoxLayout* TFieldGrid::ColumnsFor(QWidget* page)
{
    QHBoxLayout*& cols = ColumnsOf[page];
    if (!cols) {
        cols = new QHBoxLayout;
        cols->setContentsMargins(6, 4, 6, 4);
        cols->setSpacing(12);
        static_cast<QVBoxLayout*>(page->layout())->insertLayout(0, cols);
    }
    return cols;
}

// The previous column gets its bottom spacer before it is replaced. The new Column starts with no
// group, so a group never continues into the next column.
void TFieldGrid::NewColumn(QWidget* page)
{
    if (auto it = ColumnOf.find(page); it != ColumnOf.end())
        Close(it->second.Grid);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    ColumnsFor(page)->addLayout(grid);
    ColumnOf[page] = Column{};
    ColumnOf[page].Grid = grid;
}

// Works out how many rows the field needs, and starts a new column when it would not fit. For a
// group this covers the whole run of following fields that share its outer group and sub-page,
// plus 1 for the caption, plus 1 per inner group box. For example, "A|B", "A|B", "A|C" need 1 + 3
// + 2 = 6 rows.
void TFieldGrid::Reserve(const std::vector<TcEditorField>& fields, std::size_t i, QWidget* page)
{
    const TcEditorField& f = fields[i];
    // A group is kept whole in one column: its caption and all its rows.
    int need = RowsOf(f);
    bool nested = false;
    if (!f.Group.isEmpty()) {
        need = 1;
        const QString outer = OuterGroup(f.Group);
        for (std::size_t k = i;
             k < fields.size() && OuterGroup(fields[k].Group) == outer && fields[k].SubPage == f.SubPage;
             ++k) {
            need += RowsOf(fields[k]);
            // An inner group's caption takes a row.
            const QString inner = InnerGroup(fields[k].Group);
            // A caption is counted when an inner group starts: at the first field, or where the
            // full group name changes from the field before.
            if (!inner.isEmpty() && (k == i || fields[k - 1].Group != fields[k].Group)) {
                ++need;
                nested = true;
            }
        }
    }
    // Ten plain fields in one group need 11 rows. 10 > 7 and there are no inner groups, so half =
    // 11 / 2 = 5 and the group reserves only 6 rows, laid out side by side.
    const int half = !nested && need - 1 > kRowsPerColumn ? need / 2 : 0;
    if (half)
        need = half + 1;
    // An empty column takes the group even when it overflows. Otherwise, 5 rows used plus 4 needed
    // is more than 7, so a new column starts.
    if (!ColumnOf.count(page) || (ColumnOf[page].Used > 0 && ColumnOf[page].Used + need > kRowsPerColumn))
        NewColumn(page);
    ColumnOf[page].Used += need;
    // Reset on every reserve, so a split group counts its own fields from 0.
    ColumnOf[page].GroupHalf = half;
    ColumnOf[page].GroupIndex = 0;
}

// Finds the page, reserves space unless the field continues the open group, then returns the grid
// to add to. An ungrouped field closes the open group, so a later field with the same group name
// opens a new box.
TFieldGrid::TCell TFieldGrid::Place(const std::vector<TcEditorField>& fields, std::size_t i)
{
    const TcEditorField& f = fields[i];
    QWidget* page = PageFor(f.SubPage);
    const QString outer = OuterGroup(f.Group), inner = InnerGroup(f.Group);
    const bool inGroup = !f.Group.isEmpty() && ColumnOf.count(page) && ColumnOf[page].Group == outer;
    if (!inGroup)
        Reserve(fields, i, page);
    Column& col = ColumnOf[page];
    if (f.Group.isEmpty()) {
        col.Group.clear();
        col.GroupGrid = col.InnerGrid = nullptr;
        return {col.Grid, page, page};
    }
    // Opens the outer group box in the column grid. A fresh outer group never keeps an earlier
    // inner box.
    if (col.Group != outer || !col.GroupGrid) {
        col.GroupGrid = NewGroupBox(page, col.Grid, outer);
        col.Group = outer;
        col.InnerGrid = nullptr;
    }
    // A field with no inner name goes straight into the outer box, and the next inner group starts
    // a new inner box.
    if (inner.isEmpty()) {
        col.InnerGrid = nullptr;
        return {col.GroupGrid, col.GroupGrid->parentWidget(), page};
    }
    // A new inner box opens when the inner name changes, inside the outer box's widget and grid.
    if (col.Inner != inner || !col.InnerGrid) {
        col.InnerGrid = NewGroupBox(col.GroupGrid->parentWidget(), col.GroupGrid, inner);
        col.Inner = inner;
    }
    return {col.InnerGrid, col.InnerGrid->parentWidget(), page};
}

// The box spans columns 0 and 1, so it lines up with the caption and control column pair of the
// grid it is added to.
QGridLayout* TFieldGrid::NewGroupBox(QWidget* Parent, QGridLayout* Grid, const QString& Title)
{
    auto* box = new TcComponentEditorGroupBox(Parent);
    box->setTitle(Title);
    auto* inside = new QGridLayout(box);
    inside->setContentsMargins(6, 2, 6, 4);
    inside->setHorizontalSpacing(4);
    inside->setVerticalSpacing(2);
    Grid->addWidget(box, Grid->rowCount(), 0, 1, 2);
    return inside;
}

// Most rows go to the next free row at column 0. In a split group with half 5, field 7 goes to row
// 2 at column 2. An unlabelled control spans both columns. A labelled one puts its caption in the
// first column and an HBox in the second: the control, any extra and a stretch, so fixed-size
// controls stay left-aligned.
QLabel* TFieldGrid::Add(const TcEditorField& f, const TCell& cell, QWidget* control, QWidget* extra,
                        bool labelled)
{
    Column& col = ColumnOf[cell.Page];
    QGridLayout* grid = cell.Grid;
    int row = grid->rowCount();
    int at = 0;
    if (grid == col.GroupGrid && col.GroupHalf > 0) {
        row = col.GroupIndex % col.GroupHalf;
        at = 2 * (col.GroupIndex / col.GroupHalf);
        ++col.GroupIndex;
    }
    if (!labelled) {
        grid->addWidget(control, row, at, 1, 2);
        return nullptr;
    }
    auto* caption = new QLabel(f.Caption, cell.Parent);
    // The caption's name begins with the prefix, but SwitchControls skips labels, so captions stay
    // enabled.
    caption->setObjectName(Prefix + f.Property + QStringLiteral("Label"));
    // The widest caption width is tracked per grid and column. Finish applies it as that column's
    // minimum width.
    int& widest = CaptionWidths[{grid, at}];
    widest = std::max(widest, caption->fontMetrics().horizontalAdvance(f.Caption));
    grid->addWidget(caption, row, at);
    auto* cellLayout = new QHBoxLayout;
    cellLayout->setSpacing(2);
    cellLayout->addWidget(control);
    if (extra)
        cellLayout->addWidget(extra);
    cellLayout->addStretch(1);
    grid->addLayout(cellLayout, row, at + 1);
    return caption;
}

// Runs once, after the last field. It pins caption column widths, closes every page's last column,
// pushes the columns to the left, and widens each inner page control to at least its tab bar plus
// 4 pixels. The top page control is left unchanged.
void TFieldGrid::Finish()
{
    for (const auto& [column, width] : CaptionWidths)
        column.first->setColumnMinimumWidth(column.second, width);
    for (auto& [page, col] : ColumnOf)
        Close(col.Grid);
    // This stretch is the last item in each columns row. BuildCopyDefault relies on that when it
    // inserts its button before it.
    for (auto& [page, cols] : ColumnsOf)
        cols->addStretch(1);
    for (auto& [name, pages] : SubPages)
        if (pages != Top)
            pages->setMinimumWidth(
                std::max(pages->tabBar()->sizeHint().width() + 4, pages->minimumSizeHint().width()));
}

// A field's control, the control beside it (a picker or spin buttons), and whether it takes a caption.
struct TFieldControls {
    QWidget* Control = nullptr;
    QWidget* Extra = nullptr;
    bool Labelled = true;
};

// At most one extra control is made: a file picker first, then spin buttons, then a value
// converter. Its name is the edit's name minus its last four characters, so
// "ChannelLogFileNameEdit" gives "ChannelLogFileNamePicker". SetLogControls and the file commands
// look it up under that name.
QWidget* MakeEditExtra(const TcEditorField& f, QWidget* parent, TcComponentEditorEdit* e)
{
    const QString stem = f.Control.left(f.Control.size() - 4);
    if (f.FilePicker) {
        auto* fp = Named<TcComponentEditorOpenPicker>(parent, stem + QStringLiteral("Picker"));
        fp->setText(QStringLiteral("..."));
        fp->Filter = f.Filter;
        fp->DefaultExt = f.DefaultExt;
        fp->setFixedSize(21, 21);
        return fp;
    }
    if (f.UpDown) {
        auto* ud = Named<TcUpDown>(parent, stem + QStringLiteral("UpDown"));
        ud->SetAssociate(e);
        // Spin buttons stop at 32767, the largest 16-bit signed value.
        ud->SetMax(std::numeric_limits<std::int16_t>::max());
        ud->setFixedSize(15, 21);
        return ud;
    }
    if (f.Converter != TcEditorConverter::None) {
        auto* vc = Named<TcComponentEditorValueConverterPicker>(
            parent, stem + QStringLiteral("ValueConverterPicker"));
        vc->SetAssociate(e);
        // Date/time fields open the picker on its date/time page. Every other converter opens the
        // interval page.
        vc->SetDefaultPage(f.Converter == TcEditorConverter::DateTime ? ivcptDateTime : ivcptInterval);
        vc->setToolTip(QStringLiteral("Date/Time Editor"));
        vc->setFixedSize(21, 21);
        return vc;
    }
    return nullptr;
}

// Open and save pickers take the field's filter and default extension. The picker or button is
// named after the field's control, so OnOpenPicker, OnSavePicker and OnButton can find it and
// attach actions.
TcComponentEditorButton* MakeButton(const TcEditorField& f, QWidget* parent)
{
    TcComponentEditorButton* b = nullptr;
    if (f.Kind == TcEditorFieldKind::OpenFile) {
        auto* o = Named<TcComponentEditorOpenPicker>(parent, f.Control);
        o->Filter = f.Filter;
        o->DefaultExt = f.DefaultExt;
        o->FileMustExist = f.FileMustExist;
        b = o;
    } else if (f.Kind == TcEditorFieldKind::SaveFile) {
        auto* o = Named<TcComponentEditorSavePicker>(parent, f.Control);
        o->Filter = f.Filter;
        o->DefaultExt = f.DefaultExt;
        b = o;
    } else {
        b = Named<TcComponentEditorButton>(parent, f.Control);
    }
    b->setText(f.Caption);
    b->setFixedSize(75, 23);
    return b;
}

// Creates the field's control and binds it to the field's property path through Props. The result
// says whether Add should give it a caption: check boxes, radio groups, font pickers and buttons
// carry their own text.
TFieldControls MakeControls(const TcEditorField& f, QWidget* parent, TcPropertyBindings& Props)
{
    switch (f.Kind) {
    case TcEditorFieldKind::Edit: {
        auto* e = Named<TcComponentEditorEdit>(parent, f.Control);
        Props.Edit(e, f.Property);
        return {e, MakeEditExtra(f, parent, e), true};
    }
    case TcEditorFieldKind::Check: {
        auto* c = Named<TcComponentEditorCheckBox>(parent, f.Control);
        c->SetCaption(f.Caption);
        // The 24 pixels beyond the caption's text width leave room for the check mark.
        c->setFixedSize(c->fontMetrics().horizontalAdvance(f.Caption) + 24, 19);
        Props.CheckBox(c, f.Property);
        return {c, nullptr, false};
    }
    case TcEditorFieldKind::Combo:
    case TcEditorFieldKind::TextCombo:
    case TcEditorFieldKind::NameCombo: {
        auto* c = Named<TcComponentEditorComboBox>(parent, f.Control);
        if (f.Kind == TcEditorFieldKind::TextCombo)
            c->SetTextEntry();
        c->SetItems(f.Items);
        Props.ComboBox(c, f.Property);
        return {c, nullptr, true};
    }
    case TcEditorFieldKind::Radio: {
        auto* r = Named<TcComponentEditorRadioGroup>(parent, f.Control);
        r->SetCaption(f.Caption);
        r->SetItems(f.Items);
        // Height is one 18-pixel row for the caption and for each item, plus 6: 3 items give 78.
        r->setFixedSize(kLabelWidth + kControlWidth, (int(f.Items.size()) + 1) * 18 + 6);
        Props.RadioGroup(r, f.Property);
        return {r, nullptr, false};
    }
    case TcEditorFieldKind::Color: {
        auto* c = Named<TcComponentEditorColorPicker>(parent, f.Control);
        c->setFixedSize(47, 21);
        Props.ColorPicker(c, f.Property);
        return {c, nullptr, true};
    }
    case TcEditorFieldKind::Font: {
        auto* c = Named<TcComponentEditorFontPicker>(parent, f.Control);
        c->setText(f.Caption);
        c->setFixedSize(75, 23);
        Props.FontPicker(c, f.Property);
        return {c, nullptr, false};
    }
    case TcEditorFieldKind::Button:
    case TcEditorFieldKind::OpenFile:
    case TcEditorFieldKind::SaveFile:
        return {MakeButton(f, parent), nullptr, false};
    }
    return {};
}
} // namespace

// The host gets its own top page control, named prefix plus "PageControl" and entered in
// FSubPageControls, so "ChannelPageControl" can be found later. Fields are laid out in table
// order. Each binding keeps the address of the table's field, so the table must outlive the form's
// bindings.
std::vector<TcPlotEditorForm::Binding>
TcPlotEditorForm::BuildFields(QWidget* Host, const TcEditorPageTable& Table, TcPropertyBindings& Props)
{
    std::vector<Binding> out;
    auto* hostLayout = new QVBoxLayout(Host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = Named<TcComponentEditorPageControl>(Host, Table.Prefix + QStringLiteral("PageControl"));
    hostLayout->addWidget(top);
    FSubPageControls[top->objectName()] = top;
    TFieldGrid layout(top, Table.Prefix, FSubPageControls);
    for (std::size_t i = 0; i < Table.Fields.size(); ++i) {
        const TcEditorField& f = Table.Fields[i];
        const TFieldGrid::TCell cell = layout.Place(Table.Fields, i);
        const auto [control, extra, labelled] = MakeControls(f, cell.Parent, Props);
        if (f.Kind == TcEditorFieldKind::Edit || f.Kind == TcEditorFieldKind::Combo ||
            f.Kind == TcEditorFieldKind::TextCombo || f.Kind == TcEditorFieldKind::NameCombo) {
            // With a 21-pixel picker beside it, an edit is 110 - 21 - 2 = 87 pixels wide.
            int width = extra ? kControlWidth - extra->width() - 2 : kControlWidth;
            for (const QString& item : f.Items) // combo boxes show their longest item whole
                width = std::max(width, control->fontMetrics().horizontalAdvance(item) + 34);
            control->setFixedSize(width, 21);
        }
        QLabel* caption = layout.Add(f, cell, control, extra, labelled);
        out.push_back({&f, control});
        // The control, its extra and its caption are all recorded, so ShowStripParts can hide
        // every part of a strip-only field.
        if (f.StripOnly)
            for (QWidget* w : {control, extra, static_cast<QWidget*>(caption)})
                if (w)
                    FStripControls.emplace_back(w);
    }
    layout.Finish();
    return out;
}

// The Control tab edits the chart itself. Its bindings get their object only in LoadChartPage.
void TcPlotEditorForm::BuildChartPage()
{
    QWidget* page = FPageControl->AddPage(QStringLiteral("Control"));
    page->setObjectName(QStringLiteral("ControlTabSheet"));
    FChartBindings = BuildFields(page, ControlPageTable(), FChartProps);
    // Every applied chart property is reported to the master.
    FChartProps.OnApplied = [this](const QString& path) {
        if (FMaster)
            FMaster->BasicPropertyChanged();
        // The title is the chart's first label.
        if (path.startsWith(QLatin1String("Title"), Qt::CaseInsensitive))
            UpdatePage(pkLabel);
    };
}

// Builds the tab for one kind of object: its list, optional Add and Remove buttons, and the
// table's controls bound through the page's own TcPropertyBindings. The tab's name drops spaces
// and hyphens, so "X-Axes" becomes "XAxesTabSheet".
void TcPlotEditorForm::BuildObjectPage(TcPageKind Kind, const QString& Caption,
                                       const TcEditorPageTable& Table, const char* ListName,
                                       const char* AddName, const char* RemoveName, bool HiddenList)
{
    Page& p = FPages[Kind];
    p.Kind = Kind;
    p.Table = &Table;
    QWidget* page = FPageControl->AddPage(Caption);
    QString sheet = Caption;
    sheet.remove(QLatin1Char(' '));
    sheet.remove(QLatin1Char('-'));
    page->setObjectName(sheet + QStringLiteral("TabSheet"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* listBox = new TcComponentEditorGroupBox(page);
    listBox->setObjectName(QStringLiteral("ListGroupBoxOf") + Table.Prefix); // outside the page prefix
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    p.List = Named<TcComponentEditorListBox>(listBox, QString::fromLatin1(ListName));
    p.List->setFixedWidth(120);
    p.List->FreeObject = [](void* o) { FreeObject(static_cast<TcPlotObject*>(o)); };
    // Channels, cursors and limits show their colour beside the name, and axes show their label
    // font colour. Other objects show only their name, and an empty slot draws nothing.
    p.List->OnGetData = [](TcComponentEditorListBox* list, int index, bool& drawColorBox, TColor& color,
                           QString& text) {
        auto* o = static_cast<TcPlotObject*>(list->Object(index));
        drawColorBox = false;
        if (!o)
            return;
        text = o->Name();
        if (auto* c = dynamic_cast<TcPlotChannelCustom*>(o)) {
            drawColorBox = true;
            color = c->Color();
        } else if (auto* d = dynamic_cast<TcPlotDataCursor*>(o)) {
            drawColorBox = true;
            color = d->Color();
        } else if (auto* l = dynamic_cast<TcPlotLimit*>(o)) {
            drawColorBox = true;
            color = l->Color();
        } else if (auto* a = dynamic_cast<TcPlotAxis*>(o)) {
            drawColorBox = true;
            color = a->LabelsFont().Color();
        }
    };
    // A click re-binds the page. Channel statistics are cleared because they describe the channel
    // that was selected before.
    p.List->OnClick = [this, Kind](TcComponentEditorListBox*) {
        UpdatePage(Kind);
        if (Kind == pkChannel)
            ClearChannelStats();
    };
    listLayout->addWidget(p.List, 1);
    auto* buttons = new QHBoxLayout;
    if (*AddName) {
        auto* add = Named<TcComponentEditorButton>(listBox, QString::fromLatin1(AddName));
        add->setText(QStringLiteral("Add"));
        add->OnClick = [this, Kind](TcComponentEditorButton*) { AddObject(Kind); };
        buttons->addWidget(add);
        auto* remove = Named<TcComponentEditorButton>(listBox, QString::fromLatin1(RemoveName));
        remove->setText(QStringLiteral("Remove"));
        // Remove starts disabled. For labels, UpdatePage enables it only when the selection is not
        // the first label.
        remove->setEnabled(false);
        remove->OnClick = [this, Kind](TcComponentEditorButton*) { RemoveObject(Kind); };
        buttons->addWidget(remove);
        p.Remove = remove;
    }
    listLayout->addLayout(buttons);
    layout->addWidget(listBox);
    if (HiddenList)
        listBox->setVisible(false);

    auto* host = new QWidget(page);
    layout->addWidget(host, 1);
    p.Props = std::make_unique<TcPropertyBindings>();
    p.Props->OnApplied = [this, Kind](const QString&) { Applied(Kind); };
    p.Bindings = BuildFields(host, Table, *p.Props);
    // Name combos rebuild their lists when they drop down, so they offer the objects that exist at
    // that moment.
    for (Binding& b : p.Bindings)
        if (b.Field->Kind == TcEditorFieldKind::NameCombo)
            static_cast<TcComponentEditorComboBox*>(b.Control)->OnDropDown =
                [this, Kind, f = b.Field](TcComponentEditorComboBox* box) {
                    RefillNames(box, f->Names, Kind);
                };
}

// Maps a page kind to the master's manager. It returns null when there is no master and for
// pkCount.
TcPlotObjectManagerCustom* TcPlotEditorForm::Manager(TcPageKind Kind) const
{
    if (!FMaster)
        return nullptr;
    switch (Kind) {
    case pkToolBar:
        return FMaster->ToolBarManager();
    case pkLegend:
        return FMaster->LegendManager();
    case pkXAxis:
        return FMaster->XAxisManager();
    case pkYAxis:
        return FMaster->YAxisManager();
    case pkChannel:
        return FMaster->ChannelManager();
    case pkDataView:
        return FMaster->DataViewManager();
    case pkDataCursor:
        return FMaster->DataCursorManager();
    case pkLimit:
        return FMaster->LimitManager();
    case pkLabel:
        return FMaster->LabelManager();
    case pkTable:
        return FMaster->TableManager();
    case pkCount:
        break;
    }
    return nullptr;
}

TcComponentEditorListBox* TcPlotEditorForm::List(TcPageKind Kind) const
{
    return FPages[Kind].List;
}

// Returns null when the page has no list or nothing is selected, that is, when the index is -1.
TcPlotObject* TcPlotEditorForm::Selected(TcPageKind Kind) const
{
    const TcComponentEditorListBox* list = FPages[Kind].List;
    const int i = list ? list->ItemIndex() : -1;
    return i < 0 ? nullptr : static_cast<TcPlotObject*>(list->Object(i));
}

// Searches the whole form's widget tree for the first widget with this object name, which is why
// the names must be unique.
QWidget* TcPlotEditorForm::Control(const QString& Name) const
{
    return findChild<QWidget*>(Name);
}

// The order of these names fixes the index order of TcPageIndexes. A name with no matching page
// control yields null.
std::array<TcComponentEditorPageControl*, TcPlotEditorForm::PageControlCount>
TcPlotEditorForm::PageControls() const
{
    std::array<TcComponentEditorPageControl*, PageControlCount> out{};
    const char* names[PageControlCount] = {"PageControl",
                                           "ControlPageControl",
                                           "ChannelPageControl",
                                           "XAxisPageControl",
                                           "XAxisLabelsPageControl",
                                           "YAxisPageControl",
                                           "YAxisLabelsPageControl",
                                           "DataCursorPageControl",
                                           "LimitPageControl",
                                           "LabelPageControl",
                                           "LegendPageControl",
                                           "TablePageControl",
                                           "DataViewPageControl",
                                           "DataViewGridLinesCustomPageControl"};
    for (int i = 0; i < PageControlCount; ++i)
        out[std::size_t(i)] =
            dynamic_cast<TcComponentEditorPageControl*>(Control(QString::fromLatin1(names[i])));
    return out;
}

void TcPlotEditorForm::DisableControls(const QString& Prefix)
{
    SwitchControls(Prefix, false);
}

void TcPlotEditorForm::EnableControls(const QString& Prefix)
{
    SwitchControls(Prefix, true);
}

// Every descendant whose name starts with Prefix is switched, ignoring case, except tab widgets,
// labels and tab sheets, so tabs stay usable while their controls are off. The first matching cast
// decides how a control is switched.
void TcPlotEditorForm::SwitchControls(const QString& Prefix, bool Enable)
{
    // Editor controls switch themselves (a disabled edit is cleared); others are enabled or not.
    const auto turn = [Enable](auto* control) {
        if (Enable)
            control->Enable();
        else
            control->Disable();
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(Prefix, Qt::CaseInsensitive) || qobject_cast<QTabWidget*>(w) ||
            qobject_cast<QLabel*>(w) || w->objectName().endsWith(QLatin1String("TabSheet")))
            continue;
        if (auto* e = dynamic_cast<TcComponentEditorEdit*>(w))
            turn(e);
        else if (auto* c = dynamic_cast<TcComponentEditorCheckBox*>(w))
            turn(c);
        else if (auto* r = dynamic_cast<TcComponentEditorRadioGroup*>(w))
            turn(r);
        else if (auto* b = dynamic_cast<TcComponentEditorComboBox*>(w))
            turn(b);
        else if (auto* cp = dynamic_cast<TcComponentEditorColorPicker*>(w))
            turn(cp);
        else if (auto* ud = dynamic_cast<TcUpDown*>(w))
            turn(ud);
        else
            w->setEnabled(Enable);
    }
}

// Only value-converter pickers take the method. The factory calls this after construction, once
// all pickers exist.
void TcPlotEditorForm::SetFormTranslationMethod(const TFormTranslationMethod& Method)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* picker = dynamic_cast<TcComponentEditorValueConverterPicker*>(w))
            picker->TranslationMethod = Method;
}

// The list is a leading entry, translated when the master has a translation manager, then the
// names of the manager's objects, then a trailing "<All>" for the grid lists. For "Y1", "Y2" with
// "Y2" shown, the items are "<None>", "Y1", "Y2" and index 2 stays selected. A name that is gone
// gives index -1.
void TcPlotEditorForm::RefillNames(TcComponentEditorComboBox* Box, TcEditorNameList List, TcPageKind Kind)
{
    if (!FMaster || !Box)
        return;
    const bool xPage = Kind == pkXAxis;
    TcPlotObjectManagerCustom* m = nullptr;
    QString first = QStringLiteral("<None>"), last;
    switch (List) {
    case TcEditorNameList::None:
        return;
    case TcEditorNameList::XAxes:
        m = FMaster->XAxisManager();
        break;
    case TcEditorNameList::YAxes:
        m = FMaster->YAxisManager();
        break;
    case TcEditorNameList::GridXAxes:
        m = FMaster->XAxisManager();
        last = QStringLiteral("<All>");
        break;
    case TcEditorNameList::GridYAxes:
        m = FMaster->YAxisManager();
        last = QStringLiteral("<All>");
        break;
    case TcEditorNameList::Channels:
        m = FMaster->ChannelManager();
        first = QStringLiteral("<All>");
        break;
    case TcEditorNameList::OtherAxes:
        // On an X-axis page the other axes are the Y axes. On every other page they are the X
        // axes, and the same axes are the reverse.
        m = xPage ? static_cast<TcPlotObjectManagerCustom*>(FMaster->YAxisManager())
                  : FMaster->XAxisManager();
        break;
    case TcEditorNameList::SameAxes:
        m = xPage ? static_cast<TcPlotObjectManagerCustom*>(FMaster->XAxisManager())
                  : FMaster->YAxisManager();
        break;
    }
    if (!m)
        return;
    const auto translate = [this](const QString& t) {
        return FMaster->TranslationManager() ? FMaster->TranslationManager()->FindReplacement(t) : t;
    };
    const QString kept = Box->AsString();
    QStringList items{translate(first)};
    for (int i = 0; i < m->Count(); ++i)
        items << m->Item(i)->Name();
    if (!last.isEmpty())
        items << translate(last);
    Box->SetItems(items);
    Box->SetAsInteger(int(items.indexOf(kept)));
}

void TcPlotEditorForm::RefillPageNames(Page& P)
{
    for (Binding& b : P.Bindings)
        if (b.Field->Kind == TcEditorFieldKind::NameCombo)
            RefillNames(static_cast<TcComponentEditorComboBox*>(b.Control), b.Field->Names, P.Kind);
}

// Re-reads one page. It shows strip-only parts only for strip charts, refreshes name combos, then
// binds the selected object or disables the page's controls when nothing is selected. Axis pages
// refresh their name combos only after their controls are enabled. The list is repainted at the
// end, so changed names and colours show.
void TcPlotEditorForm::UpdatePage(TcPageKind Kind)
{
    Page& p = FPages[Kind];
    if (Kind == pkChannel)
        ShowStripParts(FChart && FChart->IsStripChart());
    if (Kind != pkXAxis && Kind != pkYAxis)
        RefillPageNames(p);
    TcPlotObject* o = Selected(Kind);
    if (!o) {
        p.Props->SetObject(nullptr);
        DisableControls(p.Table->Prefix);
        return;
    }
    EnableControls(p.Table->Prefix);
    if (Kind == pkXAxis || Kind == pkYAxis)
        RefillPageNames(p);
    p.Props->SetObject(o);
    if (auto* c = dynamic_cast<TcPlotChannelCustom*>(o); c && Kind == pkChannel)
        SetLogControls(QStringLiteral("Channel"), c->LoggingActive(), c->LogFileName());
    if (Kind == pkLabel && p.Remove)
        p.Remove->setEnabled(p.List->ItemIndex() > 0);
    p.List->viewport()->update();
}

void TcPlotEditorForm::UpdateAll()
{
    for (int k = 0; k < pkCount; ++k)
        UpdatePage(TcPageKind(k));
}

// Cursors and limits re-read only their own page. A label edit re-reads the label page, and also
// the chart page when the first label is edited. Table edits trigger no refresh. Every other kind
// re-reads all pages.
void TcPlotEditorForm::Applied(TcPageKind Kind)
{
    Page& p = FPages[Kind];
    switch (Kind) {
    case pkDataCursor:
    case pkLimit:
        UpdatePage(Kind);
        break;
    case pkLabel:
        UpdatePage(Kind);
        if (p.List->ItemIndex() == 0 && FChart)
            FChartProps.Refresh(); // the title controls show the first label
        break;
    case pkTable:
        break;
    default:
        UpdateAll();
        break;
    }
}

// Asks the master for a new object, then selects the last list entry and binds it. Kinds without
// an Add button do nothing.
void TcPlotEditorForm::AddObject(TcPageKind Kind)
{
    if (!FMaster)
        return;
    switch (Kind) {
    case pkXAxis:
        FMaster->AddXAxis();
        break;
    case pkYAxis:
        FMaster->AddYAxis();
        break;
    case pkChannel:
        FMaster->AddChannel();
        break;
    case pkDataCursor:
        FMaster->AddDataCursor();
        break;
    case pkLimit:
        FMaster->AddLimit();
        break;
    case pkLabel:
        FMaster->AddLabel();
        break;
    case pkTable:
        FMaster->AddTable();
        break;
    default:
        return;
    }
    FPages[Kind].List->SelectLast();
    UpdatePage(Kind);
    if (Kind == pkChannel)
        ClearChannelStats();
}

// Does nothing without a selection or for the first label. Removing an axis also re-reads the
// channel page, whose axis name lists change.
void TcPlotEditorForm::RemoveObject(TcPageKind Kind)
{
    Page& p = FPages[Kind];
    if (!Selected(Kind))
        return;
    if (Kind == pkLabel && p.List->ItemIndex() == 0)
        return; // the chart title stays
    p.List->DeleteSelectedObject();
    if (Kind == pkXAxis || Kind == pkYAxis)
        UpdatePage(pkChannel);
    UpdatePage(Kind);
    if (Kind == pkChannel)
        ClearChannelStats();
}

namespace
{
// Indexes of the layout menu's actions, separators not counted. The captions array and
// LayoutPopupMenuPopup's action list must keep this order.
enum { miReverse, miAddX, miAddY, miAddLabel, miDelete, miVisible, miEdit, miCount };
}

// Separators go before "Add X-Axis" and "Delete". Only Reverse and Visible can be checked. The
// states are refreshed each time the menu is about to show.
void TcPlotEditorForm::BuildLayoutMenu()
{
    FLayoutPopupMenu = new QMenu(this);
    FLayoutPopupMenu->setObjectName(QStringLiteral("LayoutPopupMenu"));
    const char* captions[miCount] = {"XY-Axes Reverse", "Add X-Axis", "Add Y-Axis", "Add Label",
                                     "Delete",          "Visible",    "Edit"};
    for (int i = 0; i < miCount; ++i) {
        if (i == miAddX || i == miDelete)
            FLayoutPopupMenu->addSeparator();
        QAction* a = FLayoutPopupMenu->addAction(QString::fromLatin1(captions[i]));
        a->setCheckable(i == miReverse || i == miVisible);
        connect(a, &QAction::triggered, this, [this, i] { LayoutMenuAction(i); });
    }
    connect(FLayoutPopupMenu, &QMenu::aboutToShow, this, [this] { LayoutPopupMenuPopup(); });
    FLayoutViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FLayoutViewer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FLayoutPopupMenu->popup(FLayoutViewer->mapToGlobal(at)); });
}

// Collects the actions without separators, so their indexes match the menu enum. Everything that
// depends on an object starts disabled. With an object under the mouse: Delete is enabled for
// axes, tables and labels other than the title, Visible for everything but data views, and Edit
// always.
void TcPlotEditorForm::LayoutPopupMenuPopup()
{
    QList<QAction*> items;
    for (QAction* a : FLayoutPopupMenu->actions())
        if (!a->isSeparator())
            items << a;
    items[miReverse]->setChecked(FMaster && FMaster->XYAxesReverse());
    items[miDelete]->setEnabled(false);
    items[miVisible]->setEnabled(false);
    items[miVisible]->setChecked(false);
    items[miEdit]->setEnabled(false);
    TcPlotLayoutObject* o = FPopupObject;
    if (!o)
        return;
    const bool firstLabel = FMaster && FMaster->LabelManager() && FMaster->LabelManager()->Count() > 0 &&
                            FMaster->LabelManager()->Item(0) == o;
    items[miDelete]->setEnabled(dynamic_cast<TcPlotAxis*>(o) || dynamic_cast<TcPlotTable*>(o) ||
                                (dynamic_cast<TcPlotLabel*>(o) && !firstLabel));
    items[miVisible]->setEnabled(!dynamic_cast<TcPlotDataView*>(o));
    items[miVisible]->setChecked(o->Visible());
    items[miEdit]->setEnabled(true);
}

// Reverse and the Add items work without an object. Delete, Visible and Edit act on the object
// chosen by the last press on the viewer, and do nothing if that object has since been removed.
void TcPlotEditorForm::LayoutMenuAction(int Item)
{
    if (!FMaster)
        return;
    switch (Item) {
    case miReverse:
        FMaster->SetXYAxesReverse(!FMaster->XYAxesReverse());
        return;
    case miAddX:
        FMaster->AddXAxis();
        return;
    case miAddY:
        FMaster->AddYAxis();
        return;
    case miAddLabel:
        FMaster->AddLabel();
        return;
    default:
        break;
    }
    TcPlotLayoutObject* o = FPopupObject;
    if (!o)
        return;
    if (Item == miDelete) {
        FreeObject(o);
        UpdateAll();
    } else if (Item == miVisible) {
        o->SetVisible(!o->Visible());
        UpdateAll();
    } else if (Item == miEdit) {
        if (!dynamic_cast<TcPlotTable*>(o)) // the tables page is not opened from here
            ShowObject(o);
    }
}

// Adds a "Copy Default" button to the Cursor and Legend tabs of an axis page's labels page
// control. If two tabs share a caption, the last one is used. Item 0 of the tab's layout is the
// row of columns that ColumnsFor inserted, and the button goes just before the stretch that Finish
// appended.
void TcPlotEditorForm::BuildCopyDefault(TcPageKind Kind)
{
    const QString prefix = FPages[Kind].Table->Prefix;
    auto* labels =
        dynamic_cast<TcComponentEditorPageControl*>(Control(prefix + QStringLiteral("LabelsPageControl")));
    if (!labels)
        return;
    for (const QString& format : {QStringLiteral("Cursor"), QStringLiteral("Legend")}) {
        QWidget* page = nullptr;
        for (int i = 0; i < labels->count(); ++i)
            if (labels->tabText(i) == format)
                page = labels->widget(i);
        if (!page)
            continue;
        auto* button =
            Named<TcComponentEditorButton>(page, prefix + format + QStringLiteral("CopyDefaultButton"));
        button->setText(QStringLiteral("Copy Default"));
        button->OnClick = [this, Kind, format](TcComponentEditorButton*) { CopyDefaultFormat(Kind, format); };
        auto* cols = static_cast<QBoxLayout*>(page->layout()->itemAt(0)->layout());
        cols->insertWidget(cols->count() - 1, button, 0, Qt::AlignTop);
    }
}

// Copies the selected axis's default label settings into the chosen format. With format "Cursor",
// the text of "LabelsPrecision" is written to "CursorPrecision". All pages are then re-read.
void TcPlotEditorForm::CopyDefaultFormat(TcPageKind Kind, const QString& Format)
{
    TcPlotObject* axis = Selected(Kind);
    if (!axis)
        return;
    // The default label format's properties and the names of the same settings of the other formats.
    const char* const pairs[][2] = {
        {"LabelsFormatStyle", "FormatStyle"},       {"DateTimeFormat", "DateTimeFormat"},
        {"LabelsPrecisionStyle", "PrecisionStyle"}, {"LabelsPrecision", "Precision"},
        {"LabelsMinLength", "MinLength"},           {"LabelsMinLengthAutoAdjust", "MinLengthAutoAdjust"}};
    for (const auto& pair : pairs)
        SetPropertyByPath(*axis, QString(), GetPropertyText(*axis, QString::fromLatin1(pair[0])),
                          Format + QString::fromLatin1(pair[1]));
    UpdateAll();
}

// Adds a Stats tab to the channel page with 11 caption and value pairs. The first five fill rows
// 0–4 of columns 0–1, and the other six fill rows 0–5 of columns 2–3, so "X-Mean", the eighth
// entry, sits at row 2, column 2. Refresh sits at row 6. FStatsDisplays keeps the same order that
// RefreshChannelStats writes its texts in.
void TcPlotEditorForm::BuildChannelStats()
{
    auto* pages = FSubPageControls[QStringLiteral("ChannelPageControl")];
    QWidget* page = pages->AddPage(QStringLiteral("Stats"));
    FacePage(page);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    const char* displays[][2] = {{"PointCount", "Point Count"},
                                 {"PointCapacity", "Point Capacity"},
                                 {"Memory", "Memory Used"},
                                 {"DataPointSize", "Data Point Size"},
                                 {"MaxDataPoints", "Max Data Points"},
                                 {"XMin", "X-Min"},
                                 {"XMax", "X-Max"},
                                 {"XMean", "X-Mean"},
                                 {"YMin", "Y-Min"},
                                 {"YMax", "Y-Max"},
                                 {"YMean", "Y-Mean"}};
    int row = 0;
    for (const auto& d : displays) {
        const int column = row < 5 ? 0 : 2;
        const int r = row < 5 ? row : row - 5;
        grid->addWidget(new QLabel(QString::fromLatin1(d[1]), page), r, column);
        auto* value = new QLabel(QStringLiteral("Click Refresh"), page);
        value->setObjectName(QStringLiteral("ChannelStats") + QString::fromLatin1(d[0]) +
                             QStringLiteral("Display"));
        value->setMinimumWidth(110);
        grid->addWidget(value, r, column + 1);
        FStatsDisplays.push_back(value);
        ++row;
    }
    auto* refresh = Named<TcComponentEditorButton>(page, QStringLiteral("ChannelStatsRefreshButton"));
    refresh->setText(QStringLiteral("Refresh"));
    refresh->OnClick = [this](TcComponentEditorButton*) { RefreshChannelStats(); };
    grid->addWidget(refresh, 6, 0);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(7, 1);
}

// "Click Refresh" asks for a new reading while a channel is selected. Without one, the values are
// blank.
void TcPlotEditorForm::ClearChannelStats()
{
    const QString text = Selected(pkChannel) ? QStringLiteral("Click Refresh") : QString();
    for (QLabel* l : FStatsDisplays)
        l->setText(text);
}

// Recomputes the channel's running minimum, maximum and mean first. X and Y values are formatted
// by the channel's axis, or with 15 significant digits when it has no axis.
void TcPlotEditorForm::RefreshChannelStats()
{
    auto* c = dynamic_cast<TcPlotChannelCustom*>(Selected(pkChannel));
    if (!c) {
        ClearChannelStats();
        return;
    }
    c->ReCalcRunningMinMaxMean();
    const auto value = [](TcPlotAxis* axis, double v) {
        return axis ? axis->GetLabelText(v) : QString::number(v, 'g', 15);
    };
    TcPlotAxis* x = c->XAxis();
    TcPlotAxis* y = c->YAxis();
    const QString texts[] = {QString::number(c->Count()),
                             QString::number(c->Capacity()),
                             QString::number(c->MemoryUsed()) + QStringLiteral(" Bytes"),
                             QString::number(c->DataPointSize()) + QStringLiteral(" Bytes"),
                             QString::number(c->MaxDataPoints()),
                             value(x, c->RunningXMin()),
                             value(x, c->RunningXMax()),
                             value(x, c->RunningXMean()),
                             value(y, c->RunningYMin()),
                             value(y, c->RunningYMax()),
                             value(y, c->RunningYMean())};
    for (std::size_t i = 0; i < FStatsDisplays.size(); ++i)
        FStatsDisplays[i]->setText(texts[i]);
}

// Managers are asked first, in page-kind order. If none holds the object, its type decides. An
// unknown object gives pkCount with Found set to false.
TcPlotEditorForm::TcPageKind TcPlotEditorForm::KindOf(const TcPlotObject* Object, bool* Found) const
{
    *Found = true;
    for (int k = 0; k < pkCount; ++k)
        if (TcPlotObjectManagerCustom* m = Manager(TcPageKind(k)); m && m->GetIndex(Object) >= 0)
            return TcPageKind(k);
    if (dynamic_cast<const TcPlotToolBar*>(Object))
        return pkToolBar;
    if (dynamic_cast<const TcPlotLegend*>(Object))
        return pkLegend;
    if (dynamic_cast<const TcPlotXAxis*>(Object))
        return pkXAxis;
    if (dynamic_cast<const TcPlotYAxis*>(Object))
        return pkYAxis;
    if (dynamic_cast<const TcPlotChannelCustom*>(Object))
        return pkChannel;
    if (dynamic_cast<const TcPlotDataView*>(Object))
        return pkDataView;
    if (dynamic_cast<const TcPlotDataCursor*>(Object))
        return pkDataCursor;
    if (dynamic_cast<const TcPlotLimit*>(Object))
        return pkLimit;
    if (dynamic_cast<const TcPlotLabel*>(Object))
        return pkLabel;
    if (dynamic_cast<const TcPlotTable*>(Object))
        return pkTable;
    *Found = false;
    return pkCount;
}

// Appends the new object to its page's list, selects it and binds it.
void TcPlotEditorForm::ObjectInserted(TcPlotObject* Object)
{
    bool found = false;
    const TcPageKind k = KindOf(Object, &found);
    if (!found)
        return;
    FPages[k].List->AddObject(QString(), Object);
    FPages[k].List->SelectLast();
    UpdatePage(k);
}

// Removes the object from every list that holds it, and forgets it as the menu's object and in the
// viewer.
void TcPlotEditorForm::ObjectRemoved(TcPlotObject* Object)
{
    if (Object == FPopupObject)
        FPopupObject = nullptr; // a menu opened later offers nothing for it
    if (FLayoutViewer && dynamic_cast<TcPlotLayoutObject*>(Object))
        FLayoutViewer->ShowLayoutOf(FMaster); // the viewer forgets a block it may hold
    for (Page& p : FPages)
        if (p.List && p.List->IndexOfObject(Object) >= 0) {
            p.List->DeleteObjectIndex(Object);
            UpdatePage(p.Kind); // the page no longer edits the object that is going
        }
}

// Only axes and channels appear in name combos. Each name combo that still shows the old name is
// refilled, and the new name is selected. Other and Same lists first resolve to X or Y: SameAxes
// on the X-axis page compares true with true and becomes XAxes, while OtherAxes there becomes
// YAxes.
void TcPlotEditorForm::ObjectRenamed(TcPlotObject* Object)
{
    bool found = false;
    const TcPageKind k = KindOf(Object, &found);
    if (!found || (k != pkXAxis && k != pkYAxis && k != pkChannel))
        return;
    const QString old = Object->NameOld();
    for (Page& p : FPages)
        for (Binding& b : p.Bindings) {
            if (b.Field->Kind != TcEditorFieldKind::NameCombo)
                continue;
            auto* box = static_cast<TcComponentEditorComboBox*>(b.Control);
            if (box->AsString() != old)
                continue;
            TcEditorNameList list = b.Field->Names;
            // The axis pages' reference lists offer the axes of the page's orientation or the other.
            if (list == TcEditorNameList::OtherAxes || list == TcEditorNameList::SameAxes)
                list = (list == TcEditorNameList::SameAxes) == (p.Kind == pkXAxis) ? TcEditorNameList::XAxes
                                                                                   : TcEditorNameList::YAxes;
            const bool matches =
                (k == pkXAxis && (list == TcEditorNameList::XAxes || list == TcEditorNameList::GridXAxes)) ||
                (k == pkYAxis && (list == TcEditorNameList::YAxes || list == TcEditorNameList::GridYAxes)) ||
                (k == pkChannel && list == TcEditorNameList::Channels);
            if (!matches)
                continue;
            RefillNames(box, list, p.Kind);
            box->SetAsInteger(box->findText(Object->Name()));
        }
}

// Labels are never selected this way. Other objects are shown as ShowObject does.
bool TcPlotEditorForm::SelectObject(TcPlotObject* Object)
{
    return !dynamic_cast<TcPlotLabel*>(Object) && ShowObject(Object);
}

// Switches to the tab that holds the object's list (list, then group box, then tab page), selects
// the object and binds it. It returns false for an unknown kind or an object that is not in the
// list.
bool TcPlotEditorForm::ShowObject(TcPlotObject* Object)
{
    bool found = false;
    const TcPageKind k = KindOf(Object, &found);
    if (!found)
        return false;
    const int index = FPages[k].List->IndexOfObject(Object);
    if (index < 0)
        return false;
    FPageControl->setCurrentWidget(FPages[k].List->parentWidget()->parentWidget());
    FPages[k].List->SetItemIndex(index);
    UpdatePage(k);
    return true;
}

// Binds the chart to the Control tab and sets its log controls. When there is a chart, properties,
// data and annotation pickers start in the chart's folder for their kind of file.
void TcPlotEditorForm::LoadChartPage()
{
    FChartProps.SetObject(FChart);
    SetLoggingControls();
    if (!FChart)
        return;
    // The file pickers start in the chart's folders for each kind of file.
    const std::pair<const char*, QString> folders[] = {
        {"ControlPropertiesOpenPicker", FChart->DefaultPropertyDirectory()},
        {"ControlPropertiesSavePicker", FChart->DefaultPropertyDirectory()},
        {"ControlDataOpenPicker", FChart->DefaultDataDirectory()},
        {"ControlDataSavePicker", FChart->DefaultDataDirectory()},
        {"ControlAnnotationOpenPicker", FChart->DefaultAnnotationDirectory()},
        {"ControlAnnotationSavePicker", FChart->DefaultAnnotationDirectory()}};
    for (const auto& [name, folder] : folders)
        if (auto* choice = dynamic_cast<TcFileChoice*>(Control(QString::fromLatin1(name))))
            choice->DefaultDir = folder;
}

void TcPlotEditorForm::SetLoggingControls()
{
    if (FChart)
        SetLogControls(QStringLiteral("Control"), FChart->LoggingActive(), FChart->LogFileName());
}

// While logging is active, the file name edit, its picker and Activate are off and Deactivate is
// on. When logging is inactive, this is reversed. The picker always receives the current log file
// name.
void TcPlotEditorForm::SetLogControls(const QString& Prefix, bool Active, const QString& FileName)
{
    if (auto* e = dynamic_cast<TcComponentEditorEdit*>(Control(Prefix + QStringLiteral("LogFileNameEdit")))) {
        if (Active)
            e->DisableNoClear(); // its text stays shown
        else
            e->Enable();
    }
    if (auto* picker = dynamic_cast<TcComponentEditorOpenPicker*>(
            Control(Prefix + QStringLiteral("LogFileNamePicker")))) {
        picker->FileName = FileName;
        picker->setEnabled(!Active);
    }
    if (QWidget* on = Control(Prefix + QStringLiteral("LogActivateButton")))
        on->setEnabled(!Active);
    if (QWidget* off = Control(Prefix + QStringLiteral("LogDeactivateButton")))
        off->setEnabled(Active);
}

// Shows or hides every control of a strip-only field. Then it hides or shows the channel tabs
// whose fields are all strip-only, keyed by the outer part of the sub-page path. A tab whose
// fields are strip-only and normal stays visible.
void TcPlotEditorForm::ShowStripParts(bool Value)
{
    for (const QPointer<QWidget>& w : FStripControls)
        if (w)
            w->setVisible(Value);
    // The tabs whose fields all belong to strip charts.
    std::map<QString, bool> stripOnly;
    for (const TcEditorField& f : ChannelPageTable().Fields) {
        auto [it, fresh] = stripOnly.emplace(f.SubPage.section(QLatin1Char('|'), 0, 0), f.StripOnly);
        if (!fresh)
            it->second = it->second && f.StripOnly;
    }
    TcComponentEditorPageControl* pages = FSubPageControls[QStringLiteral("ChannelPageControl")];
    for (int i = 0; pages && i < pages->count(); ++i)
        if (auto it = stripOnly.find(pages->tabText(i)); it != stripOnly.end() && it->second)
            pages->setTabVisible(i, Value);
}

// A command that returns false has its error text shown in a chart message box.
void TcPlotEditorForm::RunFileCommand(const std::function<bool(QString* Error)>& Command)
{
    QString error;
    if (!Command(&error))
        ShowChartMessage(this, error);
}

namespace
{
// A hook whose chart errors are reported as a file command's error text.
std::function<bool(QString*)> Logging(const std::function<void()>& hook)
{
    return [hook](QString* error) { return CatchChartError(hook, error); };
}
} // namespace

// Does nothing when no button with this name exists, for example when a table lacks that field.
void TcPlotEditorForm::OnButton(const char* name, std::function<void()> action)
{
    if (auto* b = dynamic_cast<TcComponentEditorButton*>(Control(QString::fromLatin1(name))))
        b->OnClick = [action = std::move(action)](TcComponentEditorButton*) { action(); };
}

void TcPlotEditorForm::OnOpenPicker(const char* name, std::function<void(const QString&)> action)
{
    if (auto* p = dynamic_cast<TcComponentEditorOpenPicker*>(Control(QString::fromLatin1(name))))
        p->OnChange = [action = std::move(action)](TcComponentEditorOpenPicker* s) { action(s->FileName); };
}

void TcPlotEditorForm::OnSavePicker(const char* name, std::function<void(const QString&)> action)
{
    if (auto* p = dynamic_cast<TcComponentEditorSavePicker*>(Control(QString::fromLatin1(name))))
        p->OnChange = [action = std::move(action)](TcComponentEditorSavePicker* s) { action(s->FileName); };
}

std::function<void(const QString&)> TcPlotEditorForm::ToLogEdit(const char* edit)
{
    // A chosen log file goes into the edit, which writes it to the object.
    return [this, edit](const QString& file) {
        if (auto* e = dynamic_cast<TcComponentEditorEdit*>(Control(QString::fromLatin1(edit)))) {
            e->SetAsString(file);
            // The update handler is called directly after the text is set, so the picked file goes
            // through the edit's binding.
            if (e->OnUpdate)
                e->OnUpdate(e);
        }
    };
}

// Both need controls made by the Control and Channel tables, so they run after all pages are
// built.
void TcPlotEditorForm::BuildFileCommands()
{
    BuildChannelFileCommands();
    BuildChartFileCommands();
}

// The selected channel's files and log.
void TcPlotEditorForm::BuildChannelFileCommands()
{
    // The channel is looked up at each click, so a command acts on whichever channel is selected
    // then.
    const auto channel = [this] { return dynamic_cast<TcPlotChannelCustom*>(Selected(pkChannel)); };
    OnButton("ChannelLogActivateButton", [this, channel] {
        if (TcPlotChannelCustom* c = channel())
            RunFileCommand(Logging([c] { c->LogActivate(false); }));
        // The page is re-read even when no channel is selected, so the log controls follow the
        // current state.
        UpdatePage(pkChannel);
    });
    OnButton("ChannelLogDeactivateButton", [this, channel] {
        if (TcPlotChannelCustom* c = channel())
            RunFileCommand(Logging([c] { c->LogDeactivate(); }));
        UpdatePage(pkChannel);
    });
    OnOpenPicker("ChannelLogFileNamePicker", ToLogEdit("ChannelLogFileNameEdit"));
    // The command captures the file and channel by reference. It runs within the picker's handler,
    // before they go out of scope.
    OnOpenPicker("ChannelPropertiesOpenPicker", [this, channel](const QString& file) {
        if (TcPlotChannelCustom* c = channel())
            RunFileCommand([&](QString* e) { return c->LoadPropertiesFromFile(file, e); });
        UpdatePage(pkChannel);
    });
    OnSavePicker("ChannelPropertiesSavePicker", [this, channel](const QString& file) {
        if (TcPlotChannelCustom* c = channel())
            RunFileCommand([&](QString* e) { return c->SavePropertiesToFile(file, e); });
    });
    OnOpenPicker("ChannelDataOpenPicker", [this, channel](const QString& file) {
        if (TcPlotChannelCustom* c = channel())
            RunFileCommand([&](QString* e) { return c->LoadDataFromFile(file, true, e); });
    });
    OnSavePicker("ChannelDataSavePicker", [this, channel](const QString& file) {
        if (TcPlotChannelCustom* c = channel())
            RunFileCommand([&](QString* e) { return c->SaveDataToFile(file, e); });
    });
}

// The chart's files and log.
void TcPlotEditorForm::BuildChartFileCommands()
{
    OnButton("ControlLogActivateButton", [this] {
        if (FChart)
            RunFileCommand(Logging([this] { FChart->LogActivate(false); }));
        // Re-reads the log controls, so Activate and Deactivate match the chart's state after the
        // attempt.
        SetLoggingControls();
    });
    OnButton("ControlLogDeactivateButton", [this] {
        if (FChart)
            RunFileCommand(Logging([this] { FChart->LogDeactivate(); }));
        SetLoggingControls();
    });
    OnOpenPicker("ControlLogFileNamePicker", ToLogEdit("ControlLogFileNameEdit"));
    OnOpenPicker("ControlPropertiesOpenPicker", [this](const QString& file) {
        if (!FChart)
            return;
        RunFileCommand([&](QString* e) { return FChart->LoadPropertiesFromFile(file, e); });
        // Loaded properties can change anything, so the chart is re-bound to the Control tab and
        // every page is re-read.
        LoadChartPage();
        UpdateAll();
    });
    OnSavePicker("ControlPropertiesSavePicker", [this](const QString& file) {
        if (FChart)
            RunFileCommand([&](QString* e) { return FChart->SavePropertiesToFile(file, e); });
    });
    OnOpenPicker("ControlDataOpenPicker", [this](const QString& file) {
        if (FChart)
            RunFileCommand([&](QString* e) { return FChart->LoadDataFromFile(file, true, e); });
    });
    OnSavePicker("ControlDataSavePicker", [this](const QString& file) {
        if (FChart)
            RunFileCommand([&](QString* e) { return FChart->SaveDataToFile(file, e); });
    });
    OnOpenPicker("ControlAnnotationOpenPicker", [this](const QString& file) {
        if (FChart)
            RunFileCommand([&](QString* e) { return FChart->LoadAnnotationsFromFile(file, e); });
    });
    OnSavePicker("ControlAnnotationSavePicker", [this](const QString& file) {
        if (FChart)
            RunFileCommand([&](QString* e) { return FChart->SaveAnnotationsToFile(file, e); });
    });
}

} // namespace chart
