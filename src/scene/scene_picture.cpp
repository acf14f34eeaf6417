/*
 * Holds either an SVG renderer or a premultiplied bitmap, chosen by file extension in load, along
 * with the natural size of either. placement fits that size into a box, shrinking but never
 * enlarging; draw paints a bitmap scaled straight into the target and an SVG through a cached
 * raster that is rebuilt when the target's pixel size or the device pixel ratio changes.
 */
#include "scene/scene_picture.h"

#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace zelora {

ScenePicture::ScenePicture() = default;
ScenePicture::~ScenePicture() = default;

bool ScenePicture::load(const QString &path)
{
    // Everything is cleared first, so a failed load leaves the picture empty instead of keeping
    // the previous one.
    m_svg.reset();
    m_bitmap = QImage();
    m_cache = QImage();
    m_naturalSize = QSizeF();
    if (path.isEmpty())
        return false;
    // Only the extension decides; an SVG file is never handed to the image reader.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        auto svg = std::make_unique<QSvgRenderer>(path);
        if (!svg->isValid())
            return false;
        m_naturalSize = svg->defaultSize();
        m_svg = std::move(svg);
        return true;
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    m_bitmap = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_naturalSize = m_bitmap.size();
    return true;
}

bool ScenePicture::isNull() const
{
    return !m_svg && m_bitmap.isNull();
}

QRectF ScenePicture::placement(const QRectF &box) const
{
    QSizeF size = m_naturalSize;
    // Natural 200x100 in a 100x100 box becomes 100x50; a 50x50 picture in the same box stays
    // 50x50.
    if (size.width() > box.width() || size.height() > box.height())
        size = size.scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(box.center());
    return target;
}

void ScenePicture::draw(QPainter &painter, const QRectF &box) const
{
    // An SVG without a default size has an empty natural size and draws nothing.
    if (isNull() || m_naturalSize.isEmpty())
        return;
    const QRectF target = placement(box);
    if (!m_svg) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_bitmap);
        painter.restore();
        return;
    }
    // Render the vector at the device's own pixel density instead of scaling a 1x bitmap up.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A 20.5x10 target at ratio 2 needs 41x20 pixels; qCeil rounds up so no edge is cut.
    const QSize pixels(qCeil(target.width() * dpr), qCeil(target.height() * dpr));
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != dpr) {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.fill(Qt::transparent);
        QPainter cachePainter(&m_cache);
        cachePainter.setRenderHint(QPainter::Antialiasing);
        m_svg->render(&cachePainter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        cachePainter.end();
        // With the ratio set, drawing at topLeft covers exactly the logical target size.
        m_cache.setDevicePixelRatio(dpr);
    }
    painter.drawImage(target.topLeft(), m_cache);
}

} // namespace zelora
