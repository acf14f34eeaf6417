#include "scene/scene_pointer.h"

#include "scene/td2_scene.h"

#include <QBuffer>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

namespace zelora {

namespace {

// Topmost first: children paint after their parent, later siblings after earlier ones.
template<typename Predicate>
TD2Object *topmostAt(TD2Object *object, const QPointF &pos, Predicate matches)
{
    if (!object->isVisible())
        return nullptr;
    const QList<TD2Object *> children = object->childObjects();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (TD2Object *found = topmostAt(*it, pos, matches))
            return found;
    }
    if (object->sceneRect().contains(pos) && matches(*object))
        return object;
    return nullptr;
}

// The tooltip reads anything that looks like markup as rich text, and hints carry text from the
// network. Handing it a paragraph that spells the hint out literally (escaped, spaces kept, never
// wrapped, every line break an explicit one) shows each hint exactly as typed.
QString literalRichText(const QString &plain)
{
    return QStringLiteral("<p style=\"white-space:pre\">")
        + plain.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
        + QStringLiteral("</p>");
}

// The picture inline in the hint's text, at its logical size, so that it stays sharp at 2x.
QString pictureRichText(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QSizeF size = picture.deviceIndependentSize();
    return QStringLiteral(
               "<p><img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\"></p>")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(qRound(size.width()))
        .arg(qRound(size.height()));
}

} // namespace

ScenePointer::ScenePointer(TD2Scene &scene)
    : m_scene(scene)
{ }

void ScenePointer::setWindowMover(std::unique_ptr<WindowMover> mover)
{
    m_mover = std::move(mover);
    m_dragging = false;
}

TD2Object *ScenePointer::hitObjectAt(const QPointF &pos) const
{
    return topmostAt(m_scene.root(), pos, [](const TD2Object &o) { return o.hitTest(); });
}

void ScenePointer::forget(const TD2Object &object)
{
    if (m_hovered == &object)
        m_hovered = nullptr;
    if (m_grabber == &object)
        m_grabber = nullptr;
}

void ScenePointer::showHint(const QPoint &pos, const QPoint &globalPos)
{
    TD2Object *object = topmostAt(m_scene.root(), pos, [](const TD2Object &) { return true; });
    const QString hint = object ? object->hint() : QString();
    if (hint.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QString text = literalRichText(hint);
    if (const QImage picture = m_scene.hintPicture(*object); !picture.isNull())
        text += pictureRichText(picture);
    QToolTip::showText(globalPos, text, &m_scene, object->sceneRect().toAlignedRect());
}

bool ScenePointer::openMenuAt(const QPointF &pos, const QPoint &globalPos)
{
    TD2Object *object = topmostAt(m_scene.root(), pos,
                                  [](const TD2Object &o) { return o.popupMenu() != nullptr; });
    if (!object)
        return false;
    object->popupMenu()->popup(globalPos);
    return true;
}

void ScenePointer::press(QMouseEvent &event, PressKind kind)
{
    event.accept();
    const QPointF pos = event.position();
    const Qt::MouseButton button = event.button();
    if (m_grabber && kind == PressKind::DoubleClick && button == m_grabButton) {
        // Some platforms deliver the second press of a double click as a press and then a
        // double-click event: the holder learns that its press belongs to a double click.
        m_grabber->mousePress(button, kind);
        return;
    }
    if (m_grabber || m_dragging)
        return; // one button at a time
    TD2Object *hit = hitObjectAt(pos);
    if (hit) {
        m_grabber = hit;
        m_grabButton = button;
        hit->mousePress(button, kind);
        if (button == Qt::RightButton && hit->popupMenu())
            hit->popupMenu()->popup(event.globalPosition().toPoint());
        return;
    }
    if (button == Qt::RightButton) {
        openMenuAt(pos, event.globalPosition().toPoint());
        return;
    }
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return;
    if (!m_mover || !m_mover->startWindowMove())
        return;
    m_dragging = true;
    m_dragButton = button;
    m_dragStartGlobal = event.globalPosition();
}

void ScenePointer::move(const QMouseEvent &event)
{
    const QPointF pos = event.position();
    if (m_dragging) {
        m_mover->moveWindowBy((event.globalPosition() - m_dragStartGlobal).toPoint());
        return;
    }
    if (m_grabber) {
        m_grabber->mouseDrag(m_grabber->isShown() && m_grabber->sceneRect().contains(pos));
        return;
    }
    setHovered(hitObjectAt(pos));
}

void ScenePointer::release(const QMouseEvent &event)
{
    const QPointF pos = event.position();
    if (m_dragging) {
        if (event.button() == m_dragButton) {
            m_dragging = false;
            if (m_mover->finishWindowMove())
                emit m_scene.windowDragged();
        }
        return;
    }
    if (m_grabber && event.button() == m_grabButton) {
        TD2Object *grabber = m_grabber;
        m_grabber = nullptr;
        grabber->mouseRelease(m_grabButton,
                              grabber->isShown() && grabber->sceneRect().contains(pos));
    }
    if (!m_grabber)
        setHovered(m_scene.rect().contains(pos.toPoint()) ? hitObjectAt(pos) : nullptr);
}

void ScenePointer::leave()
{
    if (!m_grabber)
        setHovered(nullptr);
}

void ScenePointer::setHovered(TD2Object *object)
{
    if (object == m_hovered)
        return;
    if (TD2Object *old = m_hovered)
        old->pointerLeave();
    m_hovered = object;
    if (object) {
        object->pointerEnter();
        m_scene.setCursor(object->cursorShape());
    } else {
        m_scene.unsetCursor();
    }
}

} // namespace zelora
