/*
 * Implements the ID/IP setup dialog and the traffic log dialog over a TLinkContext. On showing,
 * the setup fills four octet boxes from the context's address. It helps typing in three ways: a
 * full box advances to the next, the dot key moves to the next box, and a pasted dotted address
 * spreads over the boxes. Each box is clamped when it loses focus. Set validates the id and, while
 * the device is not connected, the address, applies them through the context and closes when
 * either was applied. The log keeps a bounded list of lines and has the context write traffic only
 * while the log is shown.
 */
#include "app/dialogs/NetworkSetupDialog.h"

#include "app/dialogs/LinkContext.h"
#include "app/kit/StdControls.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "session/LLinkSession.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <charconv>

namespace app
{

namespace
{
// A box that selects its whole text when it gets the focus and when it is clicked, once the click has
// placed the cursor: what is typed next replaces the text, however soon it comes.
class TSelectingEdit : public QLineEdit
{
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // Selecting after the base handler keeps the base's cursor placement from clearing the
        // selection.
        selectAll();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        QLineEdit::mousePressEvent(e);
        selectAll();
    }
};

QLineEdit* DigitEdit(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* e = new TSelectingEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 24);
    // Three digits at most; the validator also accepts an empty box, which Value then reads as no
    // number. The validator is parented to the edit, which owns it.
    e->setMaxLength(3);
    e->setAlignment(Qt::AlignCenter);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    return e;
}

// An address box also takes a dotted address (pasted), which it spreads over the boxes.
QLineEdit* OctetEdit(QWidget* parent, const QString& name, int x, int y, int w)
{
    QLineEdit* e = DigitEdit(parent, name, x, y, w);
    // 15 characters fit the longest dotted address, four groups of three digits plus three dots;
    // the pattern accepts one group, or two to four dotted groups.
    e->setMaxLength(15);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}|[0-9]{0,3}(\\.[0-9]{0,3}){1,3}")), e));
    return e;
}

void PaintEdit(QLineEdit* e, bool enabled)
{
    e->setEnabled(enabled);
    e->setStyleSheet(enabled ? QStringLiteral("QLineEdit{background:white;color:black}")
                             : QStringLiteral("QLineEdit{background:#c0c0c0;color:#404040}"));
}

// A one-line label that keeps these bounds whatever its text.
sk::TSkLabel* Fixed(sk::TSkLabel* l, int x, int y, int w, int h)
{
    l->SetAutoSize(false);
    l->SetWordWrap(false);
    l->SetBounds(x, y, w, h);
    return l;
}

sk::TSkLabel* GroupCaption(sk::TSkLabel* l)
{
    l->SetAlignment(sk::taLeftJustify);
    l->Font().SetColor(0x99CCFF);
    return l;
}
} // namespace

TfmNetworkSetup::TfmNetworkSetup(TDialogHost* host, TLinkContext& link)
    : TDialogForm(host, 300, 230), FLink(link)
{
    Background();
    gbIpSetting = GroupCaption(Fixed(Label(QStringLiteral("gbIpSetting"), 0, 0, 0, 0), 14, 10, 272, 20));
    for (int i = 0; i < 4; ++i) {
        QLineEdit* e = OctetEdit(this, QStringLiteral("edIp%1").arg(i + 1), 24 + i * 66, 36, 52);
        edIp[std::size_t(i)] = e;
        // textEdited fires only for user edits, so the setText calls OctetEdited makes do not
        // re-enter it.
        QObject::connect(e, &QLineEdit::textEdited, this, [this, i](const QString& t) { OctetEdited(i, t); });
        if (i < 3) {
            auto* dot =
                Fixed(Label(QStringLiteral("lbDot%1").arg(i + 1), 0, 0, 0, 0), 76 + i * 66, 36, 14, 24);
            dot->SetCaption(QStringLiteral("."));
        }
    }
    rbManualSetting = new TRadioButton(this);
    rbManualSetting->SetName(QStringLiteral("rbManualSetting"));
    // Both radio buttons stay hidden with manual checked, so as built here Set takes the manual
    // address path and sends an auto setting of 0.
    rbManualSetting->SetChecked(true);
    rbManualSetting->SetVisible(false);
    rbAutoSetting = new TRadioButton(this);
    rbAutoSetting->SetName(QStringLiteral("rbAutoSetting"));
    rbAutoSetting->SetVisible(false);
    gbIdSetting = GroupCaption(Fixed(Label(QStringLiteral("gbIdSetting"), 0, 0, 0, 0), 14, 80, 272, 20));
    lbMessage = Fixed(Label(QStringLiteral("lbMessage"), 0, 0, 0, 0), 24, 108, 90, 24);
    edId = DigitEdit(this, QStringLiteral("edId"), 120, 108, 60);
    // The id box starts at 1 and is not refilled on showing; Exit and a refused id put the
    // device's id back.
    edId->setText(QStringLiteral("1"));
    for (QLineEdit* e : edIp)
        e->installEventFilter(this);
    edId->installEventFilter(this);
    bnSet = Button(QStringLiteral("bnSet"), 40, 180);
    bnExit = Button(QStringLiteral("bnExit"), 174, 180);
    bnSet->OnClick = [this](fw::TControl*) { bnSetClick(); };
    bnExit->OnClick = [this](fw::TControl*) { bnExitClick(); };
    SetKeyButtons(bnSet, bnExit);
}

void TfmNetworkSetup::FormShow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    const uint32_t a = FLink.GetNetAddress();
    // Most significant octet first: address 0x0A000105 fills the boxes with 10, 0, 1 and 5.
    for (int i = 0; i < 4; ++i)
        edIp[std::size_t(i)]->setText(QString::number((a >> (24 - 8 * i)) & 0xFF));
    setWindowTitle(Text("SID_SET_NETWORK"));
    rbManualSetting->SetCaption(Text("SID_MANU_NETWORK"));
    rbAutoSetting->SetCaption(Text("SID_AUTO_NETWORK"));
    gbIdSetting->SetCaption(Text("SID_INPUT_ID"));
    gbIpSetting->SetCaption(Text("SID_IP_ADDRESS"));
    lbMessage->SetCaption(Text("SID_NUMBER"));
    bnSet->SetCaption(Text("SID_SET"));
    bnExit->SetCaption(Text("SID_EXIT"));
}

void TfmNetworkSetup::SetEditsEnabled(bool addressGroup, bool edits)
{
    // addressGroup covers the address caption and the radio buttons; edits covers all five boxes,
    // the id included, and greys them when false.
    gbIpSetting->SetEnabled(addressGroup);
    rbManualSetting->SetEnabled(addressGroup);
    rbAutoSetting->SetEnabled(addressGroup);
    for (QLineEdit* e : edIp)
        PaintEdit(e, edits);
    PaintEdit(edId, edits);
}

std::optional<int> TfmNetworkSetup::Value(const QLineEdit* e)
{
    const std::string t = e->text().trimmed().toStdString();
    int v = 0;
    // The whole trimmed text must parse. Empty text, a value out of int range, or trailing text
    // such as "1.2" gives no value, while " 42 " gives 42.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return v;
}

void TfmNetworkSetup::FixOctet(QLineEdit* e)
{
    // Only a corrected octet is selected.
    if (auto v = Value(e); v && *v >= 256) {
        // A box holding 256 or more is pulled down to 255; smaller or empty boxes are left for Set
        // to judge.
        e->setText(QStringLiteral("255"));
        e->selectAll();
    }
}

void TfmNetworkSetup::OctetEdited(int box, const QString& text)
{
    QLineEdit* e = edIp[std::size_t(box)];
    if (text.contains(u'.')) {
        // A pasted address: its parts from this box on, then the box after the last part.
        const QStringList parts = text.split(u'.');
        int next = box;
        for (int k = 0; k < parts.size() && box + k < 4; ++k) {
            if (k > 0 && parts[k].isEmpty())
                break;
            edIp[std::size_t(box + k)]->setText(parts[k]);
            next = box + k + 1;
        }
        FocusOctet(next < 4 ? next : 3, next >= 4);
        return;
    }
    // A full box goes on to the next one.
    if (text.size() == 3 && e->cursorPosition() == 3 && box < 3) {
        FocusOctet(box + 1, false);
        // Set after FocusOctet, which clears it, so a dot typed right after a full box is taken as
        // that box's own dot.
        FAdvancedTo = box + 1;
    }
}

void TfmNetworkSetup::FocusOctet(int box, bool atEnd)
{
    QLineEdit* e = edIp[std::size_t(box)];
    e->setFocus(Qt::TabFocusReason);
    // atEnd leaves the cursor after the pasted text; otherwise the box is selected so typing
    // replaces it.
    if (atEnd)
        e->deselect();
    else
        e->selectAll();
    FAdvancedTo = -1;
}

void TfmNetworkSetup::FixId()
{
    // Only a number is clamped into kMinDeviceId..kMaxSetupDeviceId; an empty box stays empty for
    // Set to refuse.
    if (auto v = Value(edId)) {
        if (*v > kMaxSetupDeviceId)
            edId->setText(QString::number(kMaxSetupDeviceId));
        else if (*v < kMinDeviceId)
            edId->setText(QString::number(kMinDeviceId));
    }
    edId->selectAll();
}

bool TfmNetworkSetup::eventFilter(QObject* o, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (!edit)
        return TDialogForm::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusOut:
        // Leaving a box clamps it: the id to its range, an octet to 255.
        edit == edId ? FixId() : FixOctet(edit);
        break;
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        const auto box = std::find(edIp.begin(), edIp.end(), edit);
        const int i = box == edIp.end() ? -1 : int(box - edIp.begin());
        const bool dot = k->text() == u"." || k->key() == Qt::Key_Period;
        // The dot key is swallowed in every octet box, so a typed dot never enters one. Typing
        // "192" in box 0 moves to box 1 and the following dot stays in box 1; typing "10" and then
        // a dot moves on to box 1.
        if (i >= 0 && dot) {
            // A dot ends the box: the next box takes the next number. A dot right after a full box
            // moved on is that box's own dot.
            if (FAdvancedTo != i && !edit->text().isEmpty() && i < 3)
                FocusOctet(i + 1, false);
            FAdvancedTo = -1;
            return true;
        }
        // Any other key that produces text ends the moment in which a dot counts as the full box's
        // own.
        if (!k->text().isEmpty())
            FAdvancedTo = -1;
        break;
    }
    default:
        break;
    }
    return TDialogForm::eventFilter(o, e);
}

void TfmNetworkSetup::bnSetClick()
{
    // Oversized octets are clamped first, as FixOctet does when a box loses focus.
    for (QLineEdit* e : edIp)
        if (auto v = Value(e); v && *v >= 256)
            e->setText(QStringLiteral("255"));
    bool changed = false, addressSet = false;
    const std::optional<int> id = Value(edId);
    // A refused id is reported and the box shows the device's id again; the address is still
    // handled below.
    if (!id || *id < kMinDeviceId || *id > kMaxSetupDeviceId) {
        FLink.ShowInformation("SID_ID_NUMBER_ERROR");
        edId->setText(QString::number(FLink.GetDeviceId()));
    } else {
        FLink.ApplyDeviceId(*id);
        changed = true;
    }
    // The address is taken only with manual setting and no device reached. Every box must hold a
    // number, and after the clamp each one is in 0..255.
    if (rbManualSetting->Checked() && !FLink.DeviceConnected()) {
        std::array<int, 4> octets{};
        bool valid = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::optional<int> v = Value(edIp[i]);
            valid = valid && v.has_value();
            octets[i] = v.value_or(0) & 0xFF;
        }
        if (valid) {
            uint32_t a = 0;
            // Octets are shifted in most significant first: 10, 0, 1, 5 gives 0x0A000105.
            for (int o : octets)
                a = (a << 8) | uint32_t(o);
            FLink.ApplyNetAddress(a);
            changed = addressSet = true;
        } else {
            FLink.ShowMessage(QStringLiteral("Invalid IP address: every part needs a number from 0 to 255."));
        }
    }
    // With neither the id nor the address applied, the dialog stays open; a valid id closes it
    // even when the address was refused.
    if (changed) {
        FLink.SetAutoNetSetting(rbAutoSetting->Checked() ? 1 : 0);
        Close();
        // The scan toward the new address starts only after the dialog has closed.
        if (addressSet)
            FLink.ConnectToSetAddress();
    }
}

void TfmNetworkSetup::bnExitClick()
{
    // The id box is put back to the device's id so a later showing does not offer discarded text;
    // the octets are refilled on showing anyway.
    edId->setText(QString::number(FLink.GetDeviceId()));
    Close();
}

TfmHidData::TfmHidData(TDialogHost* host, TLinkContext& link) : TDialogForm(host, 520, 360), FLink(link)
{
    setWindowTitle(QStringLiteral("Hid Data"));
    hbHidData = new QListWidget(this);
    hbHidData->setObjectName(QStringLiteral("hbHidData"));
    hbHidData->setGeometry(8, 8, 504, 306);
    hbHidData->setStyleSheet(
        QStringLiteral("QListWidget{background:#101010;color:#d8d8d8;font-family:monospace;"
                       "font-size:11px}QListWidget::item:selected{background:#2a4a6a}"));
    bnClear = Button(QStringLiteral("bnClear"), 217, 322);
    bnClear->SetCaption(QStringLiteral("Clear"));
    // Clear empties only the list shown; logging goes on.
    bnClear->OnClick = [this](fw::TControl*) { hbHidData->clear(); };
}

void TfmHidData::AddLine(const QString& line)
{
    // The oldest lines go first until there is room, so the list holds at most MaxLines. The
    // newest line is made current, which scrolls the list to it.
    while (hbHidData->count() >= MaxLines)
        delete hbHidData->takeItem(0);
    hbHidData->addItem(line);
    hbHidData->setCurrentRow(hbHidData->count() - 1);
}

void TfmHidData::showEvent(QShowEvent* e)
{
    // The context writes traffic only while this log is shown; showing and hiding the dialog
    // switch it on and off.
    FLink.SetTrafficLogVisible(true);
    TDialogForm::showEvent(e);
}

void TfmHidData::hideEvent(QHideEvent* e)
{
    FLink.SetTrafficLogVisible(false);
    TDialogForm::hideEvent(e);
}

} // namespace app
