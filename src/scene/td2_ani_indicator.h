// A busy indicator of twelve spokes; while enabled a dark head runs clockwise with a fading tail.
#pragma once

#include "scene/td2_object.h"

#include <QTimer>
#include <functional>

namespace zelora {

class TD2AniIndicator : public TD2Object
{
    Q_OBJECT

public:
    // One revolution, and the time between two pictures.
    static constexpr int kRevolutionMs = 30 * 1000 / 36;
    static constexpr int kFrameMs = 33;

    // Milliseconds on a steady clock: where the head stands follows it.
    using Clock = std::function<qint64()>;

    // Hit-testable and enabled from the start.
    explicit TD2AniIndicator(TD2Object *parent);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The frame timer runs only while enabled and actually on screen.
    bool isAnimating() const { return m_timer.isActive(); }
    // The clock the head follows; the head starts again from twelve o'clock.
    void setClock(Clock clock);

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }
    // Busy while it turns on screen.
    void addAccessibleStates(QAccessible::State &state, bool onScreen) const override;

protected:
    void paint(QPainter &painter) const override;
    void shownChanged() override;

private:
    void syncTimer();
    // Position of the head in spokes, 0 <= head < 12.
    qreal headPosition() const;

    bool m_enabled = true;
    QTimer m_timer;
    Clock m_clock;
    qint64 m_startMs = 0; // when the head was at twelve o'clock
};

} // namespace zelora
