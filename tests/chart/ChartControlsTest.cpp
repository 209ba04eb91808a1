// The chart library's check box and radio group, the chart's table, transparency over the parent,
// colour schemes applied to a control, the data cursor's popup menu opened on the chart and the
// channel's Tag. Presses land where a grab of the control shows the thing pressed.
#include "ChartFixture.h"
#include "ErrorOf.h"
#include "PropertyTableCheck.h"

#include "chart/component/CheckBox.h"
#include "chart/component/RadioGroup.h"
#include "chart/parts/PlotTable.h"
#include "chart/view/XYPlot.h"
#include "framework/Events.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace
{

using namespace chart;
using namespace charttest;

// The bounding boxes of the connected areas of one colour (4-neighbourhood), in scan order.
std::vector<QRect> Blobs(const QImage& Image, fw::TColor Colour)
{
    // Blobs converts the picture to RGB32 so that each pixel reads as one packed QRgb. The result
    // is the bounding box of each group of same-coloured pixels that touch along an edge.
    const QImage img = Image.convertToFormat(QImage::Format_RGB32);
    // The alpha bits are set both on the wanted colour and on each pixel read, so only red, green
    // and blue decide whether a pixel matches.
    const QRgb want = fw::ToQColor(Colour).rgb() | 0xFF000000u;
    const int W = img.width(), H = img.height();
    // One flag per pixel, indexed y * W + x. A pixel is marked when it is pushed rather than when
    // it is popped, so no pixel enters the stack twice and each pixel belongs to at most one blob.
    std::vector<char> seen(std::size_t(W * H), 0);
    std::vector<QRect> out;
    // The scan runs row by row, left to right. Blobs therefore come out in the order of their
    // first pixel met: the topmost row first, then the leftmost pixel within that row.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (seen[std::size_t(y * W + x)] || (img.pixel(x, y) | 0xFF000000u) != want)
                continue;
            // Each new blob starts as its seed pixel and is flood-filled with an explicit stack.
            // The box grows by the union with every popped pixel. For example, pixels (2,3), (3,3)
            // and (3,4) give QRect(2,3,2,2).
            QRect box(x, y, 1, 1);
            std::vector<QPoint> stack{{x, y}};
            seen[std::size_t(y * W + x)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                // Only the four edge neighbours are followed, so two pixels that touch only at a
                // corner end up in separate blobs.
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    // The bounds are checked before seen or pixel() is indexed, and the
                    // short-circuit order keeps an off-picture neighbour from being read.
                    if (q.x() < 0 || q.y() < 0 || q.x() >= W || q.y() >= H ||
                        seen[std::size_t(q.y() * W + q.x())] || (img.pixel(q) | 0xFF000000u) != want)
                        continue;
                    seen[std::size_t(q.y() * W + q.x())] = 1;
                    stack.push_back(q);
                }
            }
            out.push_back(box);
        }
    return out;
}

// Mouse builds one mouse event at a widget-local point, with the global point mapped from it, and
// sends it synchronously. A release reports no held buttons, and a move reports no acting button
// but holds the given one, as in a drag.
void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press and a release, with no move between them.
void Click(QWidget* w, QPoint press, QPoint release, Qt::MouseButton button = Qt::LeftButton)
{
    // Because no move event comes between them, the widget learns the release point only from the
    // release event itself. This lets tests press in one place and release in another.
    Mouse(w, QEvent::MouseButtonPress, press, button);
    Mouse(w, QEvent::MouseButtonRelease, release, button);
}

// Black pixels inside a rectangle of a picture.
int BlackIn(const QImage& image, const QRect& r)
{
    // Both edges of the rectangle are included (top to bottom, left to right), and only pixels
    // exactly equal to black in RGB are counted.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y).rgb() == QColor(Qt::black).rgb() ? 1 : 0;
    return n;
}

// Only Space carries a text (" "); every other key is sent with empty text. The event goes
// synchronously to the widget, whether or not it has focus.
void Key(QWidget* w, int key, bool press)
{
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
                key == Qt::Key_Space ? " " : "");
    QApplication::sendEvent(w, &e);
}

// A parent painted in one colour, shown, holding the controls.
struct Parent : QWidget {
    // The background is filled from the palette's Window colour. The transparency test later
    // compares a control's pixels with this same colour.
    Parent()
    {
        resize(400, 300);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x20, 0x60, 0x40));
        setPalette(pal);
        setAutoFillBackground(true);
    }
};

// Made before the fixtures' widgets.
struct AppFirst {
    // EnsureApp runs in a constructor so that it takes part in the member-initialisation order of
    // the fixtures that hold an AppFirst.
    AppFirst() { EnsureApp(); }
};

class ChartControls : public ::testing::Test
{
  protected:
    // Processing events after show lets the parent and its children lay out and paint before any
    // grab is taken.
    void Show()
    {
        FParent.show();
        QApplication::processEvents();
    }
    // FApp is declared before FParent. Members are built in declaration order, so the application
    // exists before the first widget is made.
    AppFirst FApp;
    Parent FParent;
};

// The check box's box: the white square in its picture.
QRect BoxOf(TcCheckBox& box)
{
    // The first white blob at least 8 by 8 in scan order is taken as the square, and smaller white
    // areas are skipped. An empty rectangle means that none was found, which the test checks with
    // isNull.
    for (const QRect& r : Blobs(box.grab().toImage(), fw::clWhite))
        if (r.width() >= 8 && r.height() >= 8)
            return r;
    return {};
}

// Recorder appends one entry per handler call, in firing order, so a test can check both which
// events fired and their sequence. The handlers hold a pointer to the Recorder, so it must stay
// alive while the control can still fire them.
struct Recorder {
    std::vector<std::string> Events;
    void Watch(TcCheckBox& b)
    {
        b.OnChange = [this](TcCheckBox*) { Events.push_back("change"); };
        b.OnChangeUser = [this](TcCheckBox*) { Events.push_back("user"); };
    }
    void Watch(TcRadioGroup& g)
    {
        // The entry reads ItemIndex when the handler runs, so it records the index after the
        // change, as in "change 3".
        g.OnChange = [this, &g](TcRadioGroup*) {
            Events.push_back("change " + std::to_string(g.ItemIndex()));
        };
        g.OnChangeUser = [this](TcRadioGroup*) { Events.push_back("user"); };
    }
};

// Four cases share one Recorder: a release outside, a left click on the square, a right click, and
// Space pressed and released.
TEST_F(ChartControls, CheckBoxTogglesOnAReleaseInsideOnlyAndTellsUserChanges)
{
    auto* box = new TcCheckBox(&FParent);
    box->SetBounds(20, 20, 120, 20);
    Show();
    const QRect square = BoxOf(*box);
    ASSERT_FALSE(square.isNull()) << "the box is drawn";
    Recorder r;
    r.Watch(*box);

    // The release point lies 30 pixels beyond the control's right edge, level with the square's
    // centre.
    Click(box, square.center(), QPoint(box->Width() + 30, square.center().y()));
    EXPECT_FALSE(box->Checked()) << "released outside";
    EXPECT_TRUE(r.Events.empty());

    // Before the first toggle the square holds no black pixel. After the toggle at least 15 black
    // pixels must appear inside the same rectangle.
    EXPECT_EQ(BlackIn(box->grab().toImage(), square), 0);
    Click(box, square.center(), square.center());
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(r.Events, (std::vector<std::string>{"change", "user"}));
    EXPECT_GE(BlackIn(box->grab().toImage(), square), 15) << "the check mark shows";

    r.Events.clear();
    // The events are cleared before the right click, so the expected list at the end holds only
    // the Space toggle's two entries. That proves the right click fired nothing.
    Click(box, square.center(), square.center(), Qt::RightButton);
    EXPECT_TRUE(box->Checked()) << "only the left button toggles";

    Key(box, Qt::Key_Space, true);
    Key(box, Qt::Key_Space, false);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(r.Events, (std::vector<std::string>{"change", "user"}));
}

// A change made from code fires OnChange without OnChangeUser. An OnRequestEdit handler that sets
// canEdit to false blocks the change and every event. Setting the value it already has does not
// ask at all.
TEST_F(ChartControls, CheckBoxCodeChangesAndRefusedEdits)
{
    TcCheckBox box(&FParent);
    Recorder r;
    r.Watch(box);
    box.SetChecked(true);
    EXPECT_EQ(r.Events, std::vector<std::string>{"change"}) << "a change from code is not a user change";
    r.Events.clear();
    std::vector<QString> asked;
    box.OnRequestEdit = [&](TcComponent*, const QString& name, bool& canEdit) {
        asked.push_back(name);
        canEdit = false;
    };
    box.SetChecked(false);
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(r.Events.empty());
    EXPECT_EQ(asked, std::vector<QString>{"Checked"});
    box.SetChecked(true);
    EXPECT_EQ(asked.size(), 1u) << "no request without a change";
}

// "Mute" has four characters, and the expected width is 6 * 4 + 20 = 44. With the box on the right
// (taLeftJustify), the left edge moves from 50 to 50 + 97 - 44 = 103, so the right edge stays at
// 147.
TEST_F(ChartControls, CheckBoxAutoSizeFollowsTheCaption)
{
    MetricsScope metrics;
    struct Case {
        const char* name;
        TLeftRight alignment;
        int left, width;
    };
    for (const Case& c :
         {Case{"box at the left keeps the left edge", taRightJustify, 50, 6 * 4 + 20},
          Case{"box at the right keeps the right edge", taLeftJustify, 50 + 97 - 44, 6 * 4 + 20}}) {
        SCOPED_TRACE(c.name);
        TcCheckBox box(&FParent);
        // A fresh check box is 97 wide. This is checked before SetBounds, which resets the width
        // to 97 anyway.
        EXPECT_EQ(box.Width(), 97) << "construction does not size";
        box.SetBounds(50, 10, 97, 17);
        box.SetAlignment(c.alignment);
        box.SetCaption(QStringLiteral("Mute"));
        EXPECT_EQ(box.Left(), c.left);
        EXPECT_EQ(box.Width(), c.width);
        EXPECT_EQ(box.Height(), 13 + 4);
    }
    // With AutoSize off, a caption far longer than "Mute" leaves the width at its default of 97.
    TcCheckBox fixed(&FParent);
    fixed.SetAutoSize(false);
    fixed.SetCaption(QStringLiteral("A much longer caption"));
    EXPECT_EQ(fixed.Width(), 97);
}

// The items' buttons: white squares below the caption, in item order (columns fill downwards).
std::vector<QPoint> ItemButtons(TcRadioGroup& g)
{
    // Only white blobs between 5 and 9 pixels on each side count as item buttons. Larger white
    // areas are left out.
    std::vector<QRect> found;
    for (const QRect& r : Blobs(g.grab().toImage(), fw::clWhite))
        if (r.width() <= 9 && r.height() <= 9 && r.width() >= 5 && r.height() >= 5)
            found.push_back(r);
    // Blobs are grouped into columns by left / 20 and sorted by top within a column. For example,
    // buttons at left 12 and 15 share bucket 0 and are ordered by top, while one at left 160 falls
    // in bucket 8 and comes after them.
    std::sort(found.begin(), found.end(), [](const QRect& a, const QRect& b) {
        return a.left() / 20 != b.left() / 20 ? a.left() < b.left() : a.top() < b.top();
    });
    std::vector<QPoint> out;
    for (const QRect& r : found)
        out.push_back(r.center());
    return out;
}

// With four items in two columns, items 0 and 1 fill the first column and items 2 and 3 the
// second. Items 0 and 2 therefore share a row.
TEST_F(ChartControls, RadioGroupSelectsThePressedItemWhenReleasedOnIt)
{
    auto* g = new TcRadioGroup(&FParent);
    g->SetBounds(10, 10, 300, 120);
    g->SetItems({"Low", "Mid", "High", "Top"});
    g->SetColumns(2);
    Show();
    std::vector<QPoint> items = ItemButtons(*g);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_LT(items[0].x(), items[2].x()) << "the third item starts the second column";
    EXPECT_EQ(items[0].y(), items[2].y());
    Recorder r;
    r.Watch(*g);

    // A press on item 3 followed by a release on item 1 selects nothing, so the default index 0
    // stays and no event fires.
    Click(g, items[3], items[1]);
    EXPECT_EQ(g->ItemIndex(), 0) << "pressed on one item, released on another";
    EXPECT_TRUE(r.Events.empty());

    Click(g, items[3], items[3]);
    EXPECT_EQ(g->ItemIndex(), 3);
    EXPECT_EQ(r.Events, (std::vector<std::string>{"change 3", "user"}));

    r.Events.clear();
    // The press lands two pixels below the button's centre and must still hit item 2.
    Click(g, items[2] + QPoint(0, 2), items[2] + QPoint(0, 2));
    EXPECT_EQ(g->ItemIndex(), 2) << "a press near the button's centre";
}

// The arrow keys wrap at both ends. With no item chosen (-1), Up keeps none and Down takes the
// first. Key changes may fire OnChange, but never OnChangeUser.
TEST_F(ChartControls, RadioGroupKeysWrapAndAreNotUserChanges)
{
    auto* g = new TcRadioGroup(&FParent);
    g->SetItems({"A", "B", "C"});
    Recorder r;
    r.Watch(*g);
    struct Step {
        const char* name;
        int start, key, want;
    };
    for (const Step& s : {Step{"down on the last goes to the first", 2, Qt::Key_Down, 0},
                          Step{"right steps on", 0, Qt::Key_Right, 1},
                          Step{"up on the first goes to the last", 0, Qt::Key_Up, 2},
                          Step{"up with none keeps none", -1, Qt::Key_Up, -1},
                          Step{"down with none takes the first", -1, Qt::Key_Down, 0}}) {
        SCOPED_TRACE(s.name);
        g->SetItemIndex(s.start);
        // Events are cleared after SetItemIndex, so the change that SetItemIndex itself fires is
        // not counted as a key's.
        r.Events.clear();
        Key(g, s.key, true);
        Key(g, s.key, false);
        EXPECT_EQ(g->ItemIndex(), s.want);
        // Only the absence of "user" entries is checked; "change" entries are allowed.
        for (const std::string& e : r.Events)
            EXPECT_NE(e, "user");
    }
}

// With no items set yet, the index reads 0. Emptying the items gives -1, an index past the end is
// clamped to the last item (10 becomes 2), and a column count below 1 is ignored.
TEST_F(ChartControls, RadioGroupIndexAndLayoutRules)
{
    TcRadioGroup g(&FParent);
    EXPECT_EQ(g.ItemIndex(), 0) << "before any items change";
    g.SetItems({});
    EXPECT_EQ(g.ItemIndex(), -1);
    g.SetItems({"a", "b", "c"});
    g.SetItemIndex(10);
    EXPECT_EQ(g.ItemIndex(), 2);
    g.SetItems({});
    EXPECT_EQ(g.ItemIndex(), -1);
    g.SetColumns(0);
    EXPECT_EQ(g.Columns(), 1) << "below 1 is ignored";

    const TcRadioGroupLayout l = RadioGroupLayout(200, 100, 13, 7, 3);
    EXPECT_EQ(l.MaxRows, 3);
    // Item i sits in column i / MaxRows and row i % MaxRows. With MaxRows 3, item 6 is at column
    // 2, row 0, and item 2 is at column 0, row 2, which shares the first item's X.
    const TPoint first = RadioItemCentre(l, 0), sixth = RadioItemCentre(l, 6), third = RadioItemCentre(l, 2);
    EXPECT_EQ(sixth.Y, first.Y) << "item 6 sits in row 0";
    EXPECT_EQ(sixth.X, first.X + 2 * int(l.ColSpacing)) << "in column 2";
    EXPECT_EQ(third.X, first.X);
}

// The group keeps its default height. The first click comes before any paint, so no layout exists
// yet and nothing can be hit.
TEST_F(ChartControls, ShortRadioGroupNeverDividesByAZeroSpacing)
{
    auto* g = new TcRadioGroup(&FParent);
    g->SetItems({"On", "Off"});
    Recorder r;
    r.Watch(*g);
    Click(g, QPoint(20, 10), QPoint(20, 10));
    EXPECT_EQ(g->ItemIndex(), 0) << "before the first paint nothing is under the mouse";
    Show();
    (void)g->grab();
    EXPECT_LE(g->LastLayout().RowSpacing, 0) << "17 pixels leave no room for two rows";
    // When the spacing is zero or negative, the hit test returns -1 instead of dividing by the
    // spacing.
    EXPECT_EQ(RadioGroupHitTest(g->LastLayout(), 20, 10), -1);
    Click(g, QPoint(20, 10), QPoint(20, 10));
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_TRUE(r.Events.empty());
    // Making the width 10 for four items in two columns leaves the column spacing at or below
    // zero, so the same -1 rule applies across columns.
    TcRadioGroupLayout columns = RadioGroupLayout(10, 100, 13, 4, 2);
    EXPECT_LE(columns.ColSpacing, 0);
    EXPECT_EQ(RadioGroupHitTest(columns, 5, 30), -1);
}

TEST_F(ChartControls, ControlsPaintOverTheirParentsPicture)
{
    auto* box = new TcCheckBox(&FParent);
    box->SetBounds(30, 30, 120, 20);
    auto* g = new TcRadioGroup(&FParent);
    g->SetBounds(30, 80, 200, 80);
    g->SetItems({"A", "B"});
    Show();
    const QColor parent(0x20, 0x60, 0x40);
    // Both controls are transparent by default. A pixel four pixels in from the right edge, just
    // above the middle, must show the parent's colour.
    for (TcCustomComponent* c : std::initializer_list<TcCustomComponent*>{box, g}) {
        const QImage img = c->grab().toImage();
        EXPECT_TRUE(c->Transparent());
        EXPECT_EQ(img.pixelColor(c->Width() - 4, c->Height() / 2 - 1).rgb(), parent.rgb())
            << c->metaObject()->className();
    }
    // Moving the control marks the parent's picture for capture again, and the next grab, which
    // paints, clears that mark.
    box->SetBounds(40, 30, 120, 20);
    EXPECT_TRUE(box->TransparentCapturePending()) << "a move takes the parent's picture again";
    (void)box->grab();
    EXPECT_FALSE(box->TransparentCapturePending());
}

// The library file supplies "Red" and "Broken", and the user file supplies "Off". The category
// names "Colours" and "colours" merge into one category, so there is one category with three
// schemes, and the user's scheme comes last at index 2.
TEST_F(ChartControls, SchemesLoadFromBothFilesAndApplyWholeOrNotAtAll)
{
    QTemporaryDir lib, user;
    // ASSERT_TRUE inside this lambda returns only from the lambda, not from the test. The file is
    // closed when f goes out of scope.
    auto write = [](const QString& path, const char* text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(lib.filePath("TcCheckBox.xml"),
          "<SchemeTypes>\r\n<SchemeType>\r\n<Name>Colours</Name>\r\n"
          "<Scheme>\r\n<Name>Red</Name>\r\n<Properties>\r\n<Font.Color>255</Font.Color>\r\n"
          "<checked>5</checked>\r\n</Properties>\r\n</Scheme>\r\n"
          "<Scheme>\r\n<Name>Broken</Name>\r\n<Properties>\r\n<Caption>Changed</Caption>\r\n"
          "<Font.Color>red</Font.Color>\r\n</Properties>\r\n</Scheme>\r\n"
          "</SchemeType>\r\n</SchemeTypes>\r\n");
    write(user.filePath("TcCheckBoxUser.xml"),
          "<SchemeTypes>\r\n<SchemeType>\r\n<Name>colours</Name>\r\n"
          "<Scheme>\r\n<Name>Off</Name>\r\n<Properties>\r\n<Checked>false</Checked>\r\n"
          "</Properties>\r\n</Scheme>\r\n</SchemeType>\r\n</SchemeTypes>\r\n");
    // For the current user, only names starting "User" resolve, to the user directory. Otherwise,
    // names starting "Library" resolve to the library directory and all other names to a directory
    // that does not exist.
    SetThemeSettings([&](bool currentUser, const QString& name) {
        if (currentUser)
            return name.startsWith(QLatin1String("User")) ? user.path() : QString();
        return name.startsWith(QLatin1String("Library")) ? lib.path() : QStringLiteral("/nonexistent");
    });
    TcCheckBox box(&FParent);
    QString error;
    const bool loaded = box.LoadThemes(&error);
    // The hook is removed before the ASSERT so that a failed load does not leave it in place for
    // later tests.
    SetThemeSettings(nullptr);
    ASSERT_TRUE(loaded) << error.toStdString();
    ASSERT_EQ(box.GetThemeCategoryCount(), 1);
    EXPECT_EQ(box.GetThemeCategorySchemeCount(0), 3);
    EXPECT_FALSE(box.GetThemeCategorySchemeIsUser(0, 0));
    EXPECT_TRUE(box.GetThemeCategorySchemeIsUser(0, 2));

    // Red's lower-case <checked> entry still reaches the Checked property.
    EXPECT_TRUE(box.ApplyScheme(0, 0, &error)) << error.toStdString();
    EXPECT_EQ(box.Font().Color(), 255) << "Font.Color = 255 makes the font red";
    EXPECT_TRUE(box.Checked()) << "a Boolean takes 5 as true";
    EXPECT_TRUE(box.ApplyScheme(0, 2));
    EXPECT_FALSE(box.Checked());

    // "Broken" sets Caption before its bad Font.Color. The caption staying "Caption" shows that a
    // failing scheme rolls back or skips every property it lists.
    EXPECT_FALSE(box.ApplyScheme(0, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(box.Caption(), "Caption") << "a scheme with a bad value changes nothing";
    // A category index beyond the single loaded one fails.
    EXPECT_FALSE(box.ApplyScheme(3, 0));

    // The user file is rewritten malformed. The new hook finds it only through the
    // non-current-user lookup, since the current user now resolves to nothing.
    write(user.filePath("TcCheckBoxUser.xml"), "<SchemeTypes>\r\n<Oops>\r\n</SchemeTypes>\r\n");
    SetThemeSettings([&](bool currentUser, const QString& name) {
        return currentUser ? QString() : name.startsWith(QLatin1String("Library")) ? lib.path() : user.path();
    });
    EXPECT_FALSE(box.LoadThemes(&error));
    SetThemeSettings(nullptr);
    EXPECT_EQ(error, "Error Loading Scheme. XML File Malformed");
    // After the failed load, the two library schemes remain and only the user's scheme is gone.
    EXPECT_EQ(box.GetThemeCategorySchemeCount(0), 2) << "the built-in schemes stay";
}

class ChartTable : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FChart = new TcXYPlot(&FWindow);
        FChart->SetBounds(0, 0, 600, 300);
        // No toolbar buttons beside the table's.
        FChart->GetToolBar(0)->SetVisible(false);
        // AddTable returns the new table's index, and GetTable turns that index into the table
        // object.
        FTable = FChart->GetTable(FChart->AddTable());
        FTable->AddColumn(QStringLiteral("Band"));
        FTable->AddColumn(QStringLiteral("Gain"));
        FWindow.resize(600, 300);
        FWindow.show();
        QApplication::processEvents();
    }
    // Row r gets the text r + 1 in the first column and "r - 3 dB" in the second. Row 0 gets "-3
    // dB" and row 3 gets "0 dB".
    void Rows(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int row = FTable->AddRow();
            FTable->SetCellText(0, row, QString::number(row + 1));
            FTable->SetCellText(1, row, QStringLiteral("%1 dB").arg(row - 3));
        }
    }
    // The scroll buttons: the button-face squares the table draws (the triangle may split a face in
    // two), up first.
    std::vector<QPoint> Buttons()
    {
        std::vector<QPoint> out;
        // Only button-face blobs between 12 and 20 pixels on each side are taken. A blob whose
        // centre lies within 8 of one already taken counts as the same button.
        for (const QRect& r : Blobs(FChart->grab().toImage(), fw::clBtnFace))
            if (r.width() >= 12 && r.width() <= 20 && r.height() >= 12 && r.height() <= 20 &&
                std::none_of(out.begin(), out.end(),
                             [&](QPoint p) { return (p - r.center()).manhattanLength() < 8; }))
                out.push_back(r.center());
        // Sorting by y puts the up button first and the down button second.
        std::sort(out.begin(), out.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        return out;
    }
    AppFirst FApp;
    QWidget FWindow;
    TcXYPlot* FChart = nullptr;
    TcPlotTable* FTable = nullptr;
};

TEST_F(ChartTable, ScrollButtonsPageThroughTheRows)
{
    // Ten rows are shown three at a time, so the start index can reach at most 10 - 3 = 7, which
    // takes seven clicks of the down button.
    FTable->SetRowsMax(3);
    Rows(10);
    std::vector<QPoint> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u) << "both buttons show";
    EXPECT_FALSE(FTable->UpButton().Enabled());
    EXPECT_TRUE(FTable->DownButton().Enabled());
    for (int i = 0; i < 7; ++i) {
        // Each click is followed by a grab, so the table repaints and updates its buttons before
        // the next press is judged.
        Click(FChart, buttons[1], buttons[1]);
        (void)FChart->grab();
    }
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 7);
    EXPECT_FALSE(FTable->DownButton().Enabled()) << "the last row is shown";
    EXPECT_TRUE(FTable->UpButton().Enabled());
    Click(FChart, buttons[1], buttons[1]);
    (void)FChart->grab();
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 7) << "no scrolling past the last row";

    // Rows 9 and 8 are deleted highest first, so the second index is still valid. That leaves 8
    // rows, the start is pulled back to 8 - 3 = 5, and the stop index 7 is the last row, counted
    // inclusively.
    FTable->DeleteRow(9);
    FTable->DeleteRow(8);
    (void)FChart->grab();
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 5) << "the last row stays at the bottom";
    EXPECT_EQ(FTable->RowDisplayStopIndex(), 7);

    Click(FChart, buttons[0], buttons[0]);
    (void)FChart->grab();
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 4);
}

TEST_F(ChartTable, AReleaseOnTheTableIsItsClick)
{
    Rows(2);
    std::vector<TcPlotEvent> events;
    FChart->OnPlotEvent = [&](TcPlotEvent& e) { events.push_back(e); };
    auto clicks = [&] {
        return std::count_if(events.begin(), events.end(), [&](const TcPlotEvent& e) {
            return e.Kind == TcPlotEventKind::Click && e.Object == FTable;
        });
    };
    (void)FChart->grab();
    // GridRect is read after a grab, when the table has been laid out.
    const QPoint on = FTable->GridRect().ToQRect().center();
    Click(FChart, on, on);
    EXPECT_EQ(clicks(), 1);
    // The press is on the table, but the release is two pixels above the chart's bottom edge.
    Click(FChart, on, QPoint(on.x(), FChart->height() - 2));
    EXPECT_EQ(clicks(), 1) << "released off the table";
}

TEST_F(ChartTable, SizesAndGridLines)
{
    MetricsScope metrics;
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    fw::TCanvas canvas(painter);
    // With no rows, the required size is 0.
    EXPECT_EQ(FTable->GetRequiredSize(canvas), 0) << "no rows";
    Rows(2);
    FTable->GetColumn(0).AutoSize = false;
    FTable->GetColumn(0).Width = 10;
    FTable->GetRequiredSize(canvas);
    // Column 0 is fixed at a width of 10, which comes out as 60 pixels.
    EXPECT_EQ(FTable->GetColumn(0).WidthPixels, 60) << "ten widths of 0 of the data font";
    // Gain column: "-3 dB" is 5 characters: 30 + round(6 x 2) + 6; the title "Gain" gives less.
    EXPECT_EQ(FTable->GetColumn(1).WidthPixels, 48);
    // The total is 6 + 6 + 60 + 48 = 120.
    EXPECT_EQ(FTable->GetRequiredSize(canvas), 6 + 6 + 60 + 48);

    (void)FChart->grab();
    const TRect grid = FTable->GridRect();
    // lineAt takes a fresh grab on each call and checks whether the pixel three to the right of
    // the grid's left edge is white, which is the default grid line colour in the property list
    // below.
    auto lineAt = [&](int y) {
        const QImage img = FChart->grab().toImage();
        return img.pixelColor(grid.Left + 3, y).rgb() == QColor(Qt::white).rgb();
    };
    EXPECT_TRUE(lineAt(grid.Top));
    EXPECT_TRUE(lineAt(FTable->TitleRect().Bottom));
    FTable->SetColumnTitlesVisible(false);
    (void)FChart->grab();
    EXPECT_EQ(FTable->TitleRect().Height(), 0);
    EXPECT_TRUE(lineAt(FTable->GridRect().Top)) << "the top grid line stays";
    // With two rows and two columns, row 5 and column 2 are out of range. ErrorOf returns the
    // message of the error each call raises.
    EXPECT_EQ(ErrorOf([&] { FTable->DeleteRow(5); }), "List index out of bounds (5)");
    EXPECT_EQ(ErrorOf([&] { FTable->GetColumn(2); }), "List index out of bounds (2)");
}

TEST(ChartTableProperties, TableMatchesItsPublishedList)
{
    EnsureApp();
    Host host;
    // The deque of unique_ptr owns every table that make creates, and each returned pointer stays
    // valid until the test ends.
    std::deque<std::unique_ptr<TcPlotTable>> made;
    auto make = [&]() -> fw::TPersistent* {
        // Each TcPlotHandlers slot gets a handler that does nothing.
        const TcObjectHandler none = [](TcPersistent*) {};
        made.push_back(std::make_unique<TcPlotTable>(&host, TcPlotHandlers{none, none, none, none}));
        return made.back().get();
    };
    using T = TcPlotTable;
    // via turns a member-function pointer and a fixed value into a setter for any TPersistent. The
    // static_cast relies on make creating only TcPlotTable objects.
    auto via = [](auto f, auto v) { return [f, v](fw::TPersistent& o) { (static_cast<T&>(o).*f)(v); }; };
    std::vector<PropertyRow> rows = {
        {"Name", "", "Thing", via(&T::SetName, QStringLiteral("Thing"))},
        {"Visible", "True", "False", via(&T::SetVisible, false)},
        {"Enabled", "True", "False", via(&T::SetEnabled, false)},
        {"Layer", "100", "7", via(&T::SetLayer, 7)},
        {"PopupEnabled", "True", "False", via(&T::SetPopupEnabled, false)},
        {"CanFocus", "True", "False", via(&T::SetCanFocus, false)},
        {"Horizontal", "False", "True", via(&T::SetHorizontal, true)},
        {"ZOrder", "0", "4", via(&T::SetZOrder, 4)},
        {"StartPercent", "0", "20", via(&T::SetStartPercent, 20.0)},
        {"StopPercent", "100", "80", via(&T::SetStopPercent, 80.0)},
        {"MarginLeft", "1", "2.5", via(&T::SetMarginLeft, 2.5)},
        {"MarginTop", "1", "0", via(&T::SetMarginTop, 0.0)},
        {"MarginRight", "1", "3", via(&T::SetMarginRight, 3.0)},
        {"MarginBottom", "1", "0.5", via(&T::SetMarginBottom, 0.5)},
        {"GridBackGroundColor", "$808080", "$FF", via(&T::SetGridBackGroundColor, fw::TColor(0xFF))},
        {"GridBackGroundTransparent", "False", "True", via(&T::SetGridBackGroundTransparent, true)},
        {"GridLinesColor", "$FFFFFF", "0", via(&T::SetGridLinesColor, fw::TColor(0))},
        {"GridLinesShow", "True", "False", via(&T::SetGridLinesShow, false)},
        {"DataFont", "Color=$FFFFFF;Style=1", "Color=255",
         [](fw::TPersistent& o) { static_cast<T&>(o).DataFont().SetColor(255); }},
        {"ColumnSpacing", "2", "4", via(&T::SetColumnSpacing, 4.0)},
        {"RowSpacing", "0.5", "1", via(&T::SetRowSpacing, 1.0)},
        {"RowsMax", "0", "5", via(&T::SetRowsMax, 5)},
        {"ColumnTitlesVisible", "True", "False", via(&T::SetColumnTitlesVisible, false)},
        {"ColumnTitlesFont", "Color=$FFFF00;Style=1", "Color=255",
         [](fw::TPersistent& o) { static_cast<T&>(o).ColumnTitlesFont().SetColor(255); }},
    };
    CheckPropertyTable(make, rows);
}

TEST(ChartControlProperties, CheckBoxAndRadioGroupMatchTheirPublishedLists)
{
    EnsureApp();
    // The controls are made without a parent, so this deque is what destroys them at the end of
    // the test.
    std::deque<std::unique_ptr<QWidget>> made;
    // Both control kinds share these rows, and only the default caption differs. A dynamic_cast to
    // a reference throws std::bad_cast if the object is not a TcComponent.
    auto base = [](const char* caption) {
        return std::vector<PropertyRow>{
            {"OptionSaveAllProperties", "False", "True",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetOptionSaveAllProperties(true); }},
            {"AutoFrameRate", "False", "True",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetAutoFrameRate(true); }},
            {"UpdateFrameRate", "60", "30",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetUpdateFrameRate(30); }},
            {"Left", "0", "12", [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetLeft(12); }},
            {"Top", "0", "7", [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetTop(7); }},
            {"Width", "97", "120", [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetWidth(120); }},
            {"Height", "17", "30", [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetHeight(30); }},
            {"Tag", "0", "5", [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetTag(5); }},
            {"Visible", "True", "False",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetVisible(false); }},
            {"Enabled", "True", "False",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetEnabled(false); }},
            {"ShowHint", "False", "True",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetShowHint(true); }},
            {"TabStop", "True", "False",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetTabStop(false); }},
            {"BackGroundColor", "$FF00000F", "255",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetBackGroundColor(255); }},
            {"Caption", caption, "Other",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).SetCaption(QStringLiteral("Other")); }},
            {"Font", "Color=$FF000008", "Color=255",
             [](fw::TPersistent& o) { dynamic_cast<TcComponent&>(o).Font().SetColor(255); }},
        };
    };
    // The check box's rows are the shared ones plus Checked, Alignment and AutoSize. The defaults
    // of width 97 and height 17 match the sizes seen in the earlier tests.
    std::vector<PropertyRow> box = base("Caption");
    box.insert(box.end(),
               {{"Checked", "False", "True",
                 [](fw::TPersistent& o) { dynamic_cast<TcCheckBox&>(o).SetChecked(true); }},
                {"Alignment", "taRightJustify", "taLeftJustify",
                 [](fw::TPersistent& o) { dynamic_cast<TcCheckBox&>(o).SetAlignment(taLeftJustify); }},
                {"AutoSize", "True", "False",
                 [](fw::TPersistent& o) { dynamic_cast<TcCheckBox&>(o).SetAutoSize(false); }}});
    CheckPropertyTable(
        [&]() -> fw::TPersistent* {
            auto* b = new TcCheckBox;
            made.emplace_back(b);
            return b;
        },
        box);
    // The radio group adds Items, written as its lines joined by CR LF, together with ItemIndex
    // and Columns.
    std::vector<PropertyRow> group = base("Radio Group");
    group.insert(
        group.end(),
        {{"Items", "", "One\r\nTwo",
          [](fw::TPersistent& o) {
              dynamic_cast<TcRadioGroup&>(o).SetItems({QStringLiteral("One"), QStringLiteral("Two")});
          }},
         {"ItemIndex", "0", "-1",
          [](fw::TPersistent& o) { dynamic_cast<TcRadioGroup&>(o).SetItemIndex(-1); }},
         {"Columns", "1", "3", [](fw::TPersistent& o) { dynamic_cast<TcRadioGroup&>(o).SetColumns(3); }}});
    CheckPropertyTable(
        [&]() -> fw::TPersistent* {
            auto* g = new TcRadioGroup;
            made.emplace_back(g);
            return g;
        },
        group);
}

// One channel holds a flat line at 50 from x = 0 to 100. The cursor's pointer 1 is placed at 30,
// with the hint and channel colour turned off.
TEST(ChartCursorMenu, RightClickOnThePointerOpensTheCursorMenu)
{
    EnsureApp();
    QWidget window;
    window.resize(600, 400);
    auto* chart = new TcXYPlot(&window);
    chart->SetBounds(0, 0, 600, 400);
    chart->AddChannel();
    for (int i = 0; i <= 100; ++i)
        chart->GetChannel(0)->AddXY(i, 50);
    TcPlotDataCursor* cursor = chart->GetDataCursor(0);
    cursor->SetVisible(true);
    cursor->SetHintShow(false);
    cursor->SetUseChannelColor(false);
    cursor->SetPointer1Position(30);
    window.show();
    QApplication::processEvents();

    // The pointer: the tallest yellow column in the chart's picture.
    const QImage img = chart->grab().toImage();
    // For each column of the picture, the pure-yellow pixels are counted, and their mean y gives
    // the point to click.
    int bestX = -1, bestN = 0, midY = 0;
    for (int x = 0; x < img.width(); ++x) {
        int n = 0, sumY = 0;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y).rgb() == QColor(255, 255, 0).rgb()) {
                ++n;
                sumY += y;
            }
        // The strict comparison keeps the leftmost column among columns with equal counts. Since n
        // > bestN >= 0, n is at least 1 and the division is defined.
        if (n > bestN) {
            bestN = n;
            bestX = x;
            midY = sumY / n;
        }
    }
    // More than 100 yellow pixels in one column means that the pointer line was drawn, not merely
    // a few stray pixels.
    ASSERT_GT(bestN, 100) << "the pointer line is drawn";
    Click(chart, QPoint(bestX, midY), QPoint(bestX, midY), Qt::RightButton);
    QApplication::processEvents();
    // The menu is expected as the active popup once the synchronous right click and the event
    // processing after it have run.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a menu opened";
    QStringList titles;
    // Hidden actions are skipped, so only the four visible titles are compared.
    for (QAction* a : menu->actions())
        if (a->isVisible())
            titles << a->text();
    EXPECT_EQ(titles, QStringList({"Channel", "Style", "Options", "Edit..."}));
    // The menu's top-left corner must lie within a Manhattan distance of 40 of the clicked point,
    // in global coordinates.
    EXPECT_LT((menu->pos() - chart->mapToGlobal(QPoint(bestX, midY))).manhattanLength(), 40)
        << "the menu opens at the pointer";
    // Choosing a style through the menu changes the cursor.
    QMenu* style = menu->actions()[1]->menu();
    ASSERT_NE(style, nullptr);
    // ipcsDeltaX serves both as the action's index in the Style submenu and as the expected style.
    // This relies on the submenu listing the styles in enum order.
    style->actions()[ipcsDeltaX]->trigger();
    EXPECT_EQ(cursor->Style(), ipcsDeltaX);
    // Closing the menu and processing events leaves no popup open when the window is destroyed.
    menu->close();
    QApplication::processEvents();
}

// The Tag holds a QVariant that starts invalid and then takes a string and an int in turn.
TEST(ChartChannelTag, TagHoldsAnyValueAndStaysOutOfFilesAndPaths)
{
    EnsureApp();
    Host host;
    host.Master().AddChannel();
    TestChannel* c = host.Channel();
    EXPECT_FALSE(c->Tag().isValid()) << "unassigned at first";
    c->SetTag(QVariant(QStringLiteral("left monitor")));
    EXPECT_EQ(c->Tag().toString(), "left monitor");
    c->SetTag(QVariant(42));
    EXPECT_EQ(c->Tag().toInt(), 42);
    QStringList lines;
    // The saved property lines must not include a "Tag " entry.
    SavePropertiesToList(*c, QString(), lines, false);
    for (const QString& l : lines)
        EXPECT_FALSE(l.startsWith(QLatin1String("Tag "))) << l.toStdString();
    // Setting "Tag" by path reports success, yet the value stays 42, so paths never reach the Tag.
    EXPECT_TRUE(SetPropertyByPath(*c, QString(), QStringLiteral("7"), QStringLiteral("Tag")));
    EXPECT_EQ(c->Tag().toInt(), 42);
}

} // namespace
