// The main window's two splash screens as its layout holds them: asScreen, shown while the program
// starts, and asScreenOld, kept with the same look but never shown. The background picture is drawn
// here, in the editor's own look.
#pragma once

#include <QImage>

namespace fx
{
class TFxSmoothSplashScreen;
}

namespace app
{

// 620 x 350 with alpha: a dark panel with a response-curve motif, its bottom centre see-through.
QImage SplashPicture();
void SetUpSplash(fx::TFxSmoothSplashScreen& s);
void SetUpOldSplash(fx::TFxSmoothSplashScreen& s);

} // namespace app
