// The region of an image's pixels whose alpha is not zero: what a shaped window takes input on.
#pragma once

#include <QImage>
#include <QRegion>

namespace zelora {

// image is read at one pixel per logical pixel; any format with alpha is accepted.
QRegion alphaRegion(const QImage &image);

} // namespace zelora
