// The dynamics pages against the test device over loopback TCP: edits made on the pages' controls
// reach the device's image.
#include "WindowOnDevice.h"

#include "app/kit/StdControls.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"

#include <gtest/gtest.h>

namespace
{

TEST(DynamicsOnDevice, PageEditsReachTheDevice)
{
    testapp::WindowOnDevice rig;
    ASSERT_TRUE(rig.ConnectTcp());
    app::TfmMain& w = *rig.Main;
    auto fader = [&](const char* name) { return w.Get<fx::TCustomTrackBar>(QLatin1String(name)); };
    auto type = [&](const char* name, const char* text) {
        auto* e = w.Get<fx::TRoundEdit>(QLatin1String(name));
        ASSERT_NE(e, nullptr);
        // Types over the edit's text and commits it with Return, as a typed entry is made.
        testapp::TypeOver(e->InnerEdit(), QLatin1String(text));
        testapp::Key(e->InnerEdit(), Qt::Key_Return);
    };

    fader("isCompThresholdOut2")->SetPosition(-40); // -20 dB
    type("cvdCompRatioOut2", "1:4");
    w.Get<app::TUpDown>(QStringLiteral("udLimitKneeOut5"))->SetPosition(6);
    fader("isGateThresholdInB")->SetPosition(-120); // -60 dB
    type("cvdGateHoldInB", "250");

    // Waits until the device's image equals the model, so every edit above has arrived before the
    // image is read.
    ASSERT_TRUE(rig.WaitDeviceMatchesModel());
    const ParamImage device = rig.Device.Image();
    // Out2 is outputs[1], Out5 outputs[4] and InB inputs[1]. The stored thresholds are the fader
    // positions plus 180 (-40 gives 140, -120 gives 60). The typed ratio 1:4 is step 9. A typed
    // time is stored one below its milliseconds (250 gives 249).
    EXPECT_EQ(device.outputs[1].comp.threshold, 140);
    EXPECT_EQ(device.outputs[1].comp.ratio, 9);
    EXPECT_EQ(device.outputs[4].limit.knee, 6);
    EXPECT_EQ(device.inputs[1].gate.threshold, 60);
    EXPECT_EQ(device.inputs[1].gate.hold, 249);
}

} // namespace
