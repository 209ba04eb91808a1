// Gallery pages of the panel and button controls, one page per control and state: bitmap buttons, group
// boxes, panels, push and shape buttons, the combo box, labels, power and demo buttons, gradients.
#include "Gallery.h"

#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkGraphics.h"
#include "controls/panels/SkLabel.h"
#include "controls/panels/SkPanel.h"
#include "controls/panels/SkinButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>

using namespace fw;
using namespace sk;

namespace
{

// The host is a TControl returned as a QWidget owned by the caller. Only its Window palette colour
// is set.
std::unique_ptr<QWidget> Host(int w, int h)
{
    auto host = std::make_unique<TControl>();
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, QColor(70, 90, 110));
    host->setPalette(pal);
    host->resize(w, h);
    return host;
}

// Registers one page: a host of w x h with what setup puts on it. The shown page would give its first
// control the focus; the host takes it, so the controls show unfocused. Looks forced for the picture
// are set after that (a focus change resets them).
void Page(const char* name, int w, int h, std::function<void(QWidget*)> setup,
          std::function<void(QWidget*)> look = {})
{
    // w, h, setup and look are captured by value because the lambdas run after Page has returned.
    // StrongFocus lets the host accept focus. processEvents lets the focus change settle before
    // look forces its states.
    gallery::RegisterGalleryPage(
        QString::fromLatin1(name),
        [w, h, setup] {
            auto host = Host(w, h);
            setup(host.get());
            return host;
        },
        [look](QWidget* page) {
            page->setFocusPolicy(Qt::StrongFocus);
            page->setFocus();
            QApplication::processEvents();
            if (look)
                look(page);
        });
}

// All four skin faces are made at 100 x 28, the button's own bounds, with clTeal marked
// transparent. The button is put in group 1 with AllowAllUp set; the "staydown" page then calls
// SetDown(true) on it.
TSkBmpButton* BmpButton(QWidget* host)
{
    auto* b = new TSkBmpButton(host);
    b->Bitmaps().SetTransparentColor(clTeal);
    b->Bitmaps().SetUp(SkinButtonFace(100, 28, TSkinState::Up));
    b->Bitmaps().SetDown(SkinButtonFace(100, 28, TSkinState::Down));
    b->Bitmaps().SetStayDown(SkinButtonFace(100, 28, TSkinState::StayDown));
    b->Bitmaps().SetHot(SkinButtonFace(100, 28, TSkinState::Hot));
    b->SetButtonSize(bszStretchToButton);
    b->SetBounds(10, 6, 100, 28);
    b->SetCaption(QStringLiteral("Gain"));
    b->Font().SetColor(clWhite);
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
    return b;
}

// A 200 x 100 group box at (10, 10) leaves a 10 px margin in the 220 x 120 hosts its pages use.
TSkGroupBox* GroupBox(QWidget* host, TSkGroupBoxStyle style)
{
    auto* g = new TSkGroupBox(host);
    g->SetBounds(10, 10, 200, 100);
    g->SetGroupStyle(style);
    return g;
}

TSkPanel* Panel(QWidget* host)
{
    auto* p = new TSkPanel(host);
    p->SetBounds(10, 10, 200, 100);
    p->SetCaption(QStringLiteral("Panel"));
    return p;
}

TSkButton* PushButton(QWidget* host)
{
    auto* b = new TSkButton(host);
    b->SetBounds(10, 10, 90, 24);
    b->SetCaption(QStringLiteral("Bypass"));
    b->SetColor(clSilver);
    return b;
}

// No bounds are set for the shape button; only its 40 x 40 bitmap and caption.
TSkShapeButton* ShapeButton(QWidget* host)
{
    auto* s = new TSkShapeButton(host);
    s->SetBitmap(SkinShape(40, 40));
    s->SetCaption(QStringLiteral("S"));
    return s;
}

// Two items, with index 1 ("LK -24") selected.
TSkComboBox* ComboBox(QWidget* host)
{
    auto* c = new TSkComboBox(host);
    c->SetBounds(10, 10, 60, 22);
    c->SetColor(0xFFFFDF);
    c->SetFlatButtons(true);
    c->Add(QStringLiteral("BW -6"));
    c->Add(QStringLiteral("LK -24"));
    c->SetItemIndex(1);
    return c;
}

// A drop-down box with an edit part, focused, after "keys" were typed into it.
void TypedEditBox(QWidget* host, bool keepCase, const char* keys)
{
    // Uses the first combo box on the host. It is focused and events are processed before typing,
    // so the keys go to a focused box. Each character becomes a KeyPress whose key code is the
    // upper-case letter and whose text is the character itself; 'b' gives Qt::Key_B with text "b".
    TSkComboBox* c = host->findChild<TSkComboBox*>();
    c->SetKeepSearchCase(keepCase);
    c->SetFocus();
    QApplication::processEvents();
    for (const char* k = keys; *k; ++k) {
        QKeyEvent e(QEvent::KeyPress, QChar(*k).toUpper().unicode(), Qt::NoModifier, QString(QChar(*k)));
        QApplication::sendEvent(c, &e);
    }
}

TSkComboBox* EditBox(QWidget* host)
{
    // Starts from ComboBox and adds a third item, "BL -6", so the typed "bl" pages have two items
    // beginning with those letters in different case.
    TSkComboBox* c = ComboBox(host);
    c->SetStyle(csDropDown);
    c->SetBounds(10, 10, 120, 22);
    c->Add(QStringLiteral("BL -6"));
    return c;
}

// An owner-drawn box: each item a colour swatch and its name.
TSkComboBox* OwnerDrawnBox(QWidget* host)
{
    // The table is static so the capture-free OnDrawItem lambda can read it. `index` stays within
    // its five entries because the items added are exactly these names. Item 2, "Blue", is
    // selected.
    static const std::pair<const char*, TColor> colours[] = {
        {"Red", clRed}, {"Green", clGreen}, {"Blue", clBlue}, {"Olive", clOlive}, {"Teal", clTeal}};
    auto* c = new TSkComboBox(host);
    c->SetStyle(csOwnerDrawFixed);
    c->SetBounds(10, 10, 120, 22);
    c->SetItemHeight(18);
    for (const auto& [name, colour] : colours)
        c->Add(QString::fromLatin1(name));
    // Fills the item rectangle first and keeps the font colour for the swatch outline. The swatch
    // is 14 px wide and inset by 3 px. The brush is then cleared, so the name at x + 22 goes on
    // without a filled background.
    c->OnDrawItem = [](TSkComboBox* box, TCanvas& canvas, int index, TRect r, TOwnerDrawState) {
        canvas.FillRect(r);
        const TColor text = canvas.Font.Color();
        canvas.Brush.Color = colours[index].second;
        canvas.Pen.Color = text;
        canvas.Rectangle(r.Left + 3, r.Top + 3, r.Left + 17, r.Bottom - 3);
        canvas.Brush.Style = bsClear;
        canvas.TextOut(r.Left + 22, r.Top + 2, box->Items()[index]);
    };
    c->SetItemIndex(2);
    return c;
}

// The box's open list, photographed below it (the list is a window of its own).
void ShowListBelow(QWidget* host)
{
    // Focuses the box and opens its list, then copies the list's image into a QLabel placed just
    // below the box on the host. The list is closed again, and the label keeps the picture; the
    // 140 px host leaves room for it.
    TSkComboBox* c = host->findChild<TSkComboBox*>();
    c->SetFocus();
    c->SetDroppedDown(true);
    auto* shot = new QLabel(host);
    shot->setPixmap(c->DropDownList()->grab());
    shot->move(c->Left(), c->Top() + c->Height());
    shot->adjustSize();
    shot->show();
    c->SetDroppedDown(false);
}

// Gradients drawn by RenderGradientBitmap into strips of 200 x 20.
class GradientStrips : public QWidget
{
  public:
    // Covers a 200 x 150 area at x 10, the height of the three strips and their captions.
    explicit GradientStrips(QWidget* parent) : QWidget(parent) { setGeometry(10, 0, 200, 150); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TCanvas c(p);
        // Strips 20 px high at y 14, 62 and 110, 48 px apart like the captions at 0, 48 and 96, so
        // each caption sits 14 px above its strip. Only the first call passes the step count 8
        // named in its caption.
        RenderGradientBitmap(c, Rect(0, 14, 200, 34), gdVerticalEnd, clBlack, clWhite, 8);
        RenderGradientBitmap(c, Rect(0, 62, 200, 82), gdDiagonalUp, clBlack, clWhite);
        RenderGradientBitmap(c, Rect(0, 110, 200, 130), gdDiagonalDown, 0x804000, 0x40E0FF);
    }
};

// Long captions condensed at the end and within a path.
void CondensedLabels(QWidget* host)
{
    const struct {
        TSkCondenseCaption cc;
        const char* caption;
    } rows[] = {{ccAtEnd, "Low-cut slope of input channel A"},
                {ccWithinPath, "/home/user/presets/living room/front left.mvx"}};
    // Two 160 px labels at y 8 and 34 (26 px apart), inside the 180 px host.
    int y = 8;
    for (const auto& row : rows) {
        auto* l = new TSkLabel(host);
        l->SetCaption(QString::fromLatin1(row.caption));
        l->SetCondenseCaption(row.cc);
        l->SetBounds(10, y, 160, 18);
        l->SetBorderOuter(fsFlat);
        l->SetTextMargin(2);
        y += 26;
    }
}

TSkLabel* Label(QWidget* host)
{
    // The label is only moved; no size is given here. RotatedLabel turns auto-size off before
    // giving it a 140 x 60 box.
    auto* l = new TSkLabel(host);
    l->SetCaption(QStringLiteral("Band 1"));
    l->SetTextStyle(tsRaised);
    l->SetBorderOuter(fsFlatBold);
    l->move(10, 10);
    return l;
}

TSkLabel* RotatedLabel(QWidget* host)
{
    TSkLabel* l = Label(host);
    l->SetAutoSize(false);
    l->SetBounds(10, 0, 140, 60);
    // Turns the caption by 20; "label_curved" then sets a curved rotation with the lower-centre
    // point.
    l->SetAngle(20);
    return l;
}

TLedPowerButton* PowerButton(QWidget* host)
{
    // A flat LED button: bevel and outline width 0, olive/yellow low/high palette, aqua caption.
    auto* p = new TLedPowerButton(host);
    p->SetColor(clBlack);
    p->Palette().SetLow(clOlive);
    p->Palette().SetHigh(clYellow);
    p->SetBevelWidth(0);
    p->SetOutlineWidth(0);
    p->Font().SetColor(clAqua);
    p->SetBounds(10, 7, 47, 16);
    p->SetCaption(QStringLiteral("ALL"));
    return p;
}

TLedDemoButton* DemoButton(QWidget* host)
{
    // Every demo page also shows an active power button to its left at x 10; the demo button sits
    // at x 70.
    PowerButton(host)->SetActive(true);
    auto* d = new TLedDemoButton(host);
    d->SetColor(clBlack);
    d->SetBevelWidth(1);
    d->SetBounds(70, 6, 65, 17);
    d->FontLeave().SetColor(clActiveBorder);
    d->FontLeave().SetHeight(-11);
    d->FontLeave().SetStyle(0);
    // The main window gives the hot caption the same font as the normal one.
    d->FontEnter().Assign(d->FontLeave());
    d->SetCaption(QStringLiteral("Reset"));
    return d;
}

// Building the namespace-scope `pages` object runs this constructor, which registers every page of
// the file.
struct Pages {
    Pages()
    {
        Page("bmpbutton_up", 120, 40, [](QWidget* h) { BmpButton(h); });
        Page("bmpbutton_staydown", 120, 40, [](QWidget* h) { BmpButton(h)->SetDown(true); });
        Page("bmpbutton_disabled", 120, 40, [](QWidget* h) { BmpButton(h)->SetEnabled(false); });
        // Passing BmpButton itself works because its QWidget* parameter fits
        // std::function<void(QWidget*)>; the returned pointer is discarded.
        Page("bmpbutton_hot", 120, 40, BmpButton,
             [](QWidget* h) { gallery::Hover(h->findChild<TSkBmpButton*>(), 30, 12); });

        const TSkGroupBoxStyle styles[] = {gsStandard, gsFlat, gsTopLine, gsBanner, gsUnderline, gsCustom};
        for (int n = 0; n < int(std::size(styles)); ++n) {
            // Gives names "groupbox_style0" to "groupbox_style5". Page copies the name into a
            // QString at once, so the byte array need only last for the call.
            const QByteArray name = QStringLiteral("groupbox_style%1").arg(n).toLatin1();
            // The style and n are captured by value, since the builder runs after the loop.
            Page(name.constData(), 220, 120, [style = styles[n], n](QWidget* h) {
                GroupBox(h, style)->SetCaption(QStringLiteral("Group %1").arg(n));
            });
        }
        // "groupbox_opaque" and "groupbox_transparent" differ only in SetTransparent(true) on the
        // same colour.
        Page("groupbox_opaque", 220, 120, [](QWidget* h) { GroupBox(h, gsCustom)->SetColor(0x898989); });
        Page("groupbox_transparent", 220, 120, [](QWidget* h) {
            TSkGroupBox* g = GroupBox(h, gsCustom);
            g->SetColor(0x898989);
            g->SetTransparent(true);
        });
        Page("panel_raised", 220, 120, [](QWidget* h) { Panel(h); });
        Page("panel_gradient_rounded_grid", 220, 120, [](QWidget* h) {
            TSkPanel* p = Panel(h);
            p->SetVisualStyle(vsGradient);
            p->SetBorderOuter(fsFlatRounded);
            p->SetShowGrid(true);
        });

        Page("button_tinted_up", 120, 60, [](QWidget* h) { PushButton(h); });
        Page("button_tinted_down", 120, 60, PushButton,
             [](QWidget* h) { h->findChild<TSkButton*>()->ShowLookForPicture(true, false, true); });
        Page(
            "button_hottrack", 120, 60,
            [](QWidget* h) {
                TSkButton* b = PushButton(h);
                b->SetColor(clBtnFace);
                b->SetHotTrack(true);
            },
            [](QWidget* h) { h->findChild<TSkButton*>()->ShowLookForPicture(false, true, false); });
        Page("shapebutton_up", 120, 60, [](QWidget* h) { ShapeButton(h); });
        Page("shapebutton_down", 120, 60, ShapeButton,
             [](QWidget* h) { h->findChild<TSkShapeButton*>()->ShowStateForPicture(true); });

        Page("combobox", 160, 60, [](QWidget* h) { ComboBox(h); });
        Page("combobox_readonly", 160, 60, [](QWidget* h) { ComboBox(h)->SetReadOnly(true); });
        // Both "completed" and "keepcase" type "bl"; only the KeepSearchCase flag passed to
        // TypedEditBox differs.
        Page("combobox_edit_completed", 160, 50, EditBox, [](QWidget* h) { TypedEditBox(h, false, "bl"); });
        Page("combobox_edit_keepcase", 160, 50, EditBox, [](QWidget* h) { TypedEditBox(h, true, "bl"); });
        Page("combobox_edit_free_text", 160, 50, EditBox,
             [](QWidget* h) { TypedEditBox(h, false, "Custom"); });
        // This page sets text without focusing or typing, so the box stays unfocused.
        Page("combobox_edit_unfocused", 160, 50,
             [](QWidget* h) { EditBox(h)->SetText(QStringLiteral("lk")); });
        Page("combobox_ownerdraw", 160, 50, [](QWidget* h) { OwnerDrawnBox(h); });
        Page("combobox_ownerdraw_focused", 160, 50, OwnerDrawnBox,
             [](QWidget* h) { h->findChild<TSkComboBox*>()->SetFocus(); });
        // ShowListBelow runs as the look step, after the host has taken focus.
        Page("combobox_ownerdraw_list", 160, 140, OwnerDrawnBox, ShowListBelow);
        // Turns the edit box into the simple style, 100 px high for its list, with index 1
        // selected.
        Page("combobox_simple", 160, 120, [](QWidget* h) {
            TSkComboBox* c = EditBox(h);
            c->SetStyle(csSimple);
            c->SetBounds(10, 10, 120, 100);
            c->SetItemIndex(1);
        });
        Page("gradients_wide", 220, 150, [](QWidget* h) {
            new GradientStrips(h);
            gallery::Caption(h, 10, 0, QStringLiteral("vertical end, 8 steps: bands of 8"));
            gallery::Caption(h, 10, 48, QStringLiteral("diagonal up"));
            gallery::Caption(h, 10, 96, QStringLiteral("diagonal down"));
        });
        Page("label_condensed", 180, 60, CondensedLabels);
        Page("label_raised", 160, 60, [](QWidget* h) { Label(h); });
        Page("label_rotated", 160, 60, [](QWidget* h) { RotatedLabel(h); });
        Page("label_curved", 160, 60, [](QWidget* h) {
            TSkLabel* l = RotatedLabel(h);
            l->SetRotation(roCurve);
            l->SetCenterPoint(cpLowerCenter);
        });

        Page("power_off", 150, 30, [](QWidget* h) { PowerButton(h); });
        Page("power_on", 150, 30, [](QWidget* h) { PowerButton(h)->SetActive(true); });
        Page("demo_up", 150, 30, [](QWidget* h) { DemoButton(h); });
        Page("demo_down", 150, 30, [](QWidget* h) { DemoButton(h)->ShowStateForPicture(true, true); });
        // Captions with accelerators: the marked letter is underlined.
        Page("accelerators", 290, 44, [](QWidget* h) {
            PushButton(h)->SetCaption(QStringLiteral("&Bypass"));
            TSkBmpButton* b = BmpButton(h);
            b->SetBounds(110, 8, 100, 28);
            b->SetCaption(QStringLiteral("&Gain"));
            TLedPowerButton* p = PowerButton(h);
            p->SetBounds(225, 14, 47, 16);
            p->SetCaption(QStringLiteral("A&LL"));
        });
    }
};
const Pages pages;

} // namespace
