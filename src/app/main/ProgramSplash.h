// The main window's two splash screens as its layout holds them: asScreen, shown while the program
// starts, and asScreenOld, kept with the same look but never shown. Their background is the editor's
// own picture (SplashPicture.h).
#pragma once

namespace fx
{
class TFxSmoothSplashScreen;
}

namespace app
{

void SetUpSplash(fx::TFxSmoothSplashScreen& s);
void SetUpOldSplash(fx::TFxSmoothSplashScreen& s);

} // namespace app
