/*
 * Hosts the object tree in a widget. Painting walks the tree from the root, carrying origin and
 * opacity down, and then draws the focus cue. Objects report changes through objectChanged and
 * objectRemoved. These become widget repaints and, while transparency is on, a queued rebuild of
 * the window's input mask from the painted alpha. Mouse, key, focus and tooltip events go to the
 * pointer and focus parts, and show, hide and window state changes are passed down the tree.
 */
#include "scene/td2_scene.h"

#include <utility>

#include "scene/alpha_region.h"
#include "scene/scene_accessibility.h"
#include "scene/scene_focus.h"
#include "scene/scene_pointer.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <QtMath>

namespace zelora {

TD2Scene::TD2Scene(QWidget *parent)
    : QWidget(parent)
    , m_root(std::make_unique<TD2Background>(nullptr))
    , m_focus(std::make_unique<SceneFocus>(*this))
    , m_pointer(std::make_unique<ScenePointer>(*this))
{
    installSceneAccessibility();
    // The root is made without a parent, so it gets the back pointer here; scene() on any object
    // walks up to this root to find it.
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
    // The tree is destroyed here, before any member is. With the back pointer cleared first,
    // scene() returns nullptr during this teardown, so no object reports its removal.
    m_root.reset();
}

void TD2Scene::setTransparency(bool on)
{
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
    scheduleMaskUpdate();
}

bool TD2Scene::isOnScreen() const
{
    return isVisible() && !window()->isMinimized();
}

QImage TD2Scene::renderImage(qreal devicePixelRatio) const
{
    // Rounded up so a fractional size still covers its last pixel: a width of 101 at ratio 1.5
    // gives 152 pixels.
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
    // Scene point (area.x, area.y) is drawn at image pixel (0,0), and the region found is moved
    // back by the same offset.
    painter.translate(-area.topLeft());
    paintFrame(painter, QRectF(area));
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
            // Opacity multiplies down the tree: a child at 0.5 under a parent at 0.5 paints at
            // 0.25. At zero the whole subtree is skipped.
            if (opacity <= 0)
                return;
            // Objects whose paint bounds miss the dirty rectangle are not painted, but their
            // children are still visited below.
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
    m_focus->paintCue(painter);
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
    if (!object.isShown())
        return;
    // Rounded outward, grown by one pixel on each side, and kept inside the widget. Bounds (10.5,
    // 4, 20, 8) become QRect(9, 3, 23, 10).
    updateArea(sceneBounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect()),
               shapeChanged);
}

void TD2Scene::updateArea(const QRect &area, bool shapeChanged)
{
    QWidget::update(area);
    if (shapeChanged && m_transparent)
        scheduleMaskUpdate(area);
}

void TD2Scene::objectRemoved(const TD2Object &object)
{
    // Pointer and focus drop the object first, so neither keeps a pointer to it after it is
    // destroyed.
    m_pointer->forget(object);
    m_focus->forget(object);
    // Removal comes with no bounds, so the whole widget is repainted and the whole mask is
    // rebuilt.
    QWidget::update();
    scheduleMaskUpdate();
}

TD2Object *TD2Scene::hitObjectAt(const QPointF &pos) const
{
    return m_pointer->hitObjectAt(pos);
}

void TD2Scene::setWindowMover(std::unique_ptr<WindowMover> mover)
{
    m_pointer->setWindowMover(std::move(mover));
}

bool TD2Scene::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        m_pointer->showHint(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void TD2Scene::mousePressEvent(QMouseEvent *event)
{
    m_focus->setCueVisible(false);
    m_pointer->press(*event, PressKind::Single);
}

void TD2Scene::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_focus->setCueVisible(false);
    m_pointer->press(*event, PressKind::DoubleClick);
}

void TD2Scene::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer->move(*event);
}

void TD2Scene::mouseReleaseEvent(QMouseEvent *event)
{
    m_pointer->release(*event);
}

void TD2Scene::leaveEvent(QEvent *event)
{
    m_pointer->leave();
    QWidget::leaveEvent(event);
}

void TD2Scene::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    // When the top-level window differs from the last one seen, the event filter moves from the
    // old window to the new one.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    notifyShownChanged();
    // Rebuilt on show because updateMask returns early while the window has no native handle.
    scheduleMaskUpdate();
}

void TD2Scene::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    notifyShownChanged();
}

bool TD2Scene::eventFilter(QObject *watched, QEvent *event)
{
    // Minimizing or restoring the window changes isOnScreen() without a show or hide event on this
    // widget.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        notifyShownChanged();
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
    // Areas are joined into their bounding rectangle, and a null area stands for the whole widget.
    // Changes at (0,0,10,10) and (90,0,10,10) mark (0,0,100,10) stale.
    m_maskDirty |= area.isNull() ? rect() : area;
    if (m_maskPending)
        return;
    m_maskPending = true;
    // Coalesced: many changes in one pass of the event loop cost one rendering of the mask.
    QMetaObject::invokeMethod(this, &TD2Scene::updateMask, Qt::QueuedConnection);
}

int TD2Scene::maskAlpha() const
{
    // The threshold passed to alphaRegion is 1 with a compositor and kOpaqueAlpha without one.
    return m_compositing == Compositing::Present ? 1 : kOpaqueAlpha;
}

void TD2Scene::updateMask()
{
    m_maskPending = false;
    // The stale area is taken and reset in one step, then cut to the widget, so an area marked
    // before a shrink does not reach outside it.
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
    // The scene's mask is in its own coordinates, while the window's is in window coordinates, so
    // it is shifted by where this widget sits in its window.
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    const QRegion mask = m_inputMask.translated(offset);
    const QRegion previous = handle->mask();
    if (mask == previous)
        return;
    handle->setMask(mask);
    // The X server clips what reaches the window to its shape: pixels that have just joined it
    // were never drawn there (with a compositor starting, the shadow), so they are painted again.
    if (!previous.isEmpty())
        QWidget::update(mask.subtracted(previous).translated(-offset));
}

TD2Object *TD2Scene::focusObject() const
{
    return m_focus->focusObject();
}

void TD2Scene::setFocusObject(TD2Object *object)
{
    m_focus->setFocusObject(object);
}

QList<TD2Object *> TD2Scene::focusChain() const
{
    return m_focus->focusChain();
}

bool TD2Scene::focusNextPrevChild(bool next)
{
    // Tab first moves among the scene's objects, and moves on to other widgets only when the focus
    // part does not take it.
    return m_focus->focusNextPrev(next) || QWidget::focusNextPrevChild(next);
}

void TD2Scene::keyPressEvent(QKeyEvent *event)
{
    if (!m_focus->keyPress(*event))
        QWidget::keyPressEvent(event); // ignored: the window's own keys reach it
}

void TD2Scene::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focus->sceneFocusChanged(true);
}

void TD2Scene::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focus->sceneFocusChanged(false);
}

QImage TD2Scene::hintPicture(const TD2Object &object) const
{
    return m_hintPicture ? m_hintPicture(object, devicePixelRatioF()) : QImage();
}

} // namespace zelora
