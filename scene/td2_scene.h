// The scene host: a widget that paints a tree of scene objects and applies the mouse rules to them.
#pragma once

#include "scene/td2_background.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>

namespace zelora {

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

    // The hit-testable object at pos, or nullptr where a press would drag the window.
    TD2Object *hitObjectAt(const QPointF &pos) const;
    // Shown and its window not minimized: animations run only then.
    bool isOnScreen() const;

    // The object that has keyboard focus inside the scene (Tab, Enter, Space), or nullptr. Its
    // focus cue shows only after Tab was pressed, so nothing changes for mouse users.
    TD2Object *focusObject() const { return m_focusObject; }
    void setFocusObject(TD2Object *object);
    // Focusable objects, shown, in reading order.
    QList<TD2Object *> focusChain() const;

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
    void press(QMouseEvent *event, PressKind kind);
    void setHovered(TD2Object *object);
    void showHint(const QPoint &pos, const QPoint &globalPos);
    bool openMenuAt(const QPointF &pos, const QPoint &globalPos);
    // area: where the painted alpha may have changed, in scene coordinates; the whole scene when
    // left out.
    void scheduleMaskUpdate(const QRect &area = QRect());
    void updateMask();
    int maskAlpha() const;
    QRegion renderAlphaRegion(const QRect &area) const;
    void notifyShownChanged();
    void setFocusCueVisible(bool visible);
    void updateFocusCue();
    void paintFocusCue(QPainter &painter) const;

    std::unique_ptr<TD2Background> m_root;
    bool m_transparent = false;
    Compositing m_compositing = Compositing::Present;
    QRegion m_inputMask;
    QPointer<QWidget> m_watchedWindow;
    bool m_maskPending = false;
    QRect m_maskDirty; // the part of m_inputMask that is stale

    QPointer<TD2Object> m_hovered;
    QPointer<TD2Object> m_grabber;
    QPointer<TD2Object> m_focusObject;
    bool m_focusCueVisible = false;
    Qt::MouseButton m_grabButton = Qt::NoButton;

    // Dragging the window by hand: where the press was and where the window was then.
    bool m_dragging = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPointF m_dragStartGlobal;
    QPoint m_dragStartWindowPos;
};

} // namespace zelora
