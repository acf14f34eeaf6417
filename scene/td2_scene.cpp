/*
 * A widget that paints a tree of scene objects rooted at m_root and routes input to them. Painting
 * walks the tree in order, adding each object's offset and opacity to its parent's. Hit tests walk
 * the same tree backwards, so the object painted last wins. A mouse press on an object makes it
 * the grabber until that button is released. A press on empty space opens a context menu or drags
 * the window. When transparency is on, the window's input shape follows the painted pixels.
 * Requests to update it are merged into one queued pass per event loop, and that pass renders the
 * whole scene or only the changed part. Keyboard focus moves between scene objects in reading
 * order and is shown by a dotted cue.
 */
#include "scene/td2_scene.h"

#include <utility>

#include "scene/alpha_region.h"
#include "scene/scene_accessibility.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <functional>

namespace zelora {

namespace {

// Topmost first: children paint after their parent, later siblings after earlier ones.
template<typename Predicate>
TD2Object *topmostAt(TD2Object *object, const QPointF &pos, Predicate matches)
{
    // An invisible object hides its whole subtree. Children are tried before their parent and are
    // not limited to the parent's rectangle.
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

bool isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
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

} // namespace

TD2Scene::TD2Scene(QWidget *parent)
    : QWidget(parent)
    , m_root(std::make_unique<TD2Background>(nullptr))
{
    // Comes before any object exists, so accessibility interfaces can be made for everything added
    // later.
    installSceneAccessibility();
    // The root has no parent, so this link is how objects find their scene.
    m_root->m_rootScene = this;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel it is asked for
}

TD2Scene::~TD2Scene()
{
    // Objects reach back to their scene while they are destroyed; cut them off and let them go
    // while this widget is still whole.
    m_root->m_rootScene = nullptr;
    m_root.reset();
}

void TD2Scene::setTransparency(bool on)
{
    // Returning early on an unchanged value avoids a full repaint and a mask rendering.
    if (on == m_transparent)
        return;
    m_transparent = on;
    QWidget::update();
    scheduleMaskUpdate();
}

void TD2Scene::setCompositing(Compositing compositing)
{
    if (compositing == m_compositing)
        return;
    m_compositing = compositing;
    // Only the mask depends on compositing, through maskAlpha, so no repaint is needed.
    scheduleMaskUpdate();
}

bool TD2Scene::isOnScreen() const
{
    return isVisible() && !window()->isMinimized();
}

QImage TD2Scene::renderImage(qreal devicePixelRatio) const
{
    // Rounded up so no partial pixel is lost. For example, a width of 101 at ratio 1.5 gives 152
    // pixels.
    const QSize pixels(qCeil(width() * devicePixelRatio), qCeil(height() * devicePixelRatio));
    m_root->setGeometry(QRectF(rect())); // a hidden widget gets its resize event only when shown
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(m_transparent ? QColor(Qt::transparent) : palette().window().color());
    QPainter painter(&image);
    paintFrame(painter, QRectF(rect()));
    return image;
}

QRegion TD2Scene::renderAlphaRegion(const QRect &area) const
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Paints as if the image started at area's corner, so the image only needs to be the area's
    // size. The region is shifted back into scene coordinates afterwards.
    painter.translate(-area.topLeft());
    paintFrame(painter, QRectF(area));
    // Ends painting before the image is read.
    painter.end();
    return alphaRegion(image, maskAlpha()).translated(area.topLeft());
}

void TD2Scene::paintFrame(QPainter &painter, const QRectF &dirty) const
{
    struct Painter
    {
        QPainter &painter;
        const QRectF &dirty;

        void paint(const TD2Object &object, QPointF origin, qreal opacity) const
        {
            if (!object.isVisible())
                return;
            origin += object.geometry().topLeft();
            opacity *= object.opacity();
            // A fully transparent object skips its children too, because they inherit its opacity.
            // For example, 0.5 inside 0.5 paints at 0.25.
            if (opacity <= 0)
                return;
            if (object.paintBounds().translated(origin).intersects(dirty)) {
                painter.save();
                painter.translate(origin);
                painter.setOpacity(opacity);
                object.paint(painter);
                painter.restore();
            }
            // Children are not clipped to their parent, so they are visited whatever its bounds.
            for (const TD2Object *child : object.m_children)
                paint(*child, origin, opacity);
        }
    };
    Painter {painter, dirty}.paint(*m_root, QPointF(), 1.0);
    paintFocusCue(painter);
}

void TD2Scene::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRect dirty = event->rect();
    if (m_transparent) {
        // Every frame starts fully transparent, also under a compositor that kept the old pixels.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(dirty, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.fillRect(dirty, palette().window());
    }
    paintFrame(painter, QRectF(dirty));
}

void TD2Scene::objectChanged(const TD2Object &object, const QRectF &sceneBounds, bool shapeChanged)
{
    // Changes to objects that cannot be seen cost nothing.
    if (!object.isShown())
        return;
    // One pixel of margin covers antialiased edges that reach past the bounds, and the result is
    // clipped to the widget.
    const QRect area = sceneBounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
    QWidget::update(area);
    // Only shape changes of a transparent scene can alter the input mask.
    if (shapeChanged && m_transparent)
        scheduleMaskUpdate(area);
}

void TD2Scene::objectRemoved(const TD2Object &object)
{
    // Clears every pointer that could still name the object, so no later event goes to it.
    if (m_hovered == &object)
        m_hovered = nullptr;
    if (m_grabber == &object)
        m_grabber = nullptr;
    if (m_focusObject == &object)
        m_focusObject = nullptr;
    QWidget::update();
    scheduleMaskUpdate();
}

TD2Object *TD2Scene::hitObjectAt(const QPointF &pos) const
{
    return topmostAt(m_root.get(), pos, [](const TD2Object &o) { return o.hitTest(); });
}

bool TD2Scene::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showHint(help->pos(), help->globalPos());
        // Always handled here, so QWidget's own tooltip never appears.
        return true;
    }
    return QWidget::event(event);
}

void TD2Scene::showHint(const QPoint &pos, const QPoint &globalPos)
{
    // Every visible object counts here, not only those that take hits, so decorative objects can
    // carry hints too.
    TD2Object *object = topmostAt(m_root.get(), pos, [](const TD2Object &) { return true; });
    const QString hint = object ? object->hint() : QString();
    if (hint.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Passing the object's rectangle makes the tooltip close when the pointer leaves that object.
    QToolTip::showText(globalPos, literalRichText(hint), this, object->sceneRect().toAlignedRect());
}

bool TD2Scene::openMenuAt(const QPointF &pos, const QPoint &globalPos)
{
    TD2Object *object
        = topmostAt(m_root.get(), pos, [](const TD2Object &o) { return o.popupMenu() != nullptr; });
    if (!object)
        return false;
    object->popupMenu()->popup(globalPos);
    return true;
}

void TD2Scene::mousePressEvent(QMouseEvent *event)
{
    press(event, PressKind::Single);
}

void TD2Scene::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, PressKind::DoubleClick);
}

void TD2Scene::press(QMouseEvent *event, PressKind kind)
{
    // Accepting the event keeps the press from reaching the parent widgets.
    event->accept();
    // A mouse press hides the focus cue, and Tab shows it again.
    setFocusCueVisible(false);
    const QPointF pos = event->position();
    const Qt::MouseButton button = event->button();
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
        // A hit object's menu opens on top of its press handling. The object still holds the grab
        // until the button is released.
        if (button == Qt::RightButton && hit->popupMenu())
            hit->popupMenu()->popup(event->globalPosition().toPoint());
        return;
    }
    if (button == Qt::RightButton) {
        // Over empty space, any object under the pointer that has a menu gets to open it, even one
        // that does not take hits.
        openMenuAt(pos, event->globalPosition().toPoint());
        return;
    }
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return;
    QWindow *handle = window()->windowHandle();
    if (isWayland() && handle) {
        // A Wayland client cannot place its own window; the compositor moves it.
        handle->startSystemMove();
        return;
    }
    m_dragging = true;
    m_dragButton = button;
    m_dragStartGlobal = event->globalPosition();
    // The window's start position and the global pointer position are kept, so each move puts the
    // window at start + pointer delta.
    m_dragStartWindowPos = window()->pos();
}

void TD2Scene::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_dragging) {
        const QPointF moved = event->globalPosition() - m_dragStartGlobal;
        window()->move(m_dragStartWindowPos + moved.toPoint());
        return;
    }
    if (m_grabber) {
        // The grabber is told whether the pointer is still over it. An object that has been hidden
        // counts as outside.
        m_grabber->mouseDrag(m_grabber->isShown() && m_grabber->sceneRect().contains(pos));
        return;
    }
    setHovered(hitObjectAt(pos));
}

void TD2Scene::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_dragging) {
        // Releasing a button other than the one that started the drag does not end it.
        if (event->button() == m_dragButton) {
            m_dragging = false;
            // Emitted only when the window actually ended up elsewhere, so a plain click on the
            // background does not count as a drag.
            if (window()->pos() != m_dragStartWindowPos)
                emit windowDragged();
        }
        return;
    }
    if (m_grabber && event->button() == m_grabButton) {
        TD2Object *grabber = m_grabber;
        // Cleared before the call, so the object's release handler sees no grab in progress even
        // if it changes the scene.
        m_grabber = nullptr;
        grabber->mouseRelease(m_grabButton,
                              grabber->isShown() && grabber->sceneRect().contains(pos));
    }
    if (!m_grabber)
        setHovered(rect().contains(pos.toPoint()) ? hitObjectAt(pos) : nullptr);
}

void TD2Scene::leaveEvent(QEvent *event)
{
    // While a button is held, the grabber keeps its hover state even when the pointer leaves the
    // widget.
    if (!m_grabber)
        setHovered(nullptr);
    QWidget::leaveEvent(event);
}

void TD2Scene::setHovered(TD2Object *object)
{
    if (object == m_hovered)
        return;
    // The old object gets its leave before the new one gets its enter.
    if (TD2Object *old = m_hovered)
        old->pointerLeave();
    m_hovered = object;
    if (object) {
        object->pointerEnter();
        setCursor(object->cursorShape());
    } else {
        unsetCursor();
    }
}

void TD2Scene::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    // Watches the top-level window for minimising, which isOnScreen depends on. If the widget now
    // sits in another window, the filter moves with it.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    notifyShownChanged();
    scheduleMaskUpdate();
}

void TD2Scene::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    notifyShownChanged();
}

bool TD2Scene::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        notifyShownChanged();
    // Events are only observed, never consumed.
    return QWidget::eventFilter(watched, event);
}

void TD2Scene::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_root->setGeometry(QRectF(rect()));
    scheduleMaskUpdate();
}

void TD2Scene::notifyShownChanged()
{
    m_root->notifyShownChanged();
}

void TD2Scene::scheduleMaskUpdate(const QRect &area)
{
    // A null area means the whole widget. Successive areas are joined into one bounding rectangle
    // until the queued pass runs.
    m_maskDirty |= area.isNull() ? rect() : area;
    if (m_maskPending)
        return;
    m_maskPending = true;
    // Coalesced: many changes in one pass of the event loop cost one rendering of the mask.
    QMetaObject::invokeMethod(this, &TD2Scene::updateMask, Qt::QueuedConnection);
}

int TD2Scene::maskAlpha() const
{
    // With a compositor present, any pixel with nonzero alpha takes input. Otherwise only pixels
    // at kOpaqueAlpha or above do.
    return m_compositing == Compositing::Present ? 1 : kOpaqueAlpha;
}

void TD2Scene::updateMask()
{
    m_maskPending = false;
    // Taking and clearing the dirty rectangle first means changes that arrive during this pass
    // schedule a new one.
    const QRect dirty = std::exchange(m_maskDirty, QRect()).intersected(rect());
    if (!m_transparent)
        m_inputMask = QRegion();
    else if (dirty == rect() || m_inputMask.isEmpty())
        m_inputMask = alphaRegion(renderImage(1.0), maskAlpha());
    else // a changed text costs a rendering of its own box, not of the whole window
        m_inputMask = m_inputMask.subtracted(dirty).united(renderAlphaRegion(dirty));
    QWindow *handle = window()->windowHandle();
    if (!handle)
        return; // applied again when the window is shown
    // The scene may not sit at the window's corner, so the mask is shifted into window
    // coordinates.
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    const QRegion mask = m_inputMask.translated(offset);
    const QRegion previous = handle->mask();
    // Setting an unchanged mask again is skipped.
    if (mask == previous)
        return;
    handle->setMask(mask);
    // The X server clips what reaches the window to its shape: pixels that have just joined it
    // were never drawn there (with a compositor starting, the shadow), so they are painted again.
    if (!previous.isEmpty())
        QWidget::update(mask.subtracted(previous).translated(-offset));
}

namespace {

// Around the object, clear of antialiased edges.
QRectF focusCueRect(const TD2Object &object)
{
    return object.sceneRect().adjusted(-2, -2, 2, 2);
}

} // namespace

QList<TD2Object *> TD2Scene::focusChain() const
{
    QList<TD2Object *> chain;
    // Invisible objects and all their descendants are left out of the Tab order.
    const std::function<void(TD2Object *)> collect = [&](TD2Object *object) {
        if (!object->isVisible())
            return;
        if (object->isFocusable())
            chain.append(object);
        for (TD2Object *child : object->childObjects())
            collect(child);
    };
    collect(m_root.get());
    // stable_sort keeps tree order for objects that readsBefore does not separate.
    std::stable_sort(chain.begin(), chain.end(),
                     [](TD2Object *a, TD2Object *b) { return readsBefore(*a, *b); });
    return chain;
}

void TD2Scene::setFocusObject(TD2Object *object)
{
    if (object == m_focusObject)
        return;
    // Repaints the cue at the old object and then at the new one.
    updateFocusCue();
    m_focusObject = object;
    updateFocusCue();
    // Screen readers are told only while the scene itself has keyboard focus. focusInEvent tells
    // them later otherwise.
    if (object && hasFocus())
        accessibleFocusChanged(*object);
}

bool TD2Scene::focusNextPrevChild(bool next)
{
    const QList<TD2Object *> chain = focusChain();
    // With nothing focusable, Tab leaves the scene the usual way.
    if (chain.isEmpty())
        return QWidget::focusNextPrevChild(next);
    // Tab stays inside the scene and goes round: the scene is all a window of ours holds.
    const qsizetype count = chain.size();
    const qsizetype current = chain.indexOf(m_focusObject.data());
    qsizetype index;
    if (current < 0)
        index = next ? 0 : count - 1;
    else
        index = (current + (next ? 1 : count - 1)) % count;
    setFocusObject(chain.at(index));
    setFocusCueVisible(true);
    return true;
}

void TD2Scene::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space;
    TD2Object *object = m_focusObject;
    // Held keys do not activate again, and a hidden or inactive object ignores the key.
    if (activates && object && object->isShown() && object->isActivatable()
        && !event->isAutoRepeat()) {
        object->activate();
        return;
    }
    QWidget::keyPressEvent(event); // ignored: the window's own keys reach it
}

void TD2Scene::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The cue is drawn only while the scene has focus, so gaining or losing focus repaints it.
    updateFocusCue();
    if (m_focusObject)
        accessibleFocusChanged(*m_focusObject);
}

void TD2Scene::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    updateFocusCue();
}

void TD2Scene::setFocusCueVisible(bool visible)
{
    if (visible == m_focusCueVisible)
        return;
    m_focusCueVisible = visible;
    updateFocusCue();
}

void TD2Scene::updateFocusCue()
{
    if (!m_focusObject)
        return;
    // The same rectangle paintFocusCue draws, plus one pixel, so the dotted outline is fully
    // repainted or fully erased.
    const QRect area = focusCueRect(*m_focusObject).toAlignedRect().adjusted(-1, -1, 1, 1);
    QWidget::update(area);
    // The cue is part of the painted pixels, so on a transparent scene it changes the input mask
    // as well.
    if (m_transparent)
        scheduleMaskUpdate(area);
}

void TD2Scene::paintFocusCue(QPainter &painter) const
{
    if (!m_focusCueVisible || !hasFocus() || !m_focusObject || !m_focusObject->isShown())
        return;
    // A transparent scene has no window background behind the cue, so it uses a fixed light grey
    // instead of the palette's text colour.
    const QColor colour = m_transparent ? QColor(0xEE, 0xEE, 0xEE) : palette().windowText().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(focusCueRect(*m_focusObject).adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace zelora
