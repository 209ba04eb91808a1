// The program's splash background: 620 x 350 with alpha, a dark panel with a response-curve motif, its
// bottom centre see-through. Drawn by SplashPicture (Qt GUI only); the program carries its pixels, which
// morvex-splash-picture wrote from that drawing when the program was built, so that starting costs no
// drawing, no decoding and no encoding.
#pragma once

#include <QImage>

namespace app
{

QImage SplashPicture();
// The pixels of SplashPicture() as ARGB32, made at build time (static data, not copied).
QImage SplashPicturePixels();

} // namespace app
