// Keeping a window within reach while screens come, go and change.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zelora {

// Moves a top-level window onto the nearest screen whenever too little of it can be grabbed
// (reachablePosition): now, and after every change of the screens or their available areas.
class ReachableWindow : public QObject
{
    Q_OBJECT
public:
    explicit ReachableWindow(QWidget &window);

    void keepReachable();

private:
    void followScreen(QScreen *screen);

    QPointer<QWidget> m_window;
    // Several screen signals arrive for one change; they cost one check after they all came.
    QTimer m_check;
};

} // namespace zelora
