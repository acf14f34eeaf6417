#include "scene/td2_background.h"

#include <QPainter>

namespace zelora {

TD2Background::TD2Background(TD2Object *parent)
    : TD2Object(parent)
{ }

void TD2Background::setFill(const QColor &color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    updateShape();
}

void TD2Background::paint(QPainter &painter) const
{
    if (!m_fill.isValid())
        return;
    // A transparent scene shows only its objects: the root's own rectangle stays out of the frame.
    if (isTransparentSceneRoot())
        return;
    painter.fillRect(QRectF(QPointF(0, 0), geometry().size()), m_fill);
}

} // namespace zelora
