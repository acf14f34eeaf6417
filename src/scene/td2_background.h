// The scene's root and other plain backgrounds: a flat fill over the object's box.
#pragma once

#include "scene/td2_object.h"

#include <QColor>

namespace zelora {

class TD2Background : public TD2Object
{
    Q_OBJECT

public:
    explicit TD2Background(TD2Object *parent);

    // An invalid colour paints nothing. The root of a transparent scene never paints its fill.
    void setFill(const QColor &color);
    QColor fill() const { return m_fill; }

protected:
    void paint(QPainter &painter) const override;

private:
    QColor m_fill;
};

} // namespace zelora
