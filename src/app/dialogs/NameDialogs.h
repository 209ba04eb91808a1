// The channel name dialogs: all nine names at once, or one name (opened from a matrix-page name
// label). A name leaves them as 8 bytes of the 8-bit code page, cut on a character boundary and
// zero-padded. Created once after the main window; owned by TDeviceDialogs. UI thread only.
#pragma once

#include "app/dialogs/SmallDialogs.h"
#include "proto/ParamImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace fx
{
class TRoundEdit;
}

class LUnitControl;

namespace app
{

class MatrixPage;

inline constexpr int kChannelNameBytes = 8;
using NameBytes = std::array<uint8_t, kChannelNameBytes>;

// The edit's text as the field the device keeps.
NameBytes ChannelNameBytes(const QString& text);
// The model's name of ch: its bytes up to the first zero byte, as text.
QString ModelChannelName(const LUnitControl& unit, int ch);

class TfmChNameList : public TDialogForm
{
  public:
    // The names are read from the model and set through the matrix page, which shows them (matrix
    // label, channel button hint), stores them in the model and sends them.
    TfmChNameList(TDialogHost* host, const LUnitControl& unit, MatrixPage& matrix);
    // edMatrixChNameInA .. edMatrixChNameOut6, by channel.
    std::array<fx::TRoundEdit*, kChannelCount> Edits{};
    sk::TSkBmpButton *btnOK, *btnCancel;
    void btnOKClick();

  protected:
    void FormShow() override;

  private:
    const LUnitControl& FUnit;
    MatrixPage& FMatrix;
};

class TfmChannelName : public TDialogForm
{
  public:
    TfmChannelName(TDialogHost* host, MatrixPage& matrix);
    void SetChannel(int ch);
    int Channel() const { return FChannel; }
    void SetNameText(const QString& name);
    sk::TSkLabel *lbChannelName, *lbChannel;
    fx::TRoundEdit* edName;
    sk::TSkBmpButton *btnOK, *bnCancel;
    void btnOKClick();

  protected:
    void FormShow() override;

  private:
    MatrixPage& FMatrix;
    int FChannel = 0;
};

} // namespace app
