/*
 * Draws the preset lists and carries a chosen row through the name dialog to the device.
 * TPresetList keeps one name per row as code-page bytes and reports a click on a data row through
 * OnSelectCell. TfmPresetList passes that row's name, index and key to the shared TfmStoreName and
 * shows it window-modal in front of the list. TfmStoreName's OK either recalls the preset or
 * stores the fitted name. It writes a stored name into the lists set by SetLists only when the
 * device call reports success; an unset list is skipped.
 */
#include "app/dialogs/PresetDialogs.h"

#include "app/kit/ValueTexts.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "model/LUnitControl.h"
#include "session/LLinkSession.h"

#include <QPainter>
#include <cstdio>
#include <span>

namespace app
{

namespace
{

// Every row starts with this name until SetRowName replaces it. Its 14 characters fill the name
// field exactly, so fresh rows already have the width SetRowName gives.
constexpr char kDefaultName[] = "Default Preset";

// Letter plus a number zero-padded to two digits: ('U', 3) gives "U03" and ('F', 0) gives "F00".
// The 16-byte buffer holds the letter, any int's digits and the terminator.
QString KeyText(char letter, int number)
{
    char key[16];
    std::snprintf(key, sizeof key, "%c%02d", letter, number);
    return QString::fromLatin1(key);
}

} // namespace

// The recall list has 21 rows (the factory row, then users 1..20) and the store list has 20.
TPresetList::TPresetList(QWidget* parent, bool recall)
    : TControl(parent), FRecall(recall), FNames(recall ? 21 : 20, std::string(kDefaultName))
{
    SetName(QStringLiteral("vledPresetName"));
    setCursor(Qt::PointingHandCursor);
}

// Recall rows count the factory row first, so recall row 3 is "U03". Store rows start at user 1,
// so store row 3 is "U04".
QString TPresetList::Key(int row) const
{
    if (FRecall)
        return row == 0 ? KeyText('F', 0) : KeyText('U', row);
    return KeyText('U', row + 1);
}

// A row out of range is ignored. The name is fitted to kPresetNameBytes in the current code page,
// padded with blanks, and the grid repaints.
void TPresetList::SetRowName(int row, const std::string& bytes)
{
    if (row < 0 || row >= RowCount())
        return;
    FNames[std::size_t(row)] = FitCodePageField(bytes, kPresetNameBytes, ' ', CurrentCodePage());
    update();
}

std::string TPresetList::RowText(int row) const
{
    return "     " + Key(row).toStdString() + "=  " + Name(row);
}

std::string TPresetList::ListText() const
{
    std::string text;
    for (int r = 0; r < RowCount(); ++r)
        text += RowText(r) + "\r\n";
    return text;
}

// Row r is drawn at y = kRowHeight * (r + 1), below the title row, so row 0 starts at 20 px. The
// selected row's colour overrides the alternating stripes. Names stay code-page bytes and are
// converted to UTF-8 only for drawing.
void TPresetList::Paint(fw::TCanvas& Canvas)
{
    QPainter& p = Canvas.Painter();
    const int w = Width(), keyWidth = 72;
    p.fillRect(rect(), QColor(24, 25, 27));
    // Title row.
    QLinearGradient g(0, 0, 0, kRowHeight);
    g.setColorAt(0, QColor(78, 80, 86));
    g.setColorAt(1, QColor(52, 53, 58));
    p.fillRect(0, 0, w, kRowHeight, g);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(230, 230, 230));
    p.drawText(QRect(0, 0, keyWidth, kRowHeight), Qt::AlignCenter, NumberTitle);
    p.drawText(QRect(keyWidth + 10, 0, w - keyWidth - 10, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
               NameTitle);
    f.setBold(false);
    p.setFont(f);
    for (int r = 0; r < RowCount(); ++r) {
        const int y = kRowHeight * (r + 1);
        const QColor back = r == FSelected ? QColor(48, 96, 150)
                            : r % 2        ? QColor(34, 35, 38)
                                           : QColor(40, 41, 45);
        p.fillRect(0, y, w, kRowHeight, back);
        p.setPen(QColor(64, 200, 255));
        p.drawText(QRect(0, y, keyWidth, kRowHeight), Qt::AlignCenter, Key(r));
        p.setPen(QColor(235, 235, 235));
        const QString name = QString::fromStdString(CodePageToUtf8(Name(r), CurrentCodePage()));
        p.drawText(QRect(keyWidth + 10, y, w - keyWidth - 12, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   name);
    }
    p.setPen(QColor(70, 72, 78));
    // Divider between the 72 px key column and the name column, then the outer frame.
    p.drawLine(keyWidth, 0, keyWidth, height());
    p.drawRect(0, 0, w - 1, height() - 1);
}

void TPresetList::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y)
{
    TControl::MouseDown(Button, Shift, X, Y);
    // k counts rows from the top, title included: a click at Y = 45 gives k = 2, which selects
    // data row index 1. Clicks on the title (k = 0) or below the last row are dropped. Non-left
    // buttons are dropped too, after the base class has seen the click.
    const int k = Y / kRowHeight;
    if (Button != fw::mbLeft || k < 1 || k > RowCount())
        return;
    FSelected = k - 1;
    update();
    if (OnSelectCell)
        OnSelectCell(k);
}

TfmPresetList::TfmPresetList(TDialogHost* host, bool recall, TfmStoreName* nameDialog)
    : TDialogForm(host, 300, recall ? 530 : 510), FRecall(recall), FNameDialog(nameDialog)
{
    Background();
    lPresetSelect = Label(QStringLiteral("lPresetSelect"), 10, 8, 280, 24);
    lPresetSelect->SetAutoSize(false);
    lPresetSelect->SetBounds(10, 8, 280, 24);
    lPresetSelect->Font().SetHeight(-15);
    lPresetSelect->Font().SetStyle(fw::fsBold);
    lPresetSelect->Font().SetColor(0x40D0FF);
    vledPresetName = new TPresetList(this, recall);
    // Height covers the title plus every row: 22 × 20 = 440 px for the recall list, 420 px for the
    // store list.
    vledPresetName->SetBounds(14, 38, 272, TPresetList::kRowHeight * (vledPresetName->RowCount() + 1));
    vledPresetName->OnSelectCell = [this](int k) { vledPresetNameSelectCell(k); };
    bnCancel = Button(QStringLiteral("bnCancel"), 107, height() - 40);
    bnCancel->OnClick = [this](fw::TControl*) { bnCancelClick(); };
    SetKeyButtons(nullptr, bnCancel);
}

// Texts are fetched again on every show, and the grid repaints to draw the new column titles.
void TfmPresetList::FormShow()
{
    const char* title = FRecall ? "SID_RECALL_PRESET" : "SID_SAVE_PRESET";
    setWindowTitle(Text(title));
    lPresetSelect->SetCaption(Text(title));
    bnCancel->SetCaption(Text("SID_CANCEL"));
    vledPresetName->NumberTitle = Text("SID_PST_NUM");
    vledPresetName->NameTitle = Text("SID_PST_NAME");
    vledPresetName->update();
}

void TfmPresetList::SetPresetName(int index, const std::string& bytes)
{
    vledPresetName->SetRowName(index, bytes);
}

// k is the 1-based data row from OnSelectCell. For the store list KeyText('U', k) equals Key(k -
// 1). For the recall list the key comes from the grid, so k = 1 gives "F00". Mode 0 makes the
// dialog a recall and mode 1 makes it a store.
void TfmPresetList::vledPresetNameSelectCell(int k)
{
    if (k < 1 || k > vledPresetName->RowCount())
        return;
    FNameDialog->SetNameBytes(vledPresetName->Name(k - 1));
    FNameDialog->SetPresetIndex(k - 1);
    const QString key = FRecall ? vledPresetName->Key(k - 1) : KeyText('U', k);
    FNameDialog->lTitle->SetCaption(key + QStringLiteral(" : "));
    FNameDialog->SetStoreMode(FRecall ? 0 : 1);
    // In front of this list, which waits behind it.
    if (FNameDialog->isVisible())
        FNameDialog->hide();
    // Qt applies a modality change only when a window is shown, which is why it is hidden first
    // when already visible.
    FNameDialog->setWindowModality(Qt::WindowModal);
    FNameDialog->Show();
}

void TfmPresetList::bnCancelClick()
{
    vledPresetName->setFocus();
    Close();
}

TfmStoreName::TfmStoreName(TDialogHost* host, LLinkSession& session)
    : TDialogForm(host, 320, 160), FSession(session)
{
    Background();
    lTitle = Label(QStringLiteral("lTitle"), 14, 14, 60, 24);
    lTitle->SetAutoSize(false);
    lTitle->SetBounds(14, 14, 60, 24);
    lTitle->SetAlignment(sk::taLeftJustify);
    lTitle->Font().SetColor(0x40D0FF);
    lTitle->Font().SetStyle(fw::fsBold);
    lblPresetName = Label(QStringLiteral("lblPresetName"), 74, 14, 232, 24);
    lblPresetName->SetAutoSize(false);
    lblPresetName->SetBounds(74, 14, 232, 24);
    lblPresetName->SetAlignment(sk::taLeftJustify);
    edName = new fx::TRoundEdit(this);
    edName->SetName(QStringLiteral("edName"));
    edName->SetBounds(14, 52, 292, 28);
    edName->SetMaxLength(kPresetNameBytes);
    edName->Font().SetName(QStringLiteral("Tahoma"));
    edName->Font().SetHeight(-14);
    edName->SetFitTexts(WidestNames(kPresetNameBytes));
    btnOK = Button(QStringLiteral("btnOK"), 56, 112);
    bnCancel = Button(QStringLiteral("bnCancel"), 178, 112);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    bnCancel->OnClick = [this](fw::TControl*) { bnCancelClick(); };
    SetKeyButtons(btnOK, bnCancel);
}

void TfmStoreName::FormShow()
{
    setWindowTitle(Text("SID_PST_NAME"));
    lblPresetName->SetCaption(Text("SID_PST_NAME"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
    bnCancel->SetCaption(Text("SID_EXIT_CANCEL"));
    // Activation: only a store takes a new name.
    edName->SetEnabled(FStoreMode == 1);
    if (FStoreMode == 1) {
        // Focus plus a full selection lets typing replace the shown name at once.
        edName->SetFocus();
        edName->InnerEdit()->selectAll();
    }
}

void TfmStoreName::SetNameBytes(const std::string& bytes)
{
    // The original bytes are kept beside the converted text for btnOKClick.
    FShownBytes = bytes;
    edName->SetText(QString::fromStdString(CodePageToUtf8(bytes, CurrentCodePage())));
}

void TfmStoreName::btnOKClick()
{
    const CodePage page = CurrentCodePage();
    // A name left as shown keeps the listed bytes, also where the code page cannot show them.
    const std::string typed =
        edName->Typed() ? Utf8ToCodePage(edName->Text().toStdString(), page) : FShownBytes;
    const std::string bytes = FitCodePageField(typed, kPresetNameBytes, ' ', page);
    // The edit then shows exactly the fitted bytes that go to the device.
    edName->SetText(QString::fromStdString(CodePageToUtf8(bytes, page)));
    LSyncMachine& machine = FSession.Machine;
    // The list that opened the dialog is hidden only while connected. Both dialogs close before
    // the device call.
    TfmPresetList* list = FStoreMode == 1 ? FStore : FRecall;
    if (machine.Connected() && list)
        list->hide();
    Close();
    if (list)
        list->Close();
    // Any mode but 1 recalls FPresetIndex and changes no names.
    if (FStoreMode != 1) {
        machine.RecallPreset(FPresetIndex);
        return;
    }
    // The fitted bytes go to the front of a zero-filled array.
    std::array<uint8_t, kPresetNameSize> name{};
    std::copy(bytes.begin(), bytes.end(), name.begin());
    // A name the device did not take stays off the lists.
    if (!machine.StorePreset(FPresetIndex, name))
        return;
    // Index 0 is recall row 1 and store row 0, which are "U01" in both lists.
    if (FRecall)
        FRecall->SetPresetName(FPresetIndex + 1, bytes);
    if (FStore)
        FStore->SetPresetName(FPresetIndex, bytes);
}

} // namespace app
