// TfmMain: the full refresh of every control from the model, in its fixed order, with the refresh flag
// set while the controls are written (so that nothing is sent) and cleared on every way out.
#include "app/main/MainControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "app/main/ViewRefresher.h"
#include "app/pages/DelayPage.h"
#include "app/pages/DynamicsPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"

#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/ResizeRules.h"
#include "app/kit/StdControls.h"
#include "base/CodePage.h"
#include "base/ValueScales.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/ParamImage.h"
#include "rules/PageRules.h"

#include <QPainter>
#include <cmath>
#include <cstdio>

namespace app
{

// Writes every control from unit; a null unit returns after the pages are ensured.
void TfmMain::ShowAllParams(LUnitControl* unit)
{
    EnsurePages();
    if (!unit)
        return;
    // Bands are deselected before the refresh and the first bands selected again at its end.
    FPeqPage->DeselectPeqBands();
    {
        const TQuietScope scope = FRefresher->Quiet(); // put back however the refresh ends
        // A number of 1 or more shows as a user preset, e.g. 7 gives "U07"; 0 gives "F00".
        FControls->presetNumber->SetCaption(FPresetNumber >= 1 ? QString::asprintf("U%02d", FPresetNumber)
                                                               : QString::asprintf("F%02d", FPresetNumber));
        FControls->presetName->SetCaption(FieldText(unit->GetPresetName()));
        // Every curve is marked dirty so the drawing after the quiet scope redraws them all.
        FPeqPage->MarkAllCurvesDirty();
        FPeqPage->RefreshGainPageOverlays();
        // Channels 0 to 2 are shown as inputs and kInputCount up to kChannelCount-1 as outputs.
        for (int ch = 0; ch < 3; ++ch)
            ShowInput(ch);
        for (int ch = kInputCount; ch < kChannelCount; ++ch)
            ShowOutput(ch);
        // While the window is being created, the compressor and limiter curves are not drawn.
        if (!FCreating) {
            FDynamicsPage->DrawCompCurve(3);
            FDynamicsPage->DrawLimitCurve(3);
        }
        FDelayPage->ShowDelayUnit(unit->GetDelayUnit());
        if (FDialogs) {
            TfmTest& t = *FDialogs->fmTest;
            TRadioButton* radios[4] = {t.rbAnalogIn, t.rbPinkNoise, t.rbWhiteNoise, t.rbSineWave};
            const int mode = unit->GetWorkMode();
            // Work modes 0 to 3 pick a radio button; a larger mode leaves the buttons as they are.
            if (mode < 4)
                radios[mode]->SetChecked(true);
            t.cbSineFreq->SetItemIndex(unit->GetSineFreq());
        }
        FMatrixPage->RepaintMatrixRoutes();
        if (FDialogs)
            FDelayPage->PlaceDelayMarkers();
        ShowLinkState();
    }
    // The curves are drawn after the quiet scope has ended.
    for (int ch = 0; ch < kChannelCount; ++ch)
        FPeqPage->DrawChannelCurve(ch);
    for (int i = 0; i < 3; ++i)
        FGeqPage->DrawGeqCurve(i);
    FPeqPage->SelectFirstPeqBands();
    // While the window is being created, the boxes are not rearranged.
    if (!FCreating)
        ShowPageBoxesOfItsGroup(); // the links may have changed
    if (FCurrentPage == kPageGain)
        FPeqPage->RefreshGainPageOverlays();
    else
        FPeqPage->RefreshChannelOverlays(FCurrentPage);
}

// Reads FUnit without a check, so it needs a unit.
void TfmMain::ShowNames()
{
    FControls->presetName->SetCaption(FieldText(FUnit->GetPresetName()));
    for (int ch = 0; ch < kChannelCount; ++ch)
        FMatrixPage->ShowChannelName(ch);
}

// The gate curve is drawn only for channel 0, and not while the window is being created.
void TfmMain::ShowInput(int ch)
{
    const QString s = ChannelTitle(ch);
    FMatrixPage->ShowChannelName(ch);
    FGeqPage->ShowGeqBands(ch);
    FPeqPage->ShowChannelPeq(ch);
    FDynamicsPage->ShowChannelDynamics(ch);
    if (ch == 0 && !FCreating)
        FDynamicsPage->ShowGateCurveOfA();
    const XoverParam x = FUnit->GetXover(ch);
    // High pass and low pass are shown from the same crossover read.
    FPeqPage->ShowCut(ch, true, x.hpFreq, x.hpSlope);
    FPeqPage->ShowCut(ch, false, x.lpFreq, x.lpSlope);
    FStripPage->ShowChannelStrip(ch);
    FDelayPage->ShowChannelDelay(ch);
    FPeqPage->MarkChannelCurvesDirty(ch);
    FPeqPage->ShowPeqBypassMark(ch);
    FGeqPage->ShowGeqBypass(ch);
}

// Outputs also show their mix, but have no graphic EQ and no gate curve.
void TfmMain::ShowOutput(int ch)
{
    const QString s = ChannelTitle(ch);
    FMatrixPage->ShowChannelName(ch);
    FMatrixPage->ShowOutputMix(ch);
    const XoverParam x = FUnit->GetXover(ch);
    FPeqPage->ShowCut(ch, true, x.hpFreq, x.hpSlope);
    FPeqPage->ShowCut(ch, false, x.lpFreq, x.lpSlope);
    FPeqPage->ShowChannelPeq(ch);
    FDynamicsPage->ShowChannelDynamics(ch);
    FStripPage->ShowChannelStrip(ch);
    FDelayPage->ShowChannelDelay(ch);
    FPeqPage->MarkChannelCurvesDirty(ch);
    FPeqPage->ShowPeqBypassMark(ch);
}

} // namespace app
