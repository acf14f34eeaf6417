/*
 * Draws twelve spokes and, while enabled, shades each by how far it trails a head whose position
 * comes from a replaceable millisecond clock, not from counting timer ticks. The timer only
 * requests repaints; it runs while the indicator is enabled and shown and the scene is on screen,
 * and shownChanged and setEnabled resynchronise it. setEnabled also restarts the head at twelve
 * o'clock and reports the busy state to accessibility.
 */
#include "scene/td2_ani_indicator.h"

#include "scene/scene_accessibility.h"

#include <QPainter>
#include <QtMath>
#include <chrono>

namespace zelora {

namespace {

constexpr int kSpokeCount = 12;
constexpr QRgb kSpokeGrey = 0xFFBABABA;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QColor spokeColor(qreal behindHead)
{
    // The head is black; the spokes behind it fade linearly back to grey.
    const qreal t = behindHead / kSpokeCount;
    // Trailing by 0 gives black; trailing by 6 gives half of the grey's level.
    const int grey = qRound(qGray(kSpokeGrey) * t);
    return QColor(grey, grey, grey);
}

} // namespace

TD2AniIndicator::TD2AniIndicator(TD2Object *parent)
    : TD2Object(parent)
    , m_clock(steadyMs)
    , m_startMs(m_clock())
{
    setHitTest(true);
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    // The head is read from the clock at paint time, so late or dropped frames do not slow the
    // rotation.
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    syncTimer();
}

void TD2AniIndicator::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_startMs = m_clock();
    update();
}

void TD2AniIndicator::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        m_startMs = m_clock();
    update();
    syncTimer();
    accessibleBusyChanged(*this);
}

void TD2AniIndicator::addAccessibleStates(QAccessible::State &state, bool onScreen) const
{
    state.busy = onScreen && m_enabled;
}

void TD2AniIndicator::shownChanged()
{
    syncTimer();
}

void TD2AniIndicator::syncTimer()
{
    const bool onScreen = isShown() && isSceneOnScreen();
    if (m_enabled && onScreen) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

qreal TD2AniIndicator::headPosition() const
{
    // The modulo keeps one revolution: half a revolution elapsed gives head 6.
    const qint64 elapsed = (m_clock() - m_startMs) % kRevolutionMs;
    return qreal(elapsed) * kSpokeCount / kRevolutionMs;
}

void TD2AniIndicator::paint(QPainter &painter) const
{
    const QSizeF size = geometry().size();
    const qreal r0 = qMin(size.width(), size.height()) / 2;
    if (r0 <= 0)
        return;
    // Spokes run from half the outer radius to the outer radius, and the pen width grows with r0.
    const qreal outer = r0 - r0 / 3.7;
    const qreal inner = outer / 2;
    const QPointF centre(size.width() / 2, size.height() / 2);
    // When disabled the pen colour is never changed, so every spoke stays the flat grey.
    const qreal head = m_enabled ? headPosition() : 0;

    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(kSpokeGrey), r0 / 7.4, Qt::SolidLine, Qt::FlatCap);
    for (int i = 0; i < kSpokeCount; ++i) {
        // Spoke i points i * 30 degrees clockwise from twelve o'clock.
        const qreal angle = qDegreesToRadians(30.0 * i);
        const QPointF direction(qSin(angle), -qCos(angle));
        if (m_enabled) {
            // Adding kSpokeCount keeps fmod's result non-negative: with head 1.5, spoke 1 trails
            // by 0.5 and is nearly black, while spoke 3 trails by 10.5 and is nearly grey.
            const qreal behind = std::fmod(head - i + kSpokeCount, kSpokeCount);
            pen.setColor(spokeColor(behind));
        }
        painter.setPen(pen);
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

} // namespace zelora
