#include "scene/td2_text.h"

#include "scene/scene_accessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace zelora {

namespace {

// Room for antialiased edges and underlines that reach past the font's bounding box.
constexpr qreal kBoundsMargin = 2.0;

} // namespace

TD2Text::TD2Text(TD2Object *parent)
    : TD2Object(parent)
{
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    m_font.setPixelSize(12);
}

void TD2Text::setText(const QString &text)
{
    if (text == m_text)
        return;
    updateShape();
    const QString old = std::exchange(m_text, text);
    m_bounds = QRectF();
    updateShape();
    accessibleTextChanged(*this, old);
    if (accessibleName().isEmpty() && m_role != TextRole::Symbol)
        accessibleNameChanged(*this); // its text is part of its name
}

QAccessible::Role TD2Text::accessibleRole() const
{
    return m_role == TextRole::Status ? QAccessible::StatusBar : QAccessible::StaticText;
}

// A text's hint says what it shows ("Euro Alış"), and the name says both: "Euro Alış 3,7451". A
// screen reader speaks a focused label by its name alone, so a value left out of the name would
// not be heard. A text without a hint is named by what it says, as a label is; a symbol by its
// hint only. A status line is followed by what it says; its hint adds detail, as a description.
QString TD2Text::accessibleNameFallback() const
{
    if (m_role == TextRole::Status || hint().isEmpty())
        return m_text;
    if (m_role == TextRole::Symbol || m_text.isEmpty())
        return hint();
    return hint() + QLatin1Char(' ') + m_text;
}

void TD2Text::setFillColor(QRgb argb)
{
    if (argb == m_fillColor)
        return;
    const bool alphaChanged = qAlpha(argb) != qAlpha(m_fillColor);
    m_fillColor = argb;
    if (alphaChanged)
        updateShape();
    else
        update();
}

void TD2Text::setFontFamily(const QString &family)
{
    if (family == m_font.family())
        return;
    updateShape();
    m_font.setFamily(family);
    changeLayout();
}

void TD2Text::setFontPixelSize(qreal size)
{
    const int pixels = qMax(1, qRound(size));
    if (pixels == m_font.pixelSize())
        return;
    updateShape();
    m_font.setPixelSize(pixels);
    changeLayout();
}

void TD2Text::setBold(bool bold)
{
    if (bold == m_font.bold())
        return;
    updateShape();
    m_font.setBold(bold);
    changeLayout();
}

void TD2Text::setUnderline(bool underline)
{
    if (underline == m_font.underline())
        return;
    updateShape();
    m_font.setUnderline(underline);
    changeLayout();
}

void TD2Text::setSubpixelAntialias(bool on)
{
    QFont::StyleStrategy strategy = QFont::PreferAntialias;
    if (!on)
        strategy = QFont::StyleStrategy(strategy | QFont::NoSubpixelAntialias);
    if (strategy == m_font.styleStrategy())
        return;
    m_font.setStyleStrategy(strategy);
    changeLayout();
}

void TD2Text::setHorzAlign(TextAlign align)
{
    if (align == m_align)
        return;
    updateShape();
    m_align = align;
    changeLayout();
}

void TD2Text::setWordWrap(bool wrap)
{
    if (wrap == m_wordWrap)
        return;
    updateShape();
    m_wordWrap = wrap;
    changeLayout();
}

void TD2Text::setFitWidth(qreal room)
{
    if (m_fitRoom == room)
        return;
    updateShape();
    m_fitRoom = room;
    changeLayout();
}

QFont TD2Text::drawFont() const
{
    if (!m_fitRoom || m_text.isEmpty())
        return m_font;
    const qreal available = geometry().width() - *m_fitRoom;
    const qreal advance = QFontMetricsF(m_font).horizontalAdvance(m_text);
    if (advance <= available || available <= 0)
        return m_font;
    // Advances scale with the pixel size; the floor keeps rounding from leaving it a hair too wide.
    QFont fitted = m_font;
    fitted.setPixelSize(std::max(1, int(m_font.pixelSize() * available / advance)));
    return fitted;
}

void TD2Text::changeLayout()
{
    m_bounds = QRectF();
    updateShape();
}

int TD2Text::drawFlags() const
{
    // TextDontClip: a text wider or taller than its box is drawn beyond the box, not cut off.
    int flags = Qt::AlignVCenter | Qt::TextDontClip;
    switch (m_align) {
    case TextAlign::Leading:
        flags |= Qt::AlignLeading;
        break;
    case TextAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case TextAlign::Trailing:
        flags |= Qt::AlignTrailing;
        break;
    }
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF TD2Text::paintBounds() const
{
    const QRectF box(QPointF(0, 0), geometry().size());
    if (m_bounds.isNull() || m_boundsBox != box.size()) {
        m_boundsBox = box.size();
        const QRectF ink = m_text.isEmpty()
            ? QRectF()
            : QFontMetricsF(drawFont()).boundingRect(box, drawFlags(), m_text);
        m_bounds = box.united(ink).adjusted(-kBoundsMargin, -kBoundsMargin, kBoundsMargin,
                                            kBoundsMargin);
    }
    return m_bounds;
}

void TD2Text::paint(QPainter &painter) const
{
    if (m_text.isEmpty())
        return;
    painter.setFont(drawFont());
    painter.setPen(QColor::fromRgba(m_fillColor));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawText(QRectF(QPointF(0, 0), geometry().size()), drawFlags(), m_text);
}

} // namespace zelora
