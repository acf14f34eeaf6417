// A picture object: natural size, shrunk keeping its aspect ratio and centred when larger than its
// box.
#pragma once

#include "scene/scene_picture.h"
#include "scene/td2_object.h"

namespace zelora {

class TD2Image : public TD2Object
{
    Q_OBJECT

public:
    explicit TD2Image(TD2Object *parent);

    // SVG or PNG, from Qt resources or disk.
    void setPicture(const QString &path);
    QString picturePath() const { return m_path; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Without an accessible name a picture is decoration, left out of the accessibility tree.
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paint(QPainter &painter) const override;

private:
    QString m_path;
    ScenePicture m_picture;
};

} // namespace zelora
