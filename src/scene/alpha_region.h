// The region of an image's pixels whose alpha reaches a bound: what a shaped window shows and
// takes input on.
#pragma once

#include <QImage>
#include <QRegion>

namespace zelora {

// image is read at one pixel per logical pixel; any format with alpha is accepted. Pixels of
// alpha minimumAlpha (0 to 255) and more are in; by default every pixel that is not transparent.
QRegion alphaRegion(const QImage &image, int minimumAlpha = 1);

} // namespace zelora
