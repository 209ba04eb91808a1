// The main window against the test device over loopback TCP: the full read lands in the model and on
// the pages, and edits reach the device.
#include "WindowOnDevice.h"
#include "app/main/LinkController.h"
#include "app/pages/GeqPage.h"
#include "controls/smooth/TrackBar.h"
#include "graph/LMyFFTDrawHpLp6dB.h"

#include <gtest/gtest.h>

#include "controls/smooth/RoundEdit.h"

namespace
{

TEST(MainOnDevice, FullReadFillsTheModelAndAnEditReachesTheDevice)
{
    testapp::WindowOnDevice rig;
    ParamImage image = rig.Device.Image();
    image.outputs[2].gain = 77;
    rig.Device.SetImage(image);
    ASSERT_TRUE(rig.ConnectTcp());
    EXPECT_TRUE(rig.Main->Link().Online());
    EXPECT_TRUE(rig.DeviceMatchesModel());
    EXPECT_EQ(rig.Main->Unit()->GetGain(5), 77);

    rig.Main->Unit()->SetGain(5, 130);
    EXPECT_TRUE(rig.WaitDeviceMatchesModel());
    EXPECT_EQ(rig.Device.Image().outputs[2].gain, 130);
}

// A GEQ fader's band detail (its text and fill) goes at the end of the next full read, and the read's own
// refresh of a band that changed on the device shows none.
TEST(MainOnDevice, TheEndOfAFullReadHidesTheGeqBandDetail)
{
    testapp::WindowOnDevice rig;
    ASSERT_TRUE(rig.ConnectTcp());
    app::TfmMain& w = *rig.Main;
    auto* graph = w.Get<graph::LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGeqInA"));
    w.Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh05InA"))->SetPosition(150);
    w.Geq().tmGeqCurveTimer();
    ASSERT_TRUE(graph->CurveDisplay());
    ASSERT_TRUE(rig.WaitDeviceMatchesModel());

    for (const bool changedOnDevice : {false, true}) {
        SCOPED_TRACE(changedOnDevice ? "a band changed on the device" : "the same set");
        w.Session().CloseLink();
        if (changedOnDevice) {
            ParamImage image = rig.Device.Image();
            image.inputs[0].geq[9] = 170;
            rig.Device.SetImage(image);
        }
        ASSERT_TRUE(rig.ConnectTcp());
        testapp::WindowOnDevice::Until([] { return false; }, 50); // the curve timer's turn
        EXPECT_FALSE(graph->CurveDisplay());
        EXPECT_EQ(w.Unit()->GetGeq(0, 9), changedOnDevice ? 170 : 120);
        w.Get<fx::TCustomTrackBar>(QStringLiteral("isGeqCh05InA"))->SetPosition(changedOnDevice ? 135 : 140);
        w.Geq().tmGeqCurveTimer();
        EXPECT_TRUE(graph->CurveDisplay()) << "an edit shows its band again";
    }
}

} // namespace
