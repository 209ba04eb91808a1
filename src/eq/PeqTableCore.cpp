/*
 * Holds the parametric EQ table: each band's stored values (frequency step, Q index, gain
 * position, type, bypass) live in FBands slots that do not depend on the row widgets. The rows of
 * number label, three edits, three spinners, type box and bypass button are built lazily, on first
 * show or when any accessor asks. Looks set before then are parked in FPending and applied by
 * BuildPendingRows. Setters snap and clamp through FRules, echo text into the edits and end in
 * Change, which recolours the bypass buttons and fires OnChange. Typed entries, spinner arrows,
 * type picks and bypass clicks update the band, make the row current and call Change. Layout
 * places everything once per size, and Paint refreshes each edit's cached idle look before the
 * edits paint.
 */
#include "eq/PeqTableCore.h"
#include "framework/FloatFormat.h"

#include "base/ValueScales.h"
#include "controls/panels/SkButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"

#include <QKeyEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace eq
{

namespace
{
// Fill that SetNowIndex gives the current row's edits.
constexpr TColor CurrentRowColour = fw::RGB(0, 176, 0);
// Bypass button colour while its band is bypassed; otherwise FBypassBackColor is used.
constexpr TColor BypassedColour = fw::RGB(255, 128, 128);

// The widget's palette text colour; Layout takes it as the colour of rows that are not lit.
TColor TextColour(const QWidget* w)
{
    return fw::FromQColor(w->palette().color(QPalette::Text));
}

// Puts `w` right after `after` in their window's focus chain, whatever focus they take.
void FollowInFocusChain(QWidget* after, QWidget* w)
{
    // The two policies are saved; a widget with no focus and no proxy gets TabFocus only for the
    // setTabOrder call, and both policies are put back afterwards, so the reorder changes neither
    // widget's own focus behaviour.
    const Qt::FocusPolicy a = after->focusPolicy(), b = w->focusPolicy();
    if (a == Qt::NoFocus && !after->focusProxy())
        after->setFocusPolicy(Qt::TabFocus);
    if (b == Qt::NoFocus && !w->focusProxy())
        w->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(after, w);
    after->setFocusPolicy(a);
    w->setFocusPolicy(b);
}
} // namespace

// ---------------------------------------------------------------------------------------------------

void TPeqEdit::keyPressEvent(QKeyEvent* e)
{
    // The base class handles the key first, so OnEnter sees the text with the key's effect already
    // applied.
    QLineEdit::keyPressEvent(e);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnEnter)
        OnEnter();
}

void TPeqEdit::focusOutEvent(QFocusEvent* e)
{
    // OnExit runs only when LeftBox() holds after the base focus-out handling.
    TTypedBox::focusOutEvent(e);
    if (OnExit && LeftBox())
        OnExit();
}

void TPeqEdit::mousePressEvent(QMouseEvent* e)
{
    // BuildRows uses OnPress to make the row current and to forward the press to OnEditMouseDown.
    QLineEdit::mousePressEvent(e);
    if (OnPress)
        OnPress(e);
}

void TPeqEdit::paintEvent(QPaintEvent* e)
{
    // While idle, the cached image is drawn when its key and device pixel ratio still match.
    // FRenderingLook stops RefreshLook's own render() from drawing the cache into itself.
    if (!FRenderingLook && IsIdle(*this)) {
        QPainter p(this);
        if (FLook.Fits(LookKey(*this), p.device()->devicePixelRatioF())) {
            p.drawImage(QPoint(0, 0), FLook.Image());
            return;
        }
    }
    QLineEdit::paintEvent(e);
}

void TPeqEdit::RefreshLook()
{
    // The image is rebuilt only when the look key or pixel ratio has changed; hidden or busy edits
    // keep their old cache.
    if (isHidden() || !IsIdle(*this))
        return;
    const qreal ratio = devicePixelRatioF();
    TLookKey key = LookKey(*this);
    if (FLook.Fits(key, ratio))
        return;
    QImage& image = FLook.Begin(size(), ratio);
    // The flag sends the render through QLineEdit's normal painting, and the key is stored only
    // after the image is complete.
    FRenderingLook = true;
    render(&image, QPoint(), QRegion(), RenderFlags());
    FRenderingLook = false;
    FLook.Store(std::move(key));
}

void TPeqUpDown::Paint(fw::TCanvas& c)
{
    c.Brush.Color = fw::clBtnFace;
    c.Pen.Color = fw::clBtnShadow;
    // Two stacked halves, with an up arrow in the top half and a down arrow in the bottom one; for
    // a height of 20, h = 10, the up triangle's base is at y 7 with its apex at 4, and the down
    // triangle's base is at 13 with its apex at 16.
    const int h = Height() / 2;
    c.Rectangle(0, 0, Width(), h);
    c.Rectangle(0, h, Width(), Height());
    c.Brush.Color = fw::clBtnText;
    c.Pen.Color = fw::clBtnText;
    const int cx = Width() / 2;
    c.Polygon({{cx - 3, h - 3}, {cx + 3, h - 3}, {cx, h - 6}});
    c.Polygon({{cx - 3, h + 3}, {cx + 3, h + 3}, {cx, h + 6}});
}

void TPeqUpDown::MouseDown(fw::TMouseButton b, fw::TShiftState s, int x, int y)
{
    TControl::MouseDown(b, s, x, y);
    // A top-half click adds 1 and a bottom-half click subtracts 1, clamped to Min..Max; at a limit
    // (Position 130 with Max 130, clicking up) the position stays and OnClickArrow is not called.
    const int next = std::clamp(Position + (y < Height() / 2 ? 1 : -1), Min, Max);
    if (next == Position)
        return;
    Position = next;
    if (OnClickArrow)
        OnClickArrow(this);
}

// ---------------------------------------------------------------------------------------------------

struct TPeqTableCore::Row {
    sk::TSkLabel* Number = nullptr;
    // Frequency, Q and gain, in that order, as BuildRows wires them.
    TPeqEdit* Edits[3] = {};
    // Spinners in the same order as Edits; only the Q spinner starts at a set position
    // (QIndexDefault).
    TPeqUpDown* Spinners[3] = {};
    sk::TSkComboBox* Type = nullptr;
    sk::TSkButton* Bypass = nullptr;
    // All nine row widgets, used to hide them in Layout and to delete them in SetChannelNumber.
    QWidget* All[9] = {};
    TColor Colour = fw::clBlack; // the edits' colour: the text's, or the fill of the current row
};

TPeqTableCore::TPeqTableCore(QWidget* parent, TPeqRules rules, int channelNumber)
    : TSkGroupBox(parent), FRules(std::move(rules))
{
    // Slots is kept within 1..MaxSlots; the channel number is capped at Slots but not floored, and
    // a negative count is clamped where rows are counted.
    FRules.Slots = std::clamp(FRules.Slots, 1, MaxSlots);
    FChannelNumber = std::min(channelNumber, FRules.Slots);
    resize(490, 420);
    SetCaption(QString());
    // The built-in texts and the first type of every row are set here, before any host refresh, so
    // that the refresh always has the last word.
    const char* titles[6] = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};
    // Six title labels, FTitles[0..5], created hidden; SetTitleVisable shows them.
    for (int c = 0; c < 6; ++c) {
        auto* l = new TPeqLabel(this);
        l->SetCaption(QString::fromLatin1(titles[c]));
        l->SetAlignment(sk::taCenter);
        l->SetLayout(sk::tlTop);
        l->SetAutoSize(false);
        l->SetTransparent(true);
        l->Font().SetColor(FLabelColor);
        l->SetVisible(false);
        FTitles[std::size_t(c)] = l;
    }
    // The rows are built when first needed (BuildPendingRows).
}

TPeqTableCore::~TPeqTableCore()
{
    // The children outlive this part of the table: a focus loss while they go must not reach it.
    for (auto& r : FRows)
        for (auto* e : r->Edits)
            e->OnEnter = e->OnExit = nullptr;
}

void TPeqTableCore::BuildRows()
{
    // Rows are only appended here, never removed. The index captured by each lambda is the row's
    // slot, so every callback addresses FBands[row].
    const int want = std::clamp(FChannelNumber, 0, FRules.Slots);
    while (int(FRows.size()) < want) {
        const int row = int(FRows.size());
        auto r = std::make_unique<Row>();
        r->Number = new TPeqLabel(this);
        r->Number->SetCaption(QString::number(row + 1));
        r->Number->SetAutoSize(false);
        r->Number->SetAlignment(sk::taCenter);
        r->Number->SetTransparent(true);
        r->Number->Font().SetSize(12);
        // Number colours repeat by modulo: with 4 colours, row 5 takes colour 1.
        if (!FRules.NumberColours.empty()) {
            // The band's colour (its marker's on the graph) fills the cell; the number reads on it.
            const TColor band = FRules.NumberColours[std::size_t(row) % FRules.NumberColours.size()];
            r->Number->SetTransparent(false);
            r->Number->SetColor(band);
            r->Number->Font().SetColor(fw::ReadableTextOn(band));
            r->Number->Font().SetStyle(fw::fsBold);
        }
        for (int k = 0; k < 3; ++k) {
            auto* e = new TPeqEdit(this);
            e->setAlignment(Qt::AlignCenter);
            // Seven characters as typed; texts set from code are shown whole.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,7}")), e));
            e->setFrame(false);
            e->setProperty("Tag", row);
            r->Edits[k] = e;
            auto* u = new TPeqUpDown(this);
            u->SetTag(row);
            u->SetVisible(false);
            r->Spinners[k] = u;
        }
        // Spinner ranges are frequency -170..130, Q index 0..100 and gain ±GainLimit.
        r->Spinners[0]->Min = FreqPositionMin;
        r->Spinners[0]->Max = FreqPositionMax;
        r->Spinners[1]->Min = 0;
        r->Spinners[1]->Max = 100;
        r->Spinners[1]->Position = QIndexDefault;
        r->Spinners[2]->Min = -FRules.GainLimit;
        r->Spinners[2]->Max = FRules.GainLimit;
        // A new row's frequency edit shows either its row index or the 1 kHz text until a
        // frequency is set.
        if (FRules.FreqShowsRowIndex)
            r->Edits[0]->setText(QString::number(row));
        else
            r->Edits[0]->setText(Q(FreqText(PositionToFreq(0))));
        // Enter and focus loss run the same handler for each edit.
        r->Edits[0]->OnEnter = r->Edits[0]->OnExit = [this, row] { FrequencyEntered(row); };
        r->Edits[1]->OnEnter = r->Edits[1]->OnExit = [this, row] { QfactorEntered(row); };
        r->Edits[2]->OnEnter = r->Edits[2]->OnExit = [this, row] { GainEntered(row); };
        for (int k = 0; k < 3; ++k)
            r->Edits[k]->OnPress = [this, row](QMouseEvent* e) {
                MakeCurrent(row);
                if (OnEditMouseDown)
                    OnEditMouseDown(this, e->button() == Qt::RightButton ? fw::mbRight : fw::mbLeft,
                                    fw::ShiftFromQt(e->modifiers(), e->buttons()), int(e->position().x()),
                                    int(e->position().y()));
            };
        r->Spinners[0]->OnClickArrow = [this, row](fw::TControl*) { FrequencyUpDownClick(row); };
        r->Spinners[1]->OnClickArrow = [this, row](fw::TControl*) { QfactorUpDownClick(row); };
        r->Spinners[2]->OnClickArrow = [this, row](fw::TControl*) { GainUpDownClick(row); };
        r->Type = new TPeqTypeBox(this);
        r->Type->SetTag(row);
        FillTypes(r->Type);
        // FBands holds a slot for each possible row, so a type stored before the row existed is
        // selected here.
        r->Type->SetItemIndex(FBands[std::size_t(row)].Type);
        r->Type->OnChange = [this, row](fw::TControl*) { PeqTypeChange(row); };
        r->Type->OnMouseWheel = [this](fw::TControl* s, fw::TShiftState sh, int d, fw::TPoint p, bool& h) {
            if (OnPeqTypeMouseWheel)
                OnPeqTypeMouseWheel(s, sh, d, p, h);
        };
        r->Bypass = new TPeqBypassButton(this);
        r->Bypass->SetThemeAware(false);
        r->Bypass->SetCaption(FRules.BypassText);
        r->Bypass->SetTag(row);
        r->Bypass->OnClick = [this, row](fw::TControl*) { ByPassClick(row); };
        // All keeps the order number, three edits, three spinners, type, bypass.
        QWidget* all[9] = {r->Number,      r->Edits[0],    r->Edits[1], r->Edits[2], r->Spinners[0],
                           r->Spinners[1], r->Spinners[2], r->Type,     r->Bypass};
        std::copy(all, all + 9, r->All);
        FRows.push_back(std::move(r));
        // Copies the slot's stored values into the new row, so values set while the row did not
        // exist appear now.
        ShowFreqIfSet(row);
    }
}

void TPeqTableCore::BuildPendingRows() const
{
    // Const so the const accessors can build on demand. The flag is cleared before building so
    // that a nested call returns at once.
    if (!FRowsPending)
        return;
    FRowsPending = false;
    auto* self = const_cast<TPeqTableCore*>(this);
    self->BuildRows();
    if (FRows.empty())
        return;
    // The new controls went to the end of the window's focus chain; they follow the titles, as when
    // the table built them itself.
    QWidget* anchor = FTitles.back();
    // Walks the anchor forward past anything inside the last title label, so the rows are placed
    // after the title and all it contains.
    while (anchor->nextInFocusChain() && FTitles.back()->isAncestorOf(anchor->nextInFocusChain()))
        anchor = anchor->nextInFocusChain();
    // If the first row already follows the titles nothing moves; otherwise the chain from the
    // first number label up to the window is collected and relinked after the anchor, one widget
    // after another, keeping its order.
    if (anchor->nextInFocusChain() != FRows.front()->Number) {
        std::vector<QWidget*> added;
        for (QWidget* w = FRows.front()->Number; w && w != window(); w = w->nextInFocusChain())
            added.push_back(w);
        for (QWidget* w : added) {
            FollowInFocusChain(anchor, w);
            anchor = w;
        }
    }
    // Each pending look is applied and then reset. Every row's bypass button takes its pending
    // colour, whether or not one was recorded.
    for (int row = 0; row < int(FRows.size()); ++row) {
        PendingLook& look = self->FPending[std::size_t(row)];
        if (look.GainText)
            FRows[std::size_t(row)]->Edits[2]->setText(*look.GainText);
        if (look.EditColour)
            self->ColourRow(row, *look.EditColour);
        FRows[std::size_t(row)]->Bypass->SetColor(look.BypassColour);
        look = {};
    }
    // When Layout has already run, the new rows need it again; otherwise the first Layout places
    // them.
    if (FLaidOut)
        self->Layout();
}

int TPeqTableCore::ShownRows() const
{
    // Before the rows are built this counts the rows that will be built; afterwards it counts the
    // built rows within the channel count. For example, with 8 channels it is 8 while pending,
    // even though FRows is still empty.
    return FRowsPending ? std::clamp(FChannelNumber, 0, FRules.Slots)
                        : std::min(FChannelNumber, int(FRows.size()));
}

void TPeqTableCore::SetBypassColour(int row, TColor colour)
{
    // A colour for a row that is neither built nor pending is dropped.
    if (Built(row))
        FRows[std::size_t(row)]->Bypass->SetColor(colour);
    else if (FRowsPending)
        FPending[std::size_t(row)].BypassColour = colour;
}

void TPeqTableCore::showEvent(QShowEvent* e)
{
    TSkGroupBox::showEvent(e);
    // Rows are created the first time the table is shown.
    BuildPendingRows();
}

void TPeqTableCore::FillTypes(sk::TSkComboBox* box)
{
    for (const QString& name : FRules.TypeNames)
        box->Add(name);
}

void TPeqTableCore::ShowFreqIfSet(int row)
{
    const Band& b = FBands[std::size_t(row)];
    // The frequency text is written only once a frequency has been set; until then the edit keeps
    // its initial text. Q, gain, type and bypass are always shown.
    if (b.FreqSet)
        ShowFreq(row);
    ShowQ(row);
    ShowGainPos(row);
    Row& r = *FRows[std::size_t(row)];
    r.Type->SetItemIndex(b.Type);
    r.Bypass->SetColor(b.Bypass ? BypassedColour : FBypassBackColor);
    PaintEdits(r);
    r.Type->SetNormalColor(FEditBackColor);
}

// ---------------------------------------------------------------------------------------------------
// Properties

void TPeqTableCore::SetChannelNumber(int v)
{
    // Pending looks are applied under the old count before it changes. Deleting trailing rows
    // keeps their FBands slots: going from 10 to 4 deletes rows 4..9, and going back to 6 rebuilds
    // rows 4 and 5 from the stored values.
    v = std::min(v, FRules.Slots);
    if (v == FChannelNumber)
        return;
    BuildPendingRows();
    FChannelNumber = v;
    BuildRows();
    // Controls exist for the visible rows only; the values stay in their slots.
    while (int(FRows.size()) > std::max(0, FChannelNumber)) {
        for (QWidget* w : FRows.back()->All)
            delete w;
        FRows.pop_back();
    }
    if (FRules.ChannelNumberFiresChange)
        Change();
    // Clearing FLaidOut makes RePaint run Layout even when the size is unchanged.
    FLaidOut = false;
    RePaint();
}

void TPeqTableCore::SetTitleVisable(bool v)
{
    // The rows move down to make room for the titles (and back), whatever the size.
    if (v != FTitleVisable)
        FLaidOut = false;
    FTitleVisable = v;
    for (auto* l : FTitles)
        l->SetVisible(v);
    RePaint();
}

void TPeqTableCore::SetUpdownVisable(bool v)
{
    // Only built rows within the count are changed; rows built later start with hidden spinners
    // until Layout applies FUpdownVisable.
    FUpdownVisable = v;
    for (int i = 0; i < std::min(FChannelNumber, int(FRows.size())); ++i)
        for (auto* u : FRows[std::size_t(i)]->Spinners)
            u->SetVisible(v);
    FLaidOut = false;
    RePaint();
}

void TPeqTableCore::SetLabelColor(TColor v)
{
    if (v == FLabelColor)
        return;
    FLabelColor = v;
    for (auto* l : FTitles)
        l->Font().SetColor(v);
    RePaint();
}

void TPeqTableCore::SetEditBackColor(TColor v)
{
    if (v == FEditBackColor)
        return;
    // Rows that are not lit use FEditBackColor as their fill (see PaintEdits).
    FEditBackColor = v;
    for (int i = 0; i < std::min(FChannelNumber, int(FRows.size())); ++i) {
        Row& r = *FRows[std::size_t(i)];
        PaintEdits(r);
        r.Type->SetNormalColor(v);
    }
    RePaint();
}

void TPeqTableCore::SetBypassBackColor(TColor v)
{
    if (v == FBypassBackColor)
        return;
    FBypassBackColor = v;
    // Every shown row takes v, bypassed or not, until the next Change recolours the buttons.
    // SetBypassColour parks the colour for rows that are still pending.
    for (int i = 0; i < ShownRows(); ++i)
        SetBypassColour(i, v);
    RePaint();
}

// ---------------------------------------------------------------------------------------------------
// Values

double TPeqTableCore::GetFreqValue(int i) const
{
    // Getters return 0 (type -1, bypass false) for an index that is not Valid. With a GainStep of
    // 0.1, a gain position of 35 reads as 3.5 dB.
    return Valid(i) ? PositionToFreq(FBands[std::size_t(i)].FreqPos) : 0;
}
double TPeqTableCore::GetQValue(int i) const
{
    return Valid(i) ? QTable[std::size_t(FBands[std::size_t(i)].QIndex)] : 0;
}
double TPeqTableCore::GetGainValue(int i) const
{
    return Valid(i) ? FBands[std::size_t(i)].GainPos * FRules.GainStep : 0;
}
int TPeqTableCore::GetTypeValue(int i) const
{
    return Valid(i) ? FBands[std::size_t(i)].Type : -1;
}
bool TPeqTableCore::GetBypassValue(int i) const
{
    return Valid(i) && FBands[std::size_t(i)].Bypass != 0;
}
int TPeqTableCore::GetFreqPosition(int i) const
{
    return Valid(i) ? FBands[std::size_t(i)].FreqPos : 0;
}
int TPeqTableCore::GetQIndex(int i) const
{
    return Valid(i) ? FBands[std::size_t(i)].QIndex : 0;
}
int TPeqTableCore::GetGainPosition(int i) const
{
    return Valid(i) ? FBands[std::size_t(i)].GainPos : 0;
}

void TPeqTableCore::ShowFreq(int row)
{
    // The text comes from the stored position, so it shows the snapped frequency rather than the
    // value that was passed in.
    if (Built(row))
        FRows[std::size_t(row)]->Edits[0]->setText(
            Q(FreqText(PositionToFreq(FBands[std::size_t(row)].FreqPos))));
}

void TPeqTableCore::ShowQ(int row)
{
    if (Built(row))
        FRows[std::size_t(row)]->Edits[1]->setText(Q(
            FRules.QText(QTable[std::size_t(FBands[std::size_t(row)].QIndex)], fw::UserDecimalSeparator())));
}

void TPeqTableCore::ShowGainPos(int row)
{
    if (Built(row))
        ShowGainDb(row, FBands[std::size_t(row)].GainPos * FRules.GainStep);
}

void TPeqTableCore::ShowGainDb(int row, double db)
{
    // Shows the dB value as given, not the stored position. For example, with a one-decimal gain
    // text and a GainPosition that truncates dB × 10, 3.46 shows "3.5dB" while the position stored
    // is 34. A shown row that is not built yet keeps the text in FPending.
    if (Built(row))
        FRows[std::size_t(row)]->Edits[2]->setText(Q(FRules.GainText(db, fw::UserDecimalSeparator())));
    else if (row >= 0 && row < ShownRows())
        FPending[std::size_t(row)].GainText = Q(FRules.GainText(db, fw::UserDecimalSeparator()));
}

void TPeqTableCore::SetEqParamValue(int i, double hz, double qIndex, double db, int type, bool bypass)
{
    if (!Valid(i))
        return;
    Band& b = FBands[std::size_t(i)];
    // A refused frequency leaves the position and FreqSet unchanged, but the other values are
    // still written.
    if (const auto pos = FRules.SnapFreq(hz, fw::UserDecimalSeparator())) {
        b.FreqPos = *pos;
        b.FreqSet = true;
        ShowFreq(i);
    }
    b.GainPos = std::clamp(FRules.ParamGainPosition(db), -FRules.GainLimit, FRules.GainLimit);
    ShowGainDb(i, db);
    // An out-of-range type is ignored. The bypass flag is stored but its button is recoloured only
    // through Change, and Change does nothing when OnChange is unset.
    if (type >= 0 && type < TypeCount()) {
        b.Type = type;
        if (Built(i))
            FRows[std::size_t(i)]->Type->SetItemIndex(type);
    }
    b.Bypass = bypass ? 1 : 0;
    b.QIndex = ClampQIndex(qIndex);
    ShowQ(i);
    // One Change at the end for all five values.
    Change();
}

void TPeqTableCore::SetFreqValue(int i, double hz)
{
    if (!Valid(i))
        return;
    if (const auto pos = FRules.SnapFreq(hz, fw::UserDecimalSeparator())) {
        FBands[std::size_t(i)].FreqPos = *pos;
        FBands[std::size_t(i)].FreqSet = true;
        ShowFreq(i);
    }
    // Change fires even when the frequency was refused.
    Change();
}

void TPeqTableCore::SetQValue(int i, double qIndex)
{
    if (!Valid(i))
        return;
    FBands[std::size_t(i)].QIndex = ClampQIndex(qIndex);
    ShowQ(i);
    Change();
}

void TPeqTableCore::SetGainValue(int i, double db)
{
    if (!Valid(i))
        return;
    // The rule's gain position is clamped to ±GainLimit.
    FBands[std::size_t(i)].GainPos = std::clamp(FRules.GainPosition(db), -FRules.GainLimit, FRules.GainLimit);
    ShowGainDb(i, db);
    Change();
}

void TPeqTableCore::SetTypeValue(int i, int type)
{
    if (!Valid(i) || type < 0 || type >= TypeCount())
        return;
    FBands[std::size_t(i)].Type = type;
    if (Built(i))
        FRows[std::size_t(i)]->Type->SetItemIndex(type);
    Change();
}

void TPeqTableCore::SetBypassValue(int i, bool bypass)
{
    if (!Valid(i))
        return;
    FBands[std::size_t(i)].Bypass = bypass ? 1 : 0;
    Change();
}

void TPeqTableCore::Change()
{
    if (!OnChange)
        return;
    // Bypass colours are rebuilt from the bands before the host hears of the change; with no
    // OnChange, neither happens.
    for (int i = 0; i < ShownRows(); ++i)
        SetBypassColour(i, FBands[std::size_t(i)].Bypass == 1 ? BypassedColour : FBypassBackColor);
    QPointer<TPeqTableCore> guard(this);
    OnChange(this);
}

// ---------------------------------------------------------------------------------------------------
// Current row

void TPeqTableCore::MakeCurrent(int row)
{
    // Records the indices only; the row's colour is not changed here.
    FPrevIndex = FNowIndex;
    FNowIndex = row;
}

void TPeqTableCore::ColourRow(int row, TColor colour)
{
    // Rows beyond the channel count are ignored; a shown row that is not built yet keeps the
    // colour in FPending.
    if (row < 0 || row >= FChannelNumber)
        return;
    if (!Built(row)) {
        if (row < ShownRows())
            FPending[std::size_t(row)].EditColour = colour;
        return;
    }
    Row& r = *FRows[std::size_t(row)];
    r.Colour = colour;
    PaintEdits(r);
}

// A row in a colour of its own (the current one) is filled with it and its text reads on it; the
// others show their colour in the text on the edits' background.
void TPeqTableCore::PaintEdits(Row& r) const
{
    // For example, the green row gets a green Base with ReadableTextOn(green) text, while a row
    // whose colour equals FNormalEditColor keeps FEditBackColor behind text in that colour.
    const bool lit = r.Colour != FNormalEditColor;
    for (auto* e : r.Edits) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, fw::ToQColor(lit ? r.Colour : FEditBackColor));
        p.setColor(QPalette::Text, fw::ToQColor(lit ? fw::ReadableTextOn(r.Colour) : r.Colour));
        e->setPalette(p);
    }
}

void TPeqTableCore::SetNowIndex(int k)
{
    // One row at most is green: the one last made current here (none after -1).
    if (k == -1) {
        ColourRow(FGreenRow, FNormalEditColor);
        FGreenRow = -1;
        return;
    }
    // Making the same row current again skips the reset and colours it green again.
    if (FGreenRow != k)
        ColourRow(FGreenRow, FNormalEditColor);
    FPrevIndex = FNowIndex = k;
    FGreenRow = k;
    ColourRow(k, CurrentRowColour);
}

void TPeqTableCore::SetColor(int i, TColor colour)
{
    // A later SetNowIndex may overwrite this colour or reset it to the normal colour.
    if (i >= 0 && i < FChannelNumber)
        ColourRow(i, colour);
}

TColor TPeqTableCore::EditColor(int row) const
{
    // Pending rows are built first, so the answer includes any parked looks; unbuilt rows give
    // clBlack.
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Colour : fw::clBlack;
}

TColor TPeqTableCore::BypassButtonColor(int row) const
{
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Bypass->Color() : fw::clBlack;
}

// ---------------------------------------------------------------------------------------------------
// Texts

void TPeqTableCore::SetTypeName(int type, const QString& text)
{
    // Only the stored name changes; the boxes are refilled by ChangeLanguage or the next Layout.
    if (type >= 0 && type < TypeCount())
        FRules.TypeNames[type] = text;
}

void TPeqTableCore::ChangeLanguage()
{
    // Each type box is refilled while keeping its selected index.
    for (int i = 0; i < std::min(FChannelNumber, int(FRows.size())); ++i) {
        Row& r = *FRows[std::size_t(i)];
        const int sel = r.Type->ItemIndex();
        r.Type->ClearItems();
        FillTypes(r.Type);
        r.Type->SetItemIndex(sel);
        r.Bypass->SetCaption(FRules.BypassText);
    }
}

// ---------------------------------------------------------------------------------------------------
// Typed values and clicks

void TPeqTableCore::Refused(TPeqEdit* e, const QString& text)
{
    // Puts the text back and moves the caret to the end without selecting.
    e->setText(text);
    e->end(false);
}

void TPeqTableCore::FrequencyEntered(int row)
{
    if (!Built(row))
        return;
    TPeqEdit* e = FRows[std::size_t(row)]->Edits[0];
    // Nothing happens, not even Change, unless Typed() holds for the edit.
    if (!e->Typed())
        return;
    if (const auto n = ParseFreqEntry(e->text().toStdString())) {
        // The grid index 0..300 becomes a position by subtracting FreqIndex1kHz, and the edit is
        // rewritten with the grid frequency's own text. A refused text shows the stored frequency
        // again, and Change fires either way.
        FBands[std::size_t(row)].FreqPos = *n - FreqIndex1kHz;
        FBands[std::size_t(row)].FreqSet = true;
        e->setText(Q(FreqText(IndexToFreq(*n))));
    } else {
        Refused(e, Q(FreqText(PositionToFreq(FBands[std::size_t(row)].FreqPos))));
    }
    MakeCurrent(row);
    Change();
}

void TPeqTableCore::QfactorEntered(int row)
{
    if (!Built(row))
        return;
    TPeqEdit* e = FRows[std::size_t(row)]->Edits[1];
    if (!e->Typed())
        return;
    // A refused text shows the stored value again; either way the caret goes to the end.
    if (const auto n = ParseQEntry(e->text().toStdString()))
        FBands[std::size_t(row)].QIndex = *n;
    ShowQ(row);
    e->end(false);
    MakeCurrent(row);
    Change();
}

void TPeqTableCore::GainEntered(int row)
{
    if (!Built(row))
        return;
    TPeqEdit* e = FRows[std::size_t(row)]->Edits[2];
    if (!e->Typed())
        return;
    // The rules' parser gives the position, clamped to ±GainLimit; the text is then redrawn from
    // the stored position, not from what was typed.
    if (const auto n = FRules.ParseGain(e->text().toStdString()))
        FBands[std::size_t(row)].GainPos = std::clamp(*n, -FRules.GainLimit, FRules.GainLimit);
    ShowGainPos(row);
    e->end(false);
    MakeCurrent(row);
    Change();
}

void TPeqTableCore::FrequencyUpDownClick(int row)
{
    if (!Built(row) || !FUpdownVisable)
        return;
    TPeqUpDown* u = FRows[std::size_t(row)]->Spinners[0];
    // The spinner has already moved its Position in MouseDown; the band takes that value, and
    // focus moves to the spinner afterwards.
    FBands[std::size_t(row)].FreqPos = u->Position;
    FBands[std::size_t(row)].FreqSet = true;
    ShowFreq(row);
    MakeCurrent(row);
    Change();
    if (u->isVisible())
        u->SetFocus();
}

void TPeqTableCore::QfactorUpDownClick(int row)
{
    if (!Built(row) || !FUpdownVisable)
        return;
    TPeqUpDown* u = FRows[std::size_t(row)]->Spinners[1];
    FBands[std::size_t(row)].QIndex = std::clamp(u->Position, 0, 100);
    ShowQ(row);
    MakeCurrent(row);
    Change();
    if (u->isVisible())
        u->SetFocus();
}

void TPeqTableCore::GainUpDownClick(int row)
{
    if (!Built(row) || !FUpdownVisable)
        return;
    TPeqUpDown* u = FRows[std::size_t(row)]->Spinners[2];
    // The gain spinner's Max and Min are ±GainLimit, so the value needs no further clamp.
    FBands[std::size_t(row)].GainPos = u->Position;
    ShowGainPos(row);
    MakeCurrent(row);
    Change();
    if (u->isVisible())
        u->SetFocus();
}

void TPeqTableCore::ByPassClick(int row)
{
    if (!Built(row))
        return;
    MakeCurrent(row);
    Band& b = FBands[std::size_t(row)];
    // Toggles between 0 and 1 and recolours the button directly, so the colour follows even
    // without an OnChange.
    b.Bypass = b.Bypass ? 0 : 1;
    FRows[std::size_t(row)]->Bypass->SetColor(b.Bypass ? BypassedColour : FBypassBackColor);
    Change();
}

void TPeqTableCore::PeqTypeChange(int row)
{
    if (!Built(row))
        return;
    const int sel = FRows[std::size_t(row)]->Type->ItemIndex();
    // A selection outside the type range, such as -1, keeps the stored type, but Change still
    // fires.
    if (sel >= 0 && sel < TypeCount())
        FBands[std::size_t(row)].Type = sel;
    MakeCurrent(row);
    Change();
}

// ---------------------------------------------------------------------------------------------------
// Layout

TPeqEdit* TPeqTableCore::FreqEdit(int row) const
{
    BuildPendingRows();
    // Pending rows are built first; rows beyond those built give nullptr.
    return Built(row) ? FRows[std::size_t(row)]->Edits[0] : nullptr;
}
TPeqEdit* TPeqTableCore::QEdit(int row) const
{
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Edits[1] : nullptr;
}
TPeqEdit* TPeqTableCore::GainEdit(int row) const
{
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Edits[2] : nullptr;
}
sk::TSkComboBox* TPeqTableCore::TypeBox(int row) const
{
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Type : nullptr;
}
sk::TSkButton* TPeqTableCore::BypassButton(int row) const
{
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Bypass : nullptr;
}
sk::TSkLabel* TPeqTableCore::NumberLabel(int row) const
{
    BuildPendingRows();
    return Built(row) ? FRows[std::size_t(row)]->Number : nullptr;
}

void TPeqTableCore::RePaint()
{
    // Layout runs again only when the size changed or FLaidOut was cleared.
    if (FLaidOut && Width() == FLayoutW && Height() == FLayoutH)
        return;
    Layout();
}

void TPeqTableCore::Resized()
{
    RePaint();
}

void TPeqTableCore::Layout()
{
    FLaidOut = true;
    FLayoutW = Width();
    FLayoutH = Height();
    const int T = FTitleVisable ? 13 : 0;
    // At least one row, so H never divides by zero.
    const int rows = std::max(1, FChannelNumber);
    // For a size of 490 × 420, W = (490 - 68) / 5 = 84, so the edits start at x 40, 132 and 224,
    // the type box at 316 and the bypass button at 414.
    const int W = (Width() - 68) / 5;
    // With titles shown (T = 13), FTopBottomSpace 0 and 8 rows, H = (420 - 13 - 16) / 8 = 48.
    const int H = (Height() - FTopBottomSpace - T - 16) / rows;
    // The normal text colour of a row that is not the green one.
    for (int j = 0; j < int(FRows.size()); ++j)
        if (j != FGreenRow) {
            // Taken from the first row that is not green, because that row's edits show the normal
            // text colour.
            FNormalEditColor = TextColour(FRows[std::size_t(j)]->Edits[0]);
            break;
        }
    FTitles[0]->SetBounds(12, FTopBottomSpace, 20, H);
    for (int c = 1; c < 6; ++c)
        FTitles[std::size_t(c)]->SetBounds(8 * c + (c - 1) * W + 33, FTopBottomSpace, W - 15, H);
    for (int j = 0; j < int(FRows.size()); ++j) {
        Row& r = *FRows[std::size_t(j)];
        // Rows beyond the channel count are hidden and moved down to y 10000.
        if (j >= FChannelNumber) {
            for (QWidget* w : r.All) {
                w->setVisible(false);
                w->move(w->x(), 10000);
            }
            continue;
        }
        const int top = FTopBottomSpace + T + H * j + 8;
        r.Number->SetBounds(12, top, 20, H);
        r.Number->setVisible(true);
        const int L = 40, Y = top - 1;
        const int ew = FUpdownVisable ? W - 20 : W;
        const int eh = std::max(12, H - 4);
        for (int k = 0; k < 3; ++k) {
            TPeqEdit* e = r.Edits[k];
            e->setGeometry(L + k * (W + 8), Y, ew, eh);
            e->setVisible(true);
            TPeqUpDown* u = r.Spinners[k];
            // The spinner starts 4 px right of the edit; with spinners shown the edit is W - 20
            // wide, so the spinner ends at the column's edge. With W = 84 the edit spans 40..104
            // and the spinner 108..124.
            u->SetBounds(e->x() + e->width() - 16 + 20, e->y() + 1, 16, eh - 2);
            u->SetVisible(FUpdownVisable);
        }
        r.Type->SetBounds(L + 3 * W + 24, Y, W + 8, H);
        r.Type->setVisible(true);
        // Type items are refilled on every layout, keeping the selection.
        const int sel = r.Type->ItemIndex();
        r.Type->ClearItems();
        FillTypes(r.Type);
        r.Type->SetItemIndex(sel);
        r.Bypass->SetBounds(L + 4 * W + 38, Y, W - 14, eh);
        r.Bypass->SetCaption(FRules.BypassText);
        r.Bypass->setVisible(true);
    }
    update();
}

void TPeqTableCore::Paint(fw::TCanvas& canvas)
{
    TSkGroupBox::Paint(canvas);
    // The edits, painted next, find their idle look up to date (an edit cannot render itself from
    // its own paint).
    for (int j = 0; j < std::min(FChannelNumber, int(FRows.size())); ++j)
        for (auto* e : FRows[std::size_t(j)]->Edits)
            e->RefreshLook();
    if (!FUpdownVisable)
        return;
    // The spinners' frames, one pixel wider than the spinner on each side.
    canvas.Pen.Color = fw::clGradientActiveCaption;
    canvas.Brush.Style = fw::bsClear;
    for (int j = 0; j < std::min(FChannelNumber, int(FRows.size())); ++j)
        for (auto* u : FRows[std::size_t(j)]->Spinners)
            canvas.Rectangle(u->Left() - 1, u->Top() - 1, u->Left() + u->Width() + 1,
                             u->Top() + u->Height() + 1);
}

} // namespace eq
