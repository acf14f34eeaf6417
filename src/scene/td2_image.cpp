/*
 * Keeps a picture and the path it was loaded from, and draws the picture into the object's box.
 */
#include "scene/td2_image.h"

namespace zelora {

TD2Image::TD2Image(TD2Object *parent)
    : TD2Object(parent)
{ }

void TD2Image::setPicture(const QString &path)
{
    m_path = path;
    m_picture.load(path);
    updateShape();
}

void TD2Image::paint(QPainter &painter) const
{
    m_picture.draw(painter, QRectF(QPointF(0, 0), geometry().size()));
}

} // namespace zelora
