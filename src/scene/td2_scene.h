// The scene host: a widget that paints a tree of scene objects and keeps the window's input mask
// to what it paints; its pointer and keyboard focus parts handle input.
#pragma once

#include "scene/td2_background.h"
#include "scene/window_mover.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

namespace zelora {

class SceneFocus;
class ScenePointer;

// Whether a compositing manager blends the window with what lies below it.
enum class Compositing { Present, Absent };

class TD2Scene : public QWidget
{
    Q_OBJECT

public:
    explicit TD2Scene(QWidget *parent = nullptr);
    ~TD2Scene() override;

    // Per-pixel alpha: every frame starts fully transparent, and the top-level window's mask
    // follows the painted alpha, so pixels of alpha 0 let clicks through with or without a
    // compositor. The top-level window must be frameless with Qt::WA_TranslucentBackground.
    void setTransparency(bool on);
    bool transparency() const { return m_transparent; }

    // Without a compositor nothing blends: a pixel that is not opaque would show its colour
    // darkened towards black. The mask then keeps only the nearly opaque pixels (kOpaqueAlpha), so
    // soft shadows and anti-aliased rims drop out and the desktop shows around the body.
    void setCompositing(Compositing compositing);
    Compositing compositing() const { return m_compositing; }
    static constexpr int kOpaqueAlpha = 230;

    TD2Background *root() const { return m_root.get(); }

    // The frame as the window shows it, ARGB32 premultiplied with alpha.
    QImage renderImage(qreal devicePixelRatio) const;
    // The pixels (scene coordinates) that are shown and take input while transparency is on;
    // empty otherwise.
    QRegion inputMask() const { return m_inputMask; }
    // Paints area (scene coordinates) again; shapeChanged: what is painted there may have changed
    // its alpha, so the input mask is rendered there again too.
    void updateArea(const QRect &area, bool shapeChanged);

    // The hit-testable object at pos, or nullptr where a press would drag the window.
    TD2Object *hitObjectAt(const QPointF &pos) const;
    // Carries out what a drag on the ground asks of the window; without one such a press does
    // nothing.
    void setWindowMover(std::unique_ptr<WindowMover> mover);
    // Shown and its window not minimized: animations run only then.
    bool isOnScreen() const;

    // The object that has keyboard focus inside the scene (Tab, Enter, Space), or nullptr. Its
    // focus cue shows only after Tab was pressed, so nothing changes for mouse users.
    TD2Object *focusObject() const;
    void setFocusObject(TD2Object *object);
    // Focusable objects, shown, in reading order.
    QList<TD2Object *> focusChain() const;

    // A picture shown under an object's hint text when the pointer rests on it, asked for each
    // time the hint is about to show; a null image adds nothing.
    using HintPicture = std::function<QImage(const TD2Object &object, qreal devicePixelRatio)>;
    void setHintPicture(HintPicture picture) { m_hintPicture = std::move(picture); }
    QImage hintPicture(const TD2Object &object) const;

signals:
    // A drag by hand has ended with the window in another place.
    void windowDragged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TD2Object;

    void objectChanged(const TD2Object &object, const QRectF &sceneBounds, bool shapeChanged);
    void objectRemoved(const TD2Object &object);
    void paintFrame(QPainter &painter, const QRectF &dirty) const;
    // area: where the painted alpha may have changed, in scene coordinates; the whole scene when
    // left out.
    void scheduleMaskUpdate(const QRect &area = QRect());
    void updateMask();
    int maskAlpha() const;
    QRegion renderAlphaRegion(const QRect &area) const;
    void notifyShownChanged();

    std::unique_ptr<TD2Background> m_root;
    bool m_transparent = false;
    Compositing m_compositing = Compositing::Present;
    QRegion m_inputMask;
    QPointer<QWidget> m_watchedWindow;
    bool m_maskPending = false;
    QRect m_maskDirty; // the part of m_inputMask that is stale

    std::unique_ptr<SceneFocus> m_focus;
    std::unique_ptr<ScenePointer> m_pointer;
    HintPicture m_hintPicture;
};

} // namespace zelora
