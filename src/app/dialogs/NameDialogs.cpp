/*
 * Builds the dialog listing every channel's name and the single-name dialog, and converts between
 * an edit's text and the fixed 8-byte name field the device keeps. The list reads every name from
 * the unit model on each showing. On Set it sends through the matrix page only the names that were
 * typed and differ from the model. The single-name dialog is prepared with SetChannel and
 * SetNameText before it is shown, and on OK it sends one field: the matrix page's own bytes when
 * nothing was typed. Both dialogs show the stored form back in the edit before sending.
 */
#include "app/dialogs/NameDialogs.h"

#include "app/kit/MainLayout.h"
#include "app/kit/ValueTexts.h"
#include "app/pages/MatrixPage.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "model/LUnitControl.h"
#include "rules/PageRules.h"

namespace app
{

namespace
{

fx::TRoundEdit* NameEdit(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* e = new fx::TRoundEdit(parent);
    e->SetName(name);
    e->SetBounds(x, y, w, 26);
    // This limit counts characters; the cut to the 8-byte code-page field happens later, in
    // ChannelNameBytes.
    e->SetMaxLength(kChannelNameBytes);
    e->SetTabStop(true); // as the platform's edits: Tab reaches every name
    e->Font().SetName(QStringLiteral("Tahoma"));
    e->Font().SetHeight(-13);
    e->SetFitTexts(WidestNames(kChannelNameBytes));
    return e;
}

std::string FieldBytes(const NameBytes& f)
{
    std::string s;
    // Stops at the first zero byte, so {'A','B',0,...} gives "AB"; a field without a zero gives
    // all eight bytes.
    for (uint8_t b : f) {
        if (b == 0)
            break;
        s.push_back(char(b));
    }
    return s;
}

} // namespace

NameBytes ChannelNameBytes(const QString& text)
{
    return ChannelNameField(text, CurrentCodePage());
}

QString ModelChannelName(const LUnitControl& unit, int ch)
{
    NameBytes f{};
    const auto name = unit.GetChannelName(ch);
    // The copy assumes the model's name is no longer than the 8-byte field; a shorter name leaves
    // the remaining bytes zero.
    std::copy(name.begin(), name.end(), f.begin());
    return FieldText(f);
}

TfmChNameList::TfmChNameList(TDialogHost* host, const LUnitControl& unit, MatrixPage& matrix)
    : TDialogForm(host, 360, 246), FUnit(unit), FMatrix(matrix)
{
    Background();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const bool input = ch < kInputCount;
        const int row = input ? ch : ch - kInputCount;
        // Inputs fill the left column and outputs the right one, rows 30 pixels apart, with each
        // edit 48 pixels right of its label.
        const int x = input ? 14 : 184, y = 16 + 30 * row;
        auto* l = Label(QStringLiteral("lbChName") + ChannelTitle(ch), x, y, 46, 26);
        l->SetAutoSize(false);
        l->SetBounds(x, y, 46, 26);
        l->SetAlignment(sk::taLeftJustify);
        l->SetCaption(ChannelTitle(ch));
        Edits[std::size_t(ch)] =
            NameEdit(this, QStringLiteral("edMatrixChName") + ChannelTitle(ch), x + 48, y, 110);
    }
    btnOK = Button(QStringLiteral("btnOK"), 76, 200);
    btnCancel = Button(QStringLiteral("btnCancel"), 198, 200);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    btnCancel->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(btnOK, btnCancel);
}

void TfmChNameList::FormShow()
{
    for (int ch = 0; ch < kChannelCount; ++ch)
        Edits[std::size_t(ch)]->SetText(ModelChannelName(FUnit, ch));
    setWindowTitle(Text("SID_CH_NAME_LIST"));
    btnOK->SetCaption(Text("SID_SET"));
    btnCancel->SetCaption(Text("SID_EXIT"));
}

void TfmChNameList::btnOKClick()
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        fx::TRoundEdit* e = Edits[std::size_t(ch)];
        // A name left as shown keeps the model's bytes, also one the code page cannot show ('?').
        if (!e->Typed())
            continue;
        const auto model = FUnit.GetChannelName(ch);
        NameBytes current{};
        std::copy(model.begin(), model.end(), current.begin());
        // The typed text is compared, in code-page bytes, with the model's bytes up to the first
        // zero, so retyping the same name sends nothing.
        if (Utf8ToCodePage(e->Text().toStdString(), CurrentCodePage()) == FieldBytes(current))
            continue;
        const NameBytes name = ChannelNameBytes(e->Text());
        // The edit then shows the name as stored, after the conversion and the 8-byte cut.
        e->SetText(FieldText(name));
        FMatrix.SetChannelName(ch, name);
    }
    Close();
}

TfmChannelName::TfmChannelName(TDialogHost* host, MatrixPage& matrix)
    : TDialogForm(host, 320, 160), FMatrix(matrix)
{
    Background();
    lbChannelName = Label(QStringLiteral("lbChannelName"), 16, 12, 288, 24);
    lbChannelName->SetAutoSize(false);
    lbChannelName->SetBounds(16, 12, 288, 24);
    lbChannelName->Font().SetStyle(fw::fsBold);
    lbChannel = Label(QStringLiteral("lbChannel"), 30, 56, 70, 26);
    lbChannel->SetAutoSize(false);
    lbChannel->SetBounds(30, 56, 70, 26);
    lbChannel->SetAlignment(sk::taRightJustify);
    edName = NameEdit(this, QStringLiteral("edName"), 106, 56, 150);
    btnOK = Button(QStringLiteral("btnOK"), 56, 112);
    bnCancel = Button(QStringLiteral("bnCancel"), 178, 112);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    bnCancel->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(btnOK, bnCancel);
}

void TfmChannelName::FormShow()
{
    setWindowTitle(Text("SID_CH_NAME"));
    lbChannelName->SetCaption(Text("SID_CH_NAME"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
    bnCancel->SetCaption(Text("SID_EXIT_CANCEL"));
    edName->SetEnabled(true);
    edName->SetFocus();
    edName->InnerEdit()->selectAll();
}

void TfmChannelName::SetChannel(int ch)
{
    FChannel = ch;
    // btnOKClick sends to FChannel, so this must run before the dialog is used; the label reads
    // the channel title followed by " :".
    lbChannel->SetCaption(ChannelTitle(ch) + QStringLiteral(" :"));
}

void TfmChannelName::SetNameText(const QString& name)
{
    QString text = name;
    // Text longer than eight characters is cut to nine, and trailing spaces and carriage returns
    // are dropped. For example, "Vocal 1  mic" becomes "Vocal 1  " and then "Vocal 1".
    if (text.size() > kChannelNameBytes) {
        text.truncate(kChannelNameBytes + 1);
        while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\r'))
            text.chop(1);
    }
    edName->SetText(text);
}

void TfmChannelName::btnOKClick()
{
    // A name left as shown goes back as the model's own bytes, also one the code page cannot show.
    NameBytes name{};
    if (edName->Typed()) {
        name = ChannelNameBytes(edName->Text());
    } else {
        // Untyped text takes the matrix page's bytes, so a name the code page cannot show is sent
        // back unchanged rather than as '?'.
        const auto held = FMatrix.GetChannelName(FChannel);
        std::copy(held.begin(), held.end(), name.begin());
    }
    edName->SetText(FieldText(name));
    Close();
    FMatrix.SetChannelName(FChannel, name);
}

} // namespace app
