// The program's splash background: 620 x 350 with alpha, a dark panel with a response-curve motif, its
// bottom centre see-through. Drawn by SplashPicture (Qt GUI only); the program carries it as PNG bytes
// that morvex-splash-picture wrote from that drawing when the program was built, so that starting costs
// no drawing and no encoding.
#pragma once

#include <QByteArray>
#include <QImage>

namespace app
{

QImage SplashPicture();
// The PNG bytes of SplashPicture() made at build time (static data, not copied).
QByteArray SplashPicturePng();

} // namespace app
