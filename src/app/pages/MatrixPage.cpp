/*
 * Drives the matrix page, where each of six outputs has, per input, a route button, an up-down
 * gain and an edit, all feeding the model and repainting the route lines. The diagram's lines are
 * computed on every paint of the box. They come from the model's route words and from how far each
 * channel row has moved since its design-size offset was recorded in Bind. Block labels on the
 * diagram open other pages by clicking their menu buttons. Channel names go both to the diagram
 * and to the page buttons' hints. The output-n controls work on model channel n + 2 and on FMix[n
 * - 1].
 */
#include "app/pages/MatrixPage.h"

#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/kit/ValueTexts.h"
#include "base/CodePage.h"
#include "base/ValueScales.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "model/LUnitControl.h"
#include "proto/ParamImage.h"
#include "rules/PageRules.h"

#include <QPainter>

namespace app
{

void MatrixPage::Bind(TControlBinder& b)
{
    // A channel's row gives its route lines their vertical anchor; its name label and its menu
    // button carry the channel name.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString s = ChannelTitle(ch);
        Channel& c = FChannels[std::size_t(ch)];
        b.Bind(c.row, QStringLiteral("plMatrix") + s);
        b.Bind(c.name, QStringLiteral("lbMatrixChName") + s);
        b.Bind(c.menu, QStringLiteral("rzbMenu") + s);
    }
    // Mix names take the input suffix, then the output number: input i's route button for output 3
    // is "rzb" + ChannelSuffix(i) + "MatrixOut3", stored at FMix[2][i].
    for (int n = 1; n <= 6; ++n)
        for (int i = 0; i < 3; ++i) {
            const QString x = ChannelSuffix(i), out = QString::number(n);
            Mix& m = FMix[std::size_t(n - 1)][std::size_t(i)];
            b.Bind(m.route, QStringLiteral("rzb") + x + QStringLiteral("MatrixOut") + out);
            b.Bind(m.gain, QStringLiteral("udMixGain") + x + QStringLiteral("Out") + out);
            b.Bind(m.edit, QStringLiteral("cvd") + x + QStringLiteral("MatrixOut") + out);
        }
    b.Bind(FBox, QStringLiteral("pbMatrix"));
    b.Bind(FMenus.gate, QStringLiteral("rzbMenuGate"));
    b.Bind(FMenus.geq, QStringLiteral("rzbMenuGeq"));
    b.Bind(FMenus.delay, QStringLiteral("rzbMenuDelay"));
    b.Bind(FMenus.comp, QStringLiteral("rzbMenuComp"));
    b.Bind(FMenus.limit, QStringLiteral("rzbMenuLimit"));
    b.Bind(FMenus.matrix, QStringLiteral("rzbMenuMatrix"));
    // These are the selector buttons the GEQ page binds, so clicking one here runs that page's
    // selector handler.
    for (int i = 0; i < 3; ++i)
        b.Bind(FGeqTabs[std::size_t(i)], QStringLiteral("rzbGeqSelIn") + ChannelSuffix(i));

    // The diagram's labels: each block opens its page, each name its name dialog.
    FLabels.clear();
    // Cleared first because Bind can run again; 3 * 7 + 6 * 8 = 69 is exactly the labels below
    // (seven per input, eight per output), so the vector never reallocates while it is filled.
    FLabels.reserve(3 * 7 + 6 * 8);
    // The entry is appended first, and the binder then writes the found control straight into it.
    auto label = [&](const QString& name, LabelClick click) {
        FLabels.push_back({nullptr, click});
        b.Bind(FLabels.back().label, name);
    };
    for (int i = 0; i < 3; ++i) {
        const QString x = ChannelSuffix(i);
        // An input's gain, PEQ and high/low-pass blocks all open the row's own channel page,
        // picked by the label's Tag.
        for (const char* block : {"Gain", "Peq", "HpLp"})
            label(QStringLiteral("lbMatrix") + QString::fromLatin1(block) + QStringLiteral("In") + x,
                  &MatrixPage::lbMatrixHpLpInAClick);
        label(QStringLiteral("lbMatrixGateIn") + x, &MatrixPage::lbMatrixGateInAClick);
        label(QStringLiteral("lbMatrixGeqIn") + x, &MatrixPage::lbMatrixGeqInAClick);
        label(QStringLiteral("lbMatrixDelayIn") + x, &MatrixPage::lbMatrixDelayInAClick);
        label(QStringLiteral("lbMatrixChNameIn") + x, &MatrixPage::lbMatrixChNameInAClick);
    }
    for (int n = 1; n <= 6; ++n) {
        const QString x = QString::number(n);
        // The output blocks Xover, Peq, Gain and Mute likewise open the output's channel page.
        for (const char* block : {"Xover", "Peq", "Gain", "Mute"})
            label(QStringLiteral("lbMatrix") + QString::fromLatin1(block) + QStringLiteral("Out") + x,
                  &MatrixPage::lbMatrixHpLpInAClick);
        label(QStringLiteral("lbMatrixCompOut") + x, &MatrixPage::lbMatrixCompOut1Click);
        // The phase label opens the page behind the limit menu button.
        label(QStringLiteral("lbMatrixPhaseOut") + x, &MatrixPage::lbMatrixPhaseOut1Click);
        label(QStringLiteral("lbMatrixDelayOut") + x, &MatrixPage::lbMatrixDelayInAClick);
        label(QStringLiteral("lbMatrixChNameOut") + x, &MatrixPage::lbMatrixChNameInAClick);
    }
    // Rows against the box at the design size, where the lines' anchors are set: once, from the rows as
    // built (the window binds again as it builds its pages, when these may be stand-ins or placed since).
    if (!FAnchored && b.Real(FBox)) {
        // Offsets are taken only once and only from real controls; MatrixRoutes subtracts them, so
        // a row still at its design place shifts its lines by 0.
        for (int ch = 0; ch < kChannelCount; ++ch)
            FMatrixRowOffsets[std::size_t(ch)] = FChannels[std::size_t(ch)].row->Top() - FBox->Top();
        FAnchored = true;
    }
}

void MatrixPage::Connect()
{
    for (int n = 1; n <= 6; ++n)
        for (Mix& m : FMix[std::size_t(n - 1)]) {
            // The edit's fit texts cover every value from the up-down's Min to its Max, in the
            // form FormatGainText writes.
            m.edit->SetFitTexts(RangeTexts([](int p) { return QString::fromStdString(FormatGainText(p)); },
                                           m.gain->Min, m.gain->Max));
            // The output number is captured here; the input comes from each control's Tag through
            // MixOf.
            m.route->OnClick = [this, n](fw::TControl* s) { rzbAMatrixOut1Click(s, n); };
            m.gain->OnChangingEx = [this, n](fw::TControl* s, bool& allow, int v) {
                udMixGainAOut1ChangingEx(s, allow, v, n);
            };
            m.edit->OnKeyDown = [this, n](fw::TControl* s, fw::Word& k, fw::TShiftState sh) {
                cvdAMatrixOut1KeyDown(s, k, sh, n);
            };
            m.edit->OnExit = [this, n](fw::TControl* s) { cvdAMatrixOut1Exit(s, n); };
        }
    // The route lines are drawn on every paint, so after a model change a repaint is all that is
    // needed.
    FBox->OnPaint = [this](TPaintBox*, fw::TCanvas& canvas) { DrawMatrixRoutes(canvas); };
    for (const BlockLabel& l : FLabels) {
        // Each label calls the member function its entry stored in Bind.
        l.label->OnClick = [this, click = l.click](fw::TControl* s) { (this->*click)(s); };
        l.label->OnMouseMove = [this](fw::TControl* s, fw::TShiftState, int, int) {
            lbMatrixChNameInAMouseMove(s);
        };
        l.label->OnMouseLeave = [this](fw::TControl* s) { lbMatrixChNameInAMouseLeave(s); };
    }
}

// ---- routing and mix ----

MatrixPage::Mix* MatrixPage::MixOf(const fw::TControl* sender, int output)
{
    // Null for a sender without an input Tag 0..2 or for an output outside 1..6; the handlers then
    // do nothing.
    if (!sender || sender->Tag() < 0 || sender->Tag() > 2 || output < 1 || output > 6)
        return nullptr;
    return &FMix[std::size_t(output - 1)][std::size_t(sender->Tag())];
}

std::vector<RouteSegment> MatrixPage::MatrixRoutes()
{
    LUnitControl* unit = FCtx.Unit();
    std::array<uint16_t, 6> routes{};
    // Output j + 1 is model channel j + 3; without a model every route word stays 0.
    for (int j = 0; j < 6 && unit; ++j)
        routes[std::size_t(j)] = unit->GetMatrix(j + 3);
    // A row's shift is how far it has moved since Bind anchored it: a row 20 pixels lower than at
    // the design size gives 20.
    std::array<int, kChannelCount> shift{};
    for (int ch = 0; ch < kChannelCount; ++ch)
        shift[std::size_t(ch)] =
            FChannels[std::size_t(ch)].row->Top() - FBox->Top() - FMatrixRowOffsets[std::size_t(ch)];
    // The first three shifts are the inputs' rows, the next six the outputs'.
    return MatrixRouteSegments(routes, std::span<const int, 3>(shift.data(), 3),
                               std::span<const int, 6>(shift.data() + 3, 6), FBox->Width());
}

void MatrixPage::DrawMatrixRoutes(fw::TCanvas& Canvas)
{
    QPainter& p = Canvas.Painter();
    // save and restore keep the antialiasing and the pen from reaching later painting on the same
    // canvas.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const RouteSegment& r : MatrixRoutes()) {
        p.setPen(QPen(fw::ToQColor(r.colour), 2));
        p.drawLine(r.x0, r.y0, r.x1, r.y1);
    }
    p.restore();
}

void MatrixPage::RepaintMatrixRoutes()
{
    FBox->update();
}

void MatrixPage::rzbAMatrixOut1Click(fw::TControl* Sender, int output)
{
    auto* b = dynamic_cast<sk::TSkBmpButton*>(Sender);
    if (!b || !MixOf(b, output) || !FCtx.Unit())
        return;
    // Output n is model channel n + 2; the input's route bit follows the button's pressed state.
    FCtx.Unit()->SetMatrix(output + 2, int(b->Tag()), b->Down());
    RepaintMatrixRoutes();
}

void MatrixPage::udMixGainAOut1ChangingEx(fw::TControl* Sender, bool&, int NewValue, int output)
{
    auto* u = dynamic_cast<TUpDown*>(Sender);
    Mix* m = MixOf(u, output);
    // A value outside the up-down's range changes neither the text nor the model.
    if (!m || NewValue < u->Min || NewValue > u->Max)
        return;
    m->edit->SetText(QString::fromStdString(FormatGainText(NewValue)));
    // During a refresh only the text follows, since the model already holds the value.
    if (FCtx.Updating() || !FCtx.Unit())
        return;
    // The model counts the level from Min: NewValue equal to Min stores 0, and Min + 5 stores 5.
    FCtx.Unit()->SetMix(output + 2, int(m->route->Tag()), uint16_t(NewValue - u->Min));
    RepaintMatrixRoutes();
}

void MatrixPage::cvdAMatrixOut1KeyDown(fw::TControl* Sender, fw::Word& Key, fw::TShiftState, int output)
{
    if (Key == fw::VK_RETURN)
        TypedMix(Sender, output);
}

void MatrixPage::cvdAMatrixOut1Exit(fw::TControl* Sender, int output)
{
    TypedMix(Sender, output);
}

void MatrixPage::TypedMix(fw::TControl* Sender, int output)
{
    auto* edit = dynamic_cast<fx::TRoundEdit*>(Sender);
    Mix* m = MixOf(edit, output);
    // Only text the user typed is parsed; leaving an untouched edit does nothing.
    if (!m || !edit->Typed())
        return;
    TUpDown* u = m->gain;
    const std::optional<int> p = ParseTypedMix(edit->Text());
    // The text is cleared before SetPosition, whose change handler writes the formatted level.
    edit->SetText(QString());
    const bool change = p && *p != u->Position();
    // Setting the up-down runs udMixGainAOut1ChangingEx, which stores and repaints; an unparsable
    // or unchanged value sets nothing.
    if (change)
        u->SetPosition(*p);
    // The text is rewritten from the position either way, so a rejected entry shows the current
    // level again.
    edit->SetText(QString::fromStdString(FormatGainText(u->Position())));
    if (!change)
        edit->InnerEdit()->end(false);
}

void MatrixPage::ShowOutputMix(int ch)
{
    LUnitControl* unit = FCtx.Unit();
    // Only outputs, model channels 3..8, have mix controls.
    if (ch < 3 || ch >= kChannelCount || !unit)
        return;
    const int route = unit->GetMatrix(ch);
    for (int i = 0; i < 3; ++i) {
        Mix& m = FMix[std::size_t(ch - 3)][std::size_t(i)];
        // Bit i of the route word is input i.
        m.route->SetDown(route & (1 << i));
        // The inverse of the store in udMixGainAOut1ChangingEx: a stored 0 puts the up-down at
        // Min.
        m.gain->SetPosition(int(unit->GetMix(ch, i)) + m.gain->Min);
        m.edit->SetText(QString::fromStdString(FormatGainText(m.gain->Position())));
    }
}

// ---- navigation ----

void MatrixPage::OpenPageFromLabel(sk::TSkBmpButton* button)
{
    // Click runs the menu button's own page switch; the button is then held down and the matrix
    // button released.
    button->Click();
    button->SetDown(true);
    FMenus.matrix->SetDown(false);
}

void MatrixPage::lbMatrixHpLpInAClick(fw::TControl* Sender)
{
    if (Sender && Sender->Tag() >= 0 && Sender->Tag() < kChannelCount)
        OpenPageFromLabel(FChannels[std::size_t(Sender->Tag())].menu);
}

void MatrixPage::lbMatrixGateInAClick(fw::TControl*)
{
    OpenPageFromLabel(FMenus.gate);
}

void MatrixPage::lbMatrixGeqInAClick(fw::TControl* Sender)
{
    if (!Sender || Sender->Tag() < 0 || Sender->Tag() > 2)
        return;
    OpenPageFromLabel(FMenus.geq);
    // Clicking the input's tab runs the GEQ page's selector, which shows the panels of that
    // input's leader captioned with the input.
    sk::TSkBmpButton* tab = FGeqTabs[std::size_t(Sender->Tag())];
    tab->Click();
    tab->SetDown(true);
}

void MatrixPage::lbMatrixDelayInAClick(fw::TControl*)
{
    OpenPageFromLabel(FMenus.delay);
}

void MatrixPage::lbMatrixCompOut1Click(fw::TControl*)
{
    OpenPageFromLabel(FMenus.comp);
}

void MatrixPage::lbMatrixPhaseOut1Click(fw::TControl*)
{
    OpenPageFromLabel(FMenus.limit);
}

void MatrixPage::lbMatrixChNameInAMouseMove(fw::TControl* Sender)
{
    // Every diagram label shows a pointing hand while hovered; leaving it restores the cursor.
    if (Sender)
        Sender->setCursor(Qt::PointingHandCursor);
}

void MatrixPage::lbMatrixChNameInAMouseLeave(fw::TControl* Sender)
{
    if (Sender)
        Sender->unsetCursor();
}

// ---- channel names ----

void MatrixPage::lbMatrixChNameInAClick(fw::TControl* Sender)
{
    // Nothing happens while no dialog is set; the dialog opens with the name as the label
    // currently shows it.
    if (Sender && Sender->Tag() >= 0 && Sender->Tag() < kChannelCount && ChannelNameDialog)
        ChannelNameDialog(int(Sender->Tag()), Sender->Caption());
}

std::span<const uint8_t, 8> MatrixPage::GetChannelName(int ch) const
{
    return FCtx.Unit()->GetChannelName(ch);
}

void MatrixPage::SetChannelName(int ch, const std::array<uint8_t, 8>& name)
{
    if (ch < 0 || ch >= kChannelCount || !FCtx.Unit())
        return;
    // Shown first, then stored; the 8 bytes are turned into the shown text by FieldText.
    ShowName(ch, FieldText(name));
    FCtx.Unit()->SetChannelName(ch, name);
}

void MatrixPage::ShowChannelName(int ch)
{
    if (ch >= 0 && ch < kChannelCount && FCtx.Unit())
        ShowName(ch, FieldText(FCtx.Unit()->GetChannelName(ch)));
}

void MatrixPage::ShowName(int ch, const QString& text)
{
    Channel& c = FChannels[std::size_t(ch)];
    // The page button's hint carries the name too.
    c.name->SetCaption(text);
    c.menu->SetHint(text);
}

} // namespace app
