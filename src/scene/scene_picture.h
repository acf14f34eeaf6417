// A picture loaded from an SVG or a bitmap, drawn at its natural size and rendered at the painter's
// device pixel ratio so that it stays sharp on HiDPI screens.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

namespace zelora {

class ScenePicture
{
public:
    ScenePicture();
    ~ScenePicture();
    ScenePicture(const ScenePicture &) = delete;
    ScenePicture &operator=(const ScenePicture &) = delete;

    // A Qt resource path (":/...") or a file; ".svg" files are kept as vectors. Returns false when
    // nothing could be read, which leaves the picture empty.
    bool load(const QString &path);
    bool isNull() const;
    QSizeF naturalSize() const { return m_naturalSize; }

    // Natural size when it fits into box; otherwise shrunk keeping the aspect ratio. Centred.
    QRectF placement(const QRectF &box) const;
    void draw(QPainter &painter, const QRectF &box) const;

private:
    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_bitmap;
    QSizeF m_naturalSize;
    // The last rendering of the SVG, reused while size and pixel ratio stay the same.
    mutable QImage m_cache;
};

} // namespace zelora
