/*
 * Builds and drives the channel link grid and the channel copy dialog. In the grid, each channel
 * has a row with one button for each channel of its kind up to and including itself. RowClick
 * keeps two rules: only a row whose diagonal is down (a leader) can take members, and the members
 * of a row that stops leading fall back to their own diagonal. GridWord and ShowLinkWord convert
 * between one column and a bitmask word. Set sends every column's word through the window, and
 * Exit replays the unit's words over the grid when it was touched. The copy dialog maps a combo
 * index within a kind to an absolute channel and asks the session's machine to copy it.
 */
#include "app/dialogs/LinkDialogs.h"

#include "app/kit/MainLayout.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/panels/SkinButtons.h"
#include "model/LUnitControl.h"
#include "session/LLinkSession.h"

namespace app
{

namespace
{

// First channel and size of ch's kind.
int KindBase(int ch)
{
    // Channels below kInputCount are inputs and the rest are outputs. Each kind's rows and columns
    // count from its base, so bit j of a link word means channel base + j.
    return ch < kInputCount ? 0 : kInputCount;
}
int KindCount(int ch)
{
    return ch < kInputCount ? kInputCount : kOutputCount;
}

// Grid geometry in pixels. Column col's button sits at kCellLeft + kCellStep * col, so with six
// columns the dialog width is 74 + 348 + 12 = 434.
constexpr int kCellLeft = 74, kCellStep = 58, kCellWidth = 54, kRowStep = 32;

int RowTop(int ch)
{
    // Inputs start at y 18 and outputs at y 136, 32 pixels apart. For example, ch = kInputCount +
    // 1, the second output, sits at 168.
    return ch < kInputCount ? 18 + kRowStep * ch : 136 + kRowStep * (ch - kInputCount);
}

} // namespace

TfmLinkSel::TfmLinkSel(TLinkSelHost* host)
    : TDialogForm(host, kCellLeft + kCellStep * 6 + 12, 386), FWindow(host)
{
    Background();
    // Row row gets buttons only for columns 0..own of its kind, which makes the grid
    // lower-triangular: a channel can only lead itself or join an earlier channel of its kind.
    for (int row = 0; row < kChannelCount; ++row) {
        const int base = KindBase(row), own = row - base;
        auto* label = Label(QStringLiteral("lbLink") + ChannelTitle(row), 10, RowTop(row), 56, 28);
        label->SetAutoSize(false);
        label->SetBounds(10, RowTop(row), 56, 28);
        label->SetAlignment(sk::taLeftJustify);
        label->Font().SetStyle(fw::fsBold);
        label->SetCaption(ChannelTitle(row));
        for (int col = 0; col <= own; ++col) {
            const QString name = QStringLiteral("rzb") + ChannelSuffix(row) +
                                 (row < kInputCount ? QStringLiteral("LinkIn") : QStringLiteral("LinkOut")) +
                                 ChannelSuffix(base + col);
            sk::TSkBmpButton* b = Button(name, kCellLeft + kCellStep * col, RowTop(row), kCellWidth);
            b->Bitmaps().SetDisabled(sk::SkinButtonFace(kCellWidth, 28, sk::TSkinState::Disabled));
            b->SetHeight(26);
            // The tag is the column within the kind; RowClick compares it with the row's own index
            // to tell the diagonal (lead) button from a join.
            b->SetTag(col);
            // Each row has its own group index, so pressing one button of a row releases the
            // others in that row.
            b->SetGroupIndex(row + 1);
            b->SetCaption(ChannelTitle(base + col));
            b->Font().SetStyle(fw::TFontStyles{});
            b->OnClick = [this, row](fw::TControl* s) { RowClick(row, static_cast<sk::TSkBmpButton*>(s)); };
            FGrid[std::size_t(row)][std::size_t(col)] = b;
        }
        // Every channel starts as the leader of its own group, with its diagonal button down.
        FGrid[std::size_t(row)][std::size_t(own)]->SetDown(true);
    }
    const int y = height() - 44;
    bnSet = Button(QStringLiteral("bnSet"), width() / 2 - 100, y);
    bnExit = Button(QStringLiteral("bnExit"), width() / 2 + 14, y);
    bnSet->OnClick = [this](fw::TControl*) { bnSetClick(); };
    bnExit->OnClick = [this](fw::TControl*) { bnExitClick(); };
    SetKeyButtons(bnSet, bnExit);
}

void TfmLinkSel::FormShow()
{
    setWindowTitle(Text("SID_LINK_TITLE"));
    bnSet->SetCaption(Text("SID_SET"));
    bnExit->SetCaption(Text("SID_EXIT"));
    // Cleared on each showing, so Exit restores the unit's words only after a grid change made
    // during this showing.
    FLinkChanged = 0;
}

sk::TSkBmpButton* TfmLinkSel::GridButton(int row, int col) const
{
    // col is an absolute channel, not a column within the kind. GridButton(kInputCount + 2,
    // kInputCount) returns FGrid[kInputCount + 2][0], while a col of the other kind or above the
    // diagonal gives nullptr.
    if (row < 0 || row >= kChannelCount || col < KindBase(row) || col > row)
        return nullptr;
    return FGrid[std::size_t(row)][std::size_t(col - KindBase(row))];
}

void TfmLinkSel::ClickGridButton(int row, int col)
{
    sk::TSkBmpButton* b = GridButton(row, col);
    // Absent or disabled buttons are ignored, as a user could not press them.
    if (!b || !b->Enabled())
        return;
    b->SetDown(true);
    RowClick(row, b);
}

void TfmLinkSel::RowClick(int row, sk::TSkBmpButton* button)
{
    const int base = KindBase(row), own = row - base, last = base + KindCount(row) - 1;
    // The first row of a kind can only lead.
    if (own == 0)
        return;
    FLinkChanged = 1;
    // The last row of a kind has no later rows whose column it governs.
    if (row == last)
        return;
    // A down diagonal means row leads its own group; any other button means it joined an earlier
    // leader and cannot take members.
    const bool leads = button->Tag() == own;
    for (int below = row + 1; below <= last; ++below) {
        sk::TSkBmpButton* b = GridButton(below, row);
        // Column row in each later row is usable only while row leads, so no channel can join a
        // channel that is itself a member.
        b->SetEnabled(leads);
        if (!leads && b->Down()) {
            // That channel was in row's group: it leads its own again.
            sk::TSkBmpButton* diagonal = GridButton(below, below);
            diagonal->SetDown(true);
            // The recursive call has the diagonal pressed, so it re-enables column below in the
            // rows after it. Groups hanging off a demoted channel therefore unravel down the kind.
            RowClick(below, diagonal);
        }
    }
}

void TfmLinkSel::ShowLinkWord(int ch, int word)
{
    const int base = KindBase(ch), last = base + KindCount(ch) - 1;
    // Rows are visited in ascending order, so when ch's own bit is set its diagonal is pressed,
    // and its column enabled, before any later member is pressed there. Example: ch = base + 1
    // with word 0b1010 presses rows base + 1 and base + 3 in column base + 1.
    for (int row = ch; row <= last; ++row) {
        if (!((word >> (row - base)) & 1))
            continue;
        sk::TSkBmpButton* b = GridButton(row, ch);
        b->SetDown(true);
        RowClick(row, b);
    }
}

int TfmLinkSel::GridWord(int ch) const
{
    const int base = KindBase(ch), last = base + KindCount(ch) - 1;
    int word = 0;
    // Example: leader base + 1 with member base + 3 has both buttons down in column base + 1,
    // which gives word 0b1010 = 10.
    for (int row = ch; row <= last; ++row)
        if (GridButton(row, ch)->Down())
            word |= 1 << (row - base);
    return word;
}

void TfmLinkSel::ApplyLeaderButtons()
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // A channel whose diagonal is down is reported as a leader, and its menu item is named
        // after itself.
        const bool leads = GridButton(ch, ch)->Down();
        FWindow->ShowLeader(ch, leads);
        if (leads)
            FWindow->SetChannelMenuCaption(ch, ch);
    }
}

void TfmLinkSel::ApplyMemberButtons()
{
    // Every down button, the diagonal included, passes its column and then its row to
    // SetChannelMenuCaption.
    for (int row = 0; row < kChannelCount; ++row)
        for (int col = KindBase(row); col <= row; ++col)
            if (GridButton(row, col)->Down())
                FWindow->SetChannelMenuCaption(col, row);
}

void TfmLinkSel::bnSetClick()
{
    // The machine copies the newly joined members, writes the changed words and resyncs.
    std::array<uint16_t, kChannelCount> words{};
    // One word per channel, in channel order, each narrowed to 16 bits. The window answers false
    // when it did not apply them.
    for (int ch = 0; ch < kChannelCount; ++ch)
        words[std::size_t(ch)] = uint16_t(GridWord(ch));
    if (FWindow->ApplyLinkWords(words)) {
        // The leader display and the gain page follow only an applied Set; the dialog closes
        // either way.
        ApplyLeaderButtons();
        FWindow->ShowGainPage();
    }
    Close();
}

void TfmLinkSel::bnExitClick()
{
    // Replaying the unit's word for every channel presses the buttons that word holds, undoing the
    // grid changes made since this showing.
    if (FLinkChanged)
        for (int ch = 0; ch < kChannelCount; ++ch)
            ShowLinkWord(ch, FWindow->LinkWord(ch));
    Close();
}

TfmCopy::TfmCopy(TDialogHost* host, LLinkSession& session) : TDialogForm(host, 360, 190), FSession(session)
{
    Background();
    // Fills a combo with the titles of count channels starting at first, so its item index is a
    // channel index within the kind.
    auto list = [this](const char* name, int x, int y, int first, int count, int index) {
        auto* c = new sk::TSkComboBox(this);
        c->SetName(QString::fromLatin1(name));
        c->SetBounds(x, y, 96, 24);
        for (int ch = first; ch < first + count; ++ch)
            c->Add(ChannelTitle(ch));
        c->SetItemIndex(index);
        return c;
    };
    auto arrow = [this](const char* name, int y) {
        auto* l = Label(QString::fromLatin1(name), 110, y, 30, 24);
        l->SetAutoSize(false);
        l->SetBounds(110, y, 30, 24);
        l->SetCaption(QStringLiteral("\u2192"));
        l->Font().SetHeight(-16);
        return l;
    };
    // Each source list starts at the first channel of its kind and each destination at the second.
    cbInSource = list("cbInSource", 14, 24, 0, kInputCount, 0);
    FInArrow = arrow("lbInArrow", 24);
    cbInDestination = list("cbInDestination", 144, 24, 0, kInputCount, 1);
    cbOutSource = list("cbOutSource", 14, 76, kInputCount, kOutputCount, 0);
    FOutArrow = arrow("lbOutArrow", 76);
    cbOutDestination = list("cbOutDestination", 144, 76, kInputCount, kOutputCount, 1);
    bnInChCopy = Button(QStringLiteral("bnInChCopy"), 258, 22, 86);
    // The tag tells the shared click handler which pair of lists it serves: 0 for inputs, 1 for
    // outputs.
    bnInChCopy->SetTag(0);
    bnOutChCopy = Button(QStringLiteral("bnOutChCopy"), 258, 74, 86);
    bnOutChCopy->SetTag(1);
    bnExit = Button(QStringLiteral("bnExit"), 137, 140);
    bnInChCopy->OnClick = [this](fw::TControl* s) { bnInChCopyClick(s); };
    bnOutChCopy->OnClick = [this](fw::TControl* s) { bnInChCopyClick(s); };
    bnExit->OnClick = [this](fw::TControl*) { Close(); };
    // Return copies nothing by itself.
    SetKeyButtons(nullptr, bnExit);
}

void TfmCopy::FormShow()
{
    setWindowTitle(Text("SID_COPY_TITLE"));
    bnInChCopy->SetCaption(Text("SID_COPY"));
    bnOutChCopy->SetCaption(Text("SID_COPY"));
    bnExit->SetCaption(Text("SID_EXIT"));
}

void TfmCopy::bnInChCopyClick(fw::TControl* Sender)
{
    const bool outputs = Sender->Tag() == 1;
    const int source = (outputs ? cbOutSource : cbInSource)->ItemIndex();
    const int target = (outputs ? cbOutDestination : cbInDestination)->ItemIndex();
    // Both a source and a target, or no copy at all.
    if (source < 0 || target < 0)
        return;
    // The indices are within the kind, so outputs are shifted past the inputs: output index 2
    // becomes channel kInputCount + 2.
    const int offset = outputs ? kInputCount : 0;
    FSession.Machine.CopyChannel(source + offset, target + offset, true);
}

} // namespace app
