// A shown, frameless, translucent window holding a TD2Scene, and the small tools the scene tests
// share.
#pragma once

#include "scene/td2_background.h"
#include "scene/td2_scene.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zelora::test {

class SceneWindow
{
public:
    explicit SceneWindow(QSize size = QSize(120, 80), bool transparent = true)
    {
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setAttribute(Qt::WA_TranslucentBackground, transparent);
        window->resize(size);
        window->move(100, 100);
        scene = new TD2Scene(window.get());
        scene->resize(size);
        scene->setTransparency(transparent);
        // Drags on the ground move the window, as in the program's windows on X11.
        scene->setWindowMover(std::make_unique<FollowPointer>(*window));
    }

    void show()
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    TD2Scene *scene = nullptr;
};

// A box of one colour at `rect` in `parent`'s coordinates.
inline TD2Background *filledBox(TD2Object *parent, QRectF rect, QColor color)
{
    auto *object = new TD2Background(parent);
    object->setGeometry(rect);
    object->setFill(color);
    return object;
}

// Sends one mouse event to the scene with an explicit global position, as the platform would.
inline void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held, QPoint global)
{
    QMouseEvent event(type, QPointF(pos), QPointF(pos), QPointF(global), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Records the regions of the paint events a widget receives, and its queued calls.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        // The scene's deferred work (the input mask) arrives as queued calls.
        if (watched == m_widget && event->type() == QEvent::MetaCall)
            ++queuedCalls;
        return false;
    }
    QRegion united() const
    {
        QRegion all;
        for (const QRegion &r : regions)
            all += r;
        return all;
    }
    QList<QRegion> regions;
    int queuedCalls = 0;

private:
    QWidget *m_widget;
};

// Writes an SVG document of the given logical size into dir and returns its path.
inline QString writeSvg(const QTemporaryDir &dir, const QString &name, QSize size,
                        const QString &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' "
                              "viewBox='0 0 %1 %2'>%3</svg>")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(body)
                   .toUtf8());
    return path;
}

inline QString filledSvg(const QTemporaryDir &dir, const QString &name, QSize size,
                         const QString &color)
{
    return writeSvg(dir, name, size,
                    QStringLiteral("<rect width='%1' height='%2' fill='%3'/>")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(color));
}

// The bounding box, in image pixels, of the pixels whose alpha is not zero inside area.
inline QRect paintedBox(const QImage &image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace zelora::test
