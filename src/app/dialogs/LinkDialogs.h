// The channel link dialog (a lower-triangular grid of exclusive buttons per kind: row r's down button
// is the column of r's group leader) and the channel copy dialog. Created once after the main window;
// owned by TDeviceDialogs. UI thread only.
#pragma once

#include "app/dialogs/SmallDialogs.h"
#include "proto/ParamImage.h"

#include <array>
#include <cstdint>

class LLinkSession;

namespace app
{

// What the link grid reads and changes on the window.
class TLinkSelHost : public virtual TDialogHost
{
  public:
    // The grid's Set: words[i] = channel i's group as the grid shows it; false when not applied.
    virtual bool ApplyLinkWords(const std::array<uint16_t, kChannelCount>& words) = 0;
    // The unit's link word of channel ch.
    virtual int LinkWord(int ch) const = 0;
    // Channel ch leads a group (or not): the PEQ page's overlay buttons of its members.
    virtual void ShowLeader(int ch, bool leads) = 0;
    // The channel menu item of channel `a` named after group leader `b`.
    virtual void SetChannelMenuCaption(int a, int b) = 0;
    // The gain page opens, as its page button would open it.
    virtual void ShowGainPage() = 0;
};

class TfmLinkSel : public TDialogForm
{
  public:
    explicit TfmLinkSel(TLinkSelHost* host);
    // Button of channel row's row and channel col's column (channels 0..8, same kind, col <= row).
    sk::TSkBmpButton* GridButton(int row, int col) const;
    void ShowLinkWord(int ch, int word);
    void ApplyLeaderButtons();
    void ApplyMemberButtons();
    // The word of channel ch's column as the grid shows it (bit j: row j of the kind is down there).
    int GridWord(int ch) const;
    bool LinkChanged() const { return FLinkChanged != 0; }
    // A click on a grid button as the user makes it: pressed, then its row's handler.
    void ClickGridButton(int row, int col);
    sk::TSkBmpButton *bnSet, *bnExit;
    void bnSetClick();
    void bnExitClick();

  protected:
    void FormShow() override;

  private:
    void RowClick(int row, sk::TSkBmpButton* button);
    // rows[ch][col within kind]
    TLinkSelHost* FWindow;
    std::array<std::array<sk::TSkBmpButton*, kOutputCount>, kChannelCount> FGrid{};
    int FLinkChanged = 0;
};

class TfmCopy : public TDialogForm
{
  public:
    TfmCopy(TDialogHost* host, LLinkSession& session);
    sk::TSkComboBox *cbInSource, *cbInDestination, *cbOutSource, *cbOutDestination;
    sk::TSkBmpButton *bnInChCopy, *bnOutChCopy, *bnExit;
    void bnInChCopyClick(fw::TControl* Sender);

  protected:
    void FormShow() override;

  private:
    LLinkSession& FSession;
    sk::TSkLabel *FInArrow, *FOutArrow;
};

} // namespace app
