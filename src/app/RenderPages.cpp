// morvex-render-pages OUTDIR: renders the main window offscreen, each of its 16 pages at the design size
// (1125 x 727) and at 1400 x 900, in English and in Chinese, and every small dialog, to PNG files.
#include "app/dialogs/DeviceDialogs.h"
#include "app/dialogs/NetworkSetupDialog.h"
#include "app/dialogs/ScanDialog.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "app/pages/DynamicsPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"
#include "base/ValueScales.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/ProgressBar.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "eq/TMyPEQType8.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/ParamImage.h"
#include "rules/PageRules.h"
#include "runtime/Timer.h"

#include <array>
#include <bit>
#include <cmath>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QThread>
#include <cstdio>

namespace
{

// Short page names in the same order as the menu buttons listed in main, so one index gives both
// the button to press and the name in the file. For example, index 12 gives "rzbMenuMatrix" and
// "page12-Matrix-...".
const char* const kPages[16] = {"InA",  "InB",  "InC",   "Out1", "Out2",   "Out3", "Out4",  "Out5",
                                "Out6", "Comp", "Delay", "Gain", "Matrix", "Gate", "Limit", "Geq"};

// Writes what the widget currently looks like to a PNG file. A failed write is only reported on
// stderr, and the run carries on with the next image.
void Save(QWidget* w, const QString& path)
{
    // The clicks and property changes made just before a call may still have layout and paint
    // events queued; running them first makes the grab show the new state.
    QApplication::processEvents();
    if (!w->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The link's dialogs: the scan while it tries a port, after a fruitless scan, with a broken link;
// the ID/IP setup offline and online; the traffic log with a few lines.
void RenderLinkDialogs(app::TfmMain& main, const QString& out, const QString& lang)
{
    // These dialogs belong to the link controller, and the same form objects are reused for every
    // language pass.
    app::TLinkDialogs& d = main.Link().LinkDialogs();
    app::TfmNetwork& scan = *d.fmNetwork;
    // Builds names such as "pages/dialog-scan-scanning-en.png" from the output folder, the shot
    // name and the language.
    auto shot = [&](QWidget* w, const char* name) {
        Save(w, QStringLiteral("%1/dialog-%2-%3.png").arg(out, QString::fromLatin1(name), lang));
    };
    scan.Show();
    // A maximum of 3 with position 2 shows a scan part way through, matching the "2/3" caption
    // below.
    scan.pbScan->SetMax(3);
    scan.pbScan->SetPosition(2);
    scan.lblDeviceID->SetCaption(QStringLiteral("2/3"));
    scan.lblScan->SetCaption(main.LookupText(QStringLiteral("SID_SCAN")) + QStringLiteral(" ttyUSB0 ......"));
    // The buttons are disabled to show the scanning state and enabled again for the finished
    // states that follow.
    for (auto* b : {scan.btnOK, scan.btnId, scan.btnExit})
        b->SetEnabled(false);
    shot(&scan, "scan-scanning");
    // At position 3 the bar is full, which shows a scan that has finished without finding a
    // device.
    scan.pbScan->SetPosition(3);
    scan.lblDeviceID->SetCaption(QString());
    scan.lblScan->SetCaption(main.LookupText(QStringLiteral("SID_NO_DEVICE")) +
                             QStringLiteral("\nttyS0: Permission denied; ttyS1: Permission denied"));
    for (auto* b : {scan.btnOK, scan.btnId, scan.btnExit})
        b->SetEnabled(true);
    shot(&scan, "scan-nodevice");
    // The bar goes back to empty for the broken-link shot, which keeps the caption left over from
    // the previous state.
    scan.pbScan->SetPosition(0);
    scan.lblScan->SetCaption(main.LookupText(QStringLiteral("SID_LINK_BROKEN")));
    shot(&scan, "scan-broken");
    scan.Close();

    app::TfmNetworkSetup& setup = *d.fmNetworkSetup;
    // The setup form is given a nonzero address to show. The address goes back to 0 afterwards, so
    // later renders don't carry it.
    main.Link().SetNetAddress(0xC0A80164);
    // This call with both flags true gives the offline state, and the call below with both false
    // gives the online one.
    setup.SetEditsEnabled(true, true);
    setup.Show();
    shot(&setup, "network-setup");
    setup.SetEditsEnabled(false, false);
    shot(&setup, "network-setup-online");
    setup.Close();
    main.Link().SetNetAddress(0);

    app::TfmHidData& log = *d.fmHidData;
    log.Show();
    // The log is cleared first so the shot holds exactly these four lines, and cleared again
    // afterwards so nothing is left for the next language pass.
    log.hbHidData->clear();
    log.AddLine(QStringLiteral("NET W 10 02 00 01 01 10 10 03 11 "));
    log.AddLine(QStringLiteral("NET R 10 02 01 00 01 10 10 03 02 "));
    log.AddLine(QStringLiteral("NET W 10 02 00 01 01 13 10 03 13 "));
    log.AddLine(QStringLiteral("NET R 10 02 01 00 0C 13 4D 4F 52 56 45 58 20 56 30 31 30 10 03 4A "));
    shot(&log, "traffic-log");
    log.hbHidData->clear();
    log.Close();
}

// The device dialogs: preset lists and name, link grid (offline, with a group of outputs 1 to 3
// and input B under A), copy, lock, channel names.
void RenderDeviceDialogs(app::TfmMain& main, const QString& out, const char* lang)
{
    // The device dialogs hang off the main form, and CreateDialogs in main must run before this.
    app::TDeviceDialogs& d = *main.DeviceDialogs();
    // Saves and then closes each dialog, so every form has to be shown or put into its state
    // before it is passed in.
    auto save = [&](app::TDialogForm* dlg, const char* name) {
        Save(dlg, QStringLiteral("%1/dialog-%2-%3.png")
                      .arg(out, QString::fromLatin1(name), QString::fromLatin1(lang)));
        dlg->Close();
    };
    // The preset names are set before the lists are shown, so each list shows one named slot.
    d.fmStorePreset->SetPresetName(2, "Live");
    d.fmRecallPreset->SetPresetName(3, "Live");
    d.fmStorePreset->Show();
    save(d.fmStorePreset.get(), "store-preset");
    d.fmRecallPreset->Show();
    save(d.fmRecallPreset.get(), "recall-preset");
    // Selecting a cell in the store list is the only step before the name form is grabbed; the
    // same form is then grabbed again after a cell is selected in the recall list.
    d.fmStorePreset->vledPresetNameSelectCell(3);
    save(d.fmStoreName.get(), "store-name");
    d.fmRecallPreset->vledPresetNameSelectCell(1);
    save(d.fmStoreName.get(), "recall-name");
    d.fmLinkSel->Show();
    // These are grid clicks on the link form, made before its shot. They produce the group of
    // outputs 1 to 3 and input B under A.
    d.fmLinkSel->ClickGridButton(4, 3);
    d.fmLinkSel->ClickGridButton(5, 3);
    d.fmLinkSel->ClickGridButton(1, 0);
    save(d.fmLinkSel.get(), "link");
    // After the shot, each channel's row is shown again from the link word the unit holds.
    for (int ch = 0; ch < kChannelCount; ++ch)
        d.fmLinkSel->ShowLinkWord(ch, main.Unit()->GetLink(ch));
    d.fmCopy->Show();
    save(d.fmCopy.get(), "copy");
    d.fmLockPassWord->Show();
    save(d.fmLockPassWord.get(), "unlock");
    d.fmLockSetup->Show();
    save(d.fmLockSetup.get(), "lock-setup");
    d.fmChNameList->Show();
    // Two of the name edits get text, so the list shows filled and empty rows together.
    d.fmChNameList->Edits[0]->SetText(QStringLiteral("Vocal"));
    d.fmChNameList->Edits[3]->SetText(QStringLiteral("Sub L"));
    save(d.fmChNameList.get(), "channel-names");
    // The channel is set before the name and before Show, so the form opens on channel 4 with this
    // text.
    d.fmChannelName->SetChannel(4);
    d.fmChannelName->SetNameText(QStringLiteral("Mid Hi"));
    d.fmChannelName->Show();
    save(d.fmChannelName.get(), "channel-name");
}

// The dynamics pages after edits made on their controls (a linked pair on the compressor page, a
// typed ratio and time, a limiter knee, a gate threshold and hold), in both languages.
void RenderDynamicsEdits(app::TfmMain& main, const QString& out)
{
    // These helpers find controls by object name. The results are used without a null check, so
    // each name used below must exist.
    auto fader = [&](const char* n) { return main.Get<fx::TCustomTrackBar>(QString::fromLatin1(n)); };
    auto upDown = [&](const char* n) { return main.Get<app::TUpDown>(QString::fromLatin1(n)); };
    // Sets the text and then sends Enter through the edit's key handler, as a user committing a
    // typed value would. With no handler set, only the text changes.
    auto type = [&](const char* n, const char* text) {
        auto* e = main.Get<fx::TRoundEdit>(QString::fromLatin1(n));
        fw::Word key = fw::VK_RETURN;
        e->SetText(QString::fromLatin1(text));
        if (e->OnKeyDown)
            e->OnKeyDown(e, key, 0);
    };
    // Five rounds of a 2 ms sleep followed by event processing. This gives timer-driven redraws at
    // least about 10 ms of real time and five chances to run.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(2);
            QApplication::processEvents();
        }
    };
    // The frame size is taken off, so the whole window comes to the 1125 x 727 design size.
    main.resize(app::kDesignWidth - app::kFrameWidth, app::kDesignHeight - app::kFrameHeight);
    main.Unit()->SetLink(5, 0); // Out2 leads Out3
    // Channel 5's word is cleared before channel 4 gets 0b110.
    main.Unit()->SetLink(4, 0b110);
    fader("isCompThresholdOut2")->SetPosition(-40);
    upDown("udCompRatioOut2")->SetPosition(9);
    upDown("udCompKneeOut2")->SetPosition(6);
    type("cvdCompAttackOut2", "5");
    type("cvdCompRatioOut5", "25");
    // Moving the threshold to -41 and back leaves it at -40, but it sends two more position
    // changes through the linked pair.
    fader("isCompThresholdOut2")->SetPosition(-41);
    fader("isCompThresholdOut2")->SetPosition(-40);
    fader("isLimitThresholdOut3")->SetPosition(-12);
    upDown("udLimitKneeOut3")->SetPosition(3);
    fader("isGateThresholdInB")->SetPosition(-80);
    type("cvdGateHoldInB", "250");
    settle();
    // Index 1 is input B in the page order, the channel whose gate threshold and hold were edited
    // above.
    main.Dynamics().DrawGateCurve(1);
    // The first pass makes no language change. It relies on main having left the window in
    // Chinese, and only the "en" pass switches.
    for (const char* lang : {"zh", "en"}) {
        if (lang[0] == 'e')
            main.LanguageClick(main.MenuItem(QStringLiteral("English")));
        for (const char* page : {"Comp", "Limit", "Gate"}) {
            // Builds names such as "rzbMenuComp"; the shots come out as "edited-Comp-zh.png" and
            // the like.
            auto* b = main.Get<sk::TSkBmpButton>(QStringLiteral("rzbMenu") + QString::fromLatin1(page));
            b->SetDown(true);
            main.rzbMenuInAClick(b);
            settle();
            Save(&main, QStringLiteral("%1/edited-%2-%3.png")
                            .arg(out, QString::fromLatin1(page), QString::fromLatin1(lang)));
        }
    }
}

// The graphic equaliser, delay and matrix pages after edits made through their controls: GEQ
// bands of input B (linked to nothing) shown, delays, routes, mix levels and a channel name.
void RenderGeqDelayMatrixEdits(app::TfmMain& main, const QString& out, const char* lang)
{
    main.resize(app::kDesignWidth - app::kFrameWidth, app::kDesignHeight - app::kFrameHeight);
    // One value for each of the 31 bands. The controls are named "isGeqCh01InB" to "isGeqCh31InB"
    // (two digits with a leading zero), and any name not found is skipped.
    const int bands[31] = {0,   10,  30,  60,  90,  120, 150, 180, 200, 220, 240, 200, 160, 120, 100, 80,
                           100, 120, 130, 140, 150, 160, 150, 140, 120, 110, 100, 90,  80,  100, 120};
    for (int b = 0; b < 31; ++b)
        if (auto* f =
                main.Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh%1InB").arg(b + 1, 2, 10, QChar(u'0'))))
            f->SetPosition(bands[b]);
    // Calling the curve timer's handler directly redraws the curve now, instead of waiting for the
    // timer.
    main.Geq().tmGeqCurveTimer();
    // One delay position for each channel index, set on the control named "isDelay" plus that
    // channel's title.
    const int delays[kChannelCount] = {0, 9600, 65280, 96, 4800, 19200, 32640, 48000, 65280};
    for (int ch = 0; ch < kChannelCount; ++ch)
        if (auto* f = main.Get<fx::TCustomTrackBar>(QStringLiteral("isDelay") + app::ChannelTitle(ch)))
            f->SetPosition(delays[ch]);
    // The last character of each route name gives the output number passed to the shared handler.
    // For example, "rzbAMatrixOut5" gives 5. This only works for outputs 1 to 9.
    for (const char* b : {"rzbAMatrixOut2", "rzbBMatrixOut1", "rzbAMatrixOut5", "rzbCMatrixOut4"})
        if (auto* r = main.Get<sk::TSkBmpButton>(QString::fromLatin1(b))) {
            r->SetDown(true);
            main.Matrix().rzbAMatrixOut1Click(r, QString::fromLatin1(b).right(1).toInt());
        }
    // The typed level is taken in through the exit handler, as if the user had left the field, for
    // output 2.
    if (auto* e = main.Get<fx::TRoundEdit>(QStringLiteral("cvdAMatrixOut2"))) {
        e->SetText(QStringLiteral("-25.7"));
        main.Matrix().cvdAMatrixOut1Exit(e, 2);
    }
    // Names as long as the device holds, narrow and wide.
    main.Matrix().SetChannelName(4, app::ChannelNameField(QStringLiteral("Sub Left"), CurrentCodePage()));
    main.Matrix().SetChannelName(1, app::ChannelNameField(QStringLiteral("Mid High"), CurrentCodePage()));
    main.Matrix().SetChannelName(7, app::ChannelNameField(QStringLiteral("WWWWWWWW"), CurrentCodePage()));
    for (const auto& [button, name] :
         {std::pair{"rzbMenuGeq", "Geq"}, {"rzbMenuDelay", "Delay"}, {"rzbMenuMatrix", "Matrix"}}) {
        auto* b = main.Get<sk::TSkBmpButton>(QString::fromLatin1(button));
        b->SetDown(true);
        main.rzbMenuInAClick(b);
        // Of the three pages only "Geq" starts with 'G'. Selecting input B there shows the bands
        // set above.
        if (name[0] == 'G')
            if (auto* sel = main.Get<sk::TSkBmpButton>(QStringLiteral("rzbGeqSelInB"))) {
                sel->SetDown(true);
                main.Geq().rzbGeqSelInAClick(sel);
            }
        Save(&main, QStringLiteral("%1/edited-%2-%3.png")
                        .arg(out, QString::fromLatin1(name), QString::fromLatin1(lang)));
    }
}

// Marks the menu button down and then calls the shared menu handler with it as the sender, the
// same two steps used inline elsewhere in this file.
void ShowPage(app::TfmMain& main, const char* name)
{
    auto* b = main.Get<sk::TSkBmpButton>(QString::fromLatin1(name));
    b->SetDown(true);
    main.rzbMenuInAClick(b);
}

// Does the same as ShowPage for a PEQ band button, through the PEQ page's shared band handler.
void SelectBand(app::TfmMain& main, const char* name)
{
    auto* b = main.Get<sk::TSkBmpButton>(QString::fromLatin1(name));
    b->SetDown(true);
    main.Peq().rzbEq1InAClick(b);
}

// The control is used without a null check, so the name must exist.
void SetFader(app::TfmMain& main, const char* name, int position)
{
    main.Get<fx::TCustomTrackBar>(QString::fromLatin1(name))->SetPosition(position);
}

// Output 1: a +6 dB peak at 2 kHz dragged on the graph, a -4 dB low shelf from the panel, cuts.
void ShapeOutput1(app::TfmMain& main, const std::function<void()>& tick)
{
    auto* graph = main.Get<graph::LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawOut1"));
    SelectBand(main, "rzbEq3Out1");
    tick();
    graph->Grab();
    auto* peq = main.Get<eq::TMyPEQType8>(QStringLiteral("peqPeqOut1"));
    const graph::TPlotFrame frame = graph->PlotFrame();
    // The drag starts on the selected third band's block: block index 2 from zero, on the pixel
    // row of its current gain.
    const int x = frame.Left + graph->GetBlockPos(2).X;
    const int y = int(std::lround(frame.ControlY(peq->GetGainValue(2))));
    main.Peq().fftDrawInAMouseDown(graph, fw::mbLeft, 0, x, y);
    // This is 2 kHz on a 0 to 4096 axis that grows with log10 of the frequency, with 48 kHz at the
    // end. log10(2000)/log10(48000) is about 3.301/4.681, or 0.705, so grid is about 2888;
    // ControlX then turns that into pixels.
    const double grid = std::log10(2000.0) / std::log10(48000.0) * 4096;
    const int tx = int(std::lround(frame.ControlX(grid)));
    const int ty = int(std::lround(frame.ControlY(6.15)));
    // A move followed by a release at the same point completes the drag on the graph.
    main.Peq().fftDrawInAMouseMove(graph, 0, tx, ty);
    main.Peq().fftDrawInAMouseUp(graph, fw::mbLeft, 0, tx, ty);
    tick();
    SelectBand(main, "rzbEq1Out1");
    // The low-shelf type is set on the EQ component for band 0, the band selected just before.
    peq->SetTypeValue(0, PeqTypeLowShelf);
    SetFader(main, "isEqFreqOut1", 100);
    // Each tick advances the fake clock between edits, so time-based updates can follow each one.
    tick();
    SetFader(main, "isEqGainOut1", 80);
    tick();
    // Raising the bypass button turns the low cut on. The same is done for the high cut below.
    main.Get<sk::TSkBmpButton>(QStringLiteral("rzbLowCutBypassOut1"))->SetDown(false);
    auto* slope = main.Get<sk::TSkComboBox>(QStringLiteral("rzcLowCutSlopOut1"));
    slope->SetItemIndex(9);
    // After the item index is changed, the page's change handler is called explicitly with the
    // combo box as the sender.
    main.Peq().rzcLowCutSlopInAChange(slope);
    SetFader(main, "isLowCutFreqOut1", 70);
    tick();
    main.Get<sk::TSkBmpButton>(QStringLiteral("rzbHighCutBypassOut1"))->SetDown(false);
    SetFader(main, "isHighCutFreqOut1", 270);
    tick();
}

// The linked pair's strip, polarity and mute; live levels.
void StripAndLevels(app::TfmMain& main)
{
    SetFader(main, "isGainOut1", -60);
    auto* phase = main.Get<sk::TSkBmpButton>(QStringLiteral("rzbPhaseOut1"));
    phase->SetDown(true);
    main.Strip().rzbPhaseInAClick(phase);
    auto* mute = main.Get<sk::TSkBmpButton>(QStringLiteral("rzbMuteOut1"));
    mute->SetDown(true);
    main.Strip().rzbMuteInAClick(mute);
    std::array<float, 12> levels{0.5f, 0.05f, 0.0f, 0.0f, 0.3f, 0.3f, 0.02f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f};
    std::vector<uint8_t> reply;
    for (float l : levels) {
        // Each level's float bits give three bytes, in the order bits 16-23, 24-31 and 8-15; the
        // lowest byte is left out. For example, 1.0f (0x3F800000) gives 0x80, 0x3F, 0x00. The
        // reply holds 12 × 3 + 2 = 38 bytes.
        const uint32_t bits = std::bit_cast<uint32_t>(l);
        reply.insert(reply.end(), {uint8_t(bits >> 16), uint8_t(bits >> 24), uint8_t(bits >> 8)});
    }
    reply.insert(reply.end(), {0x01, 0x20});
    main.View().OnLevelReply(reply);
}

// The channel pages in an edited state: bands shaped on the graph and the panel, cuts, overlays, the
// strip of a linked pair, live levels, the phase view, an EQ bypass and a corner being dragged.
void RenderEditedStates(app::TfmMain& main, const QString& out)
{
    fw::FakeTimerScope clock;
    // Advances the scope's fake clock by 2 units, so time-based updates move on without real
    // waiting.
    auto tick = [&] { clock.Fake.Advance(2); };
    auto get = [&](const char* n) { return main.Get<fw::TControl>(QString::fromLatin1(n)); };
    // Channel 3 (output 1) gets link word 0b11 and channel 4's word is cleared. This sets up the
    // linked pair whose strip is shown.
    main.Unit()->SetLink(3, 0b11);
    main.Unit()->SetLink(4, 0);
    main.View().ShowAllParams();
    ShowPage(main, "rzbMenuOut1");
    QApplication::processEvents(); // the graph lays out at the current size
    ShapeOutput1(main, tick);
    // Output 2 gets a band too, shown as an overlay on output 1.
    ShowPage(main, "rzbMenuOut2");
    SelectBand(main, "rzbEq5Out2");
    SetFader(main, "isEqGainOut2", 200);
    tick();
    ShowPage(main, "rzbMenuOut1");
    auto* overlay = main.Get<sk::TLedPowerButton>(QStringLiteral("vrbShow2Out1"));
    overlay->SetActive(true);
    // The index passed with each overlay button tells the handler which overlay it is. The buttons
    // on the Gain page below use 9 and 10.
    main.Peq().vrbShowOverlayClick(overlay, 3);
    StripAndLevels(main);
    Save(&main, out + QStringLiteral("/edited-Out1.png"));
    // A corner being dragged: its frequency text turns green.
    auto* graph = main.Get<graph::LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawOut1"));
    // Block 31, taken at the 0 dB row, is used as the corner being dragged.
    const int cx = graph->PlotFrame().Left + graph->GetBlockPos(31).X;
    const int cy = int(std::lround(graph->PlotFrame().ControlY(0)));
    main.Peq().fftDrawInAMouseDown(graph, fw::mbLeft, 0, cx, cy);
    // The drag moves 40 pixels to the right and is saved before the release, so the shot shows it
    // in progress; the release follows the save.
    main.Peq().fftDrawInAMouseMove(graph, 0, cx + 40, cy);
    tick();
    Save(&main, out + QStringLiteral("/edited-Out1-corner-drag.png"));
    main.Peq().fftDrawInAMouseUp(graph, fw::mbLeft, 0, cx + 40, cy);
    // Input B in the phase view, input C bypassed.
    ShowPage(main, "rzbMenuInB");
    // The lookup result is passed to the handler as the sender.
    main.Peq().rbShowPhaseInAClick(get("rbShowPhaseInB"));
    Save(&main, out + QStringLiteral("/edited-InB-phase.png"));
    ShowPage(main, "rzbMenuInC");
    main.Peq().vrbEqBypassInAClick(get("vrbEqBypassInC"));
    Save(&main, out + QStringLiteral("/edited-InC-bypass.png"));
    ShowPage(main, "rzbMenuGain");
    for (const char* n : {"vrbShow2Gain", "vrbShowBGain"}) {
        auto* b = main.Get<sk::TLedPowerButton>(QString::fromLatin1(n));
        b->SetActive(true);
        // Character 7 follows "vrbShow", so "vrbShowBGain" gives 9 and "vrbShow2Gain" gives 10.
        main.Peq().vrbShowOverlayClick(b, n[7] == 'B' ? 9 : 10);
    }
    Save(&main, out + QStringLiteral("/edited-Gain.png"));
}

// The focus on input A's page: on the band-frequency display a band button hands it to, a cut
// frequency display, a fader and a band button.
void RenderFocus(app::TfmMain& main, const QString& out)
{
    // Makes the main window the active one, so the focus given below belongs to the active window.
    QApplication::setActiveWindow(&main);
    ShowPage(main, "rzbMenuInA");
    SelectBand(main, "rzbEq3InA");
    SetFader(main, "isEqFreqInA", 300); // the widest text the display shows
    QApplication::processEvents();
    Save(&main, out + QStringLiteral("/focus-InA-band-display.png"));
    // Edits get focus through their own SetFocus, and other controls through the base class. A
    // name that matches neither would be dereferenced as null.
    for (const char* name : {"cvdLowCutFreqInA", "isEqFreqInA", "rzbEq3InA"}) {
        if (auto* e = main.Get<fx::TRoundEdit>(QString::fromLatin1(name)))
            e->SetFocus();
        else
            main.Get<fw::TControl>(QString::fromLatin1(name))->SetFocus();
        QApplication::processEvents();
        // Builds names such as "focus-InA-cvdLowCutFreqInA.png".
        Save(&main, QStringLiteral("%1/focus-InA-%2.png").arg(out, QString::fromLatin1(name)));
    }
}

// The information box with the link's longer messages: a reply that could not be read, the ends of a link
// that did not take everything.
void RenderMessages(app::TfmMain& main, const QString& out, const char* lang)
{
    app::TDialogs& d = *main.Dialogs();
    // Builds the unsent-text message from the counts and flags, looking up each text key through
    // the main form in its current language.
    const auto unsent = [&main](size_t notSent, size_t unanswered, bool lock, bool cancelled) {
        return app::TLinkController::UnsentText(
            {{notSent, unanswered, lock}, cancelled},
            [&main](const char* key) { return main.LookupText(QString::fromLatin1(key)); });
    };
    const std::pair<QString, const char*> messages[] = {
        {main.LookupText(QStringLiteral("SID_INFO_ERROR_READ")), "unreadable"},
        {unsent(3, 1, false, true), "cancelled"},
        {unsent(1, 0, false, true), "cancelled-one"},
        {unsent(0, 1, false, false), "lost-one-unanswered"},
        {unsent(2, 1, true, false), "lost-with-lock"}};
    // Each message goes through the same information form: set, shown, saved, then closed before
    // the next one.
    for (const auto& [text, name] : messages) {
        d.fmInformation->SetMessage(text);
        d.fmInformation->Show();
        Save(d.fmInformation.get(), QStringLiteral("%1/dialog-information-%2-%3.png")
                                        .arg(out, QString::fromLatin1(name), QString::fromLatin1(lang)));
        d.fmInformation->Close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Setting this before the application object exists makes it use the offscreen platform, which
    // is chosen when the object is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    // With no argument, the images go to "pages". mkpath also creates any missing parent folders.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("pages");
    QDir().mkpath(out);
    app::TfmMain main;
    // The dialogs are created before anything here reaches them through Dialogs(), DeviceDialogs()
    // or the link controller.
    main.CreateDialogs();
    main.show();
    // Any form passed to the modal runner is handed to a lambda that does nothing with it.
    app::TDialogForm::ModalRunner = [](app::TDialogForm*) {};
    for (const char* lang : {"en", "zh"}) {
        // Only "zh" has 'h' at index 1, so this loop switches to Chinese once and never switches
        // back. That leaves the window in Chinese for what follows.
        if (lang[1] == 'h') {
            QAction* zh = main.MenuItem(QStringLiteral("ChineseSimplified"));
            main.LanguageClick(zh);
        }
        for (const auto& size : {std::pair{app::kDesignWidth, app::kDesignHeight}, std::pair{1400, 900}}) {
            // The frame size is taken off, so the whole window comes to the listed size.
            main.resize(size.first - app::kFrameWidth, size.second - app::kFrameHeight);
            for (int page = 0; page < 16; ++page) {
                static const char* const buttons[16] = {
                    "rzbMenuInA",    "rzbMenuInB",  "rzbMenuInC",   "rzbMenuOut1",
                    "rzbMenuOut2",   "rzbMenuOut3", "rzbMenuOut4",  "rzbMenuOut5",
                    "rzbMenuOut6",   "rzbMenuComp", "rzbMenuDelay", "rzbMenuGain",
                    "rzbMenuMatrix", "rzbMenuGate", "rzbMenuLimit", "rzbMenuGeq"};
                auto* b = main.Get<sk::TSkBmpButton>(QString::fromLatin1(buttons[page]));
                b->SetDown(true);
                main.rzbMenuInAClick(b);
                // Builds names such as "pages/page03-Out1-1125x727-en.png": a two-digit page
                // index, the short name, the size and the language.
                Save(&main, QStringLiteral("%1/page%2-%3-%4x%5-%6.png")
                                .arg(out)
                                .arg(page, 2, 10, QChar(u'0'))
                                .arg(QString::fromLatin1(kPages[page]))
                                .arg(size.first)
                                .arg(size.second)
                                .arg(QString::fromLatin1(lang)));
            }
        }
        app::TDialogs& d = *main.Dialogs();
        // The information form gets its text before the dialog list, so its shot is not empty.
        d.fmInformation->lbMessage->SetCaption(main.LookupText(QStringLiteral("SID_INFO_CON_FIRST")));
        const std::pair<app::TDialogForm*, const char*> dialogs[] = {
            {d.fmInformation.get(), "information"},
            {d.fmExit.get(), "exit"},
            {d.fmSending.get(), "sending"},
            {d.fmPeqRst.get(), "peqrst"},
            {d.fmFactory.get(), "factory"},
            {d.fmProcess.get(), "process"},
            {d.fmTest.get(), "test"},
            {&d.Memo(), "memo"},
            {d.fmAbout.get(), "about"},
            {&d.Rs232Code(false), "rs232code"},
            {&d.Rs232Code(true), "rs232code-english"}};
        // Each dialog is shown, saved and closed in turn, so only one is open at a time.
        for (const auto& [dlg, name] : dialogs) {
            dlg->Show();
            Save(dlg, QStringLiteral("%1/dialog-%2-%3.png")
                          .arg(out, QString::fromLatin1(name), QString::fromLatin1(lang)));
            dlg->Close();
        }
        RenderMessages(main, out, lang);
        RenderLinkDialogs(main, out, QString::fromLatin1(lang));
        RenderDeviceDialogs(main, out, lang);
    }
    RenderDynamicsEdits(main, out); // ends in English
    // The Chinese pass runs first and then English, so the window is in English when the later
    // renders start.
    main.LanguageClick(main.MenuItem(QStringLiteral("ChineseSimplified")));
    RenderGeqDelayMatrixEdits(main, out, "zh");
    main.LanguageClick(main.MenuItem(QStringLiteral("English")));
    RenderGeqDelayMatrixEdits(main, out, "en");
    // This restores the design size before the edited-state renders, which make no change to the
    // window size.
    main.resize(app::kDesignWidth - app::kFrameWidth, app::kDesignHeight - app::kFrameHeight);
    RenderEditedStates(main, out);
    RenderFocus(main, out);
    return 0;
}
