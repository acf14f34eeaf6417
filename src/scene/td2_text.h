// A text object: one font, one fill colour, centred vertically in its box and never clipped to it.
#pragma once

#include "scene/td2_object.h"

#include <QFont>
#include <QRgb>
#include <optional>

namespace zelora {

enum class TextAlign { Leading, Center, Trailing };

// How a screen reader presents a text: as plain words; as a symbol (an arrow, "=") that stands for
// its hint, since its characters would only be spelled out; or as a status line.
enum class TextRole { Plain, Symbol, Status };

class TD2Text : public TD2Object
{
    Q_OBJECT

public:
    explicit TD2Text(TD2Object *parent);

    // Both repaint only when the value changes.
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setFillColor(QRgb argb);
    QRgb fillColor() const { return m_fillColor; }

    // A missing family falls back to the generic sans-serif face.
    void setFontFamily(const QString &family);
    QString fontFamily() const { return m_font.family(); }
    // The em height in pixels.
    void setFontPixelSize(qreal size);
    qreal fontPixelSize() const { return m_font.pixelSize(); }
    void setBold(bool bold);
    bool isBold() const { return m_font.bold(); }
    void setUnderline(bool underline);
    bool isUnderline() const { return m_font.underline(); }
    // Grey-scale antialiasing unless switched on; only for opaque scenes.
    void setSubpixelAntialias(bool on);
    QFont font() const { return m_font; }

    void setHorzAlign(TextAlign align);
    TextAlign horzAlign() const { return m_align; }
    // On by default.
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }
    // Off by default. On: a text that would leave less than `room` pixels of its box free on the
    // trailing side is drawn in a smaller size that leaves exactly that, so that it never runs into
    // what stands next to it; a text that fits keeps the font size asked for.
    void setFitWidth(qreal room);
    // The font the text is drawn in: font(), or a smaller one when the text must fit its box.
    QFont drawFont() const;

    void setTextRole(TextRole role) { m_role = role; }
    TextRole textRole() const { return m_role; }

    QAccessible::Role accessibleRole() const override;
    QString accessibleText() const override { return m_text; }
    // A symbol is read through its name (its hint); its characters would only be spelled out.
    bool exposesText() const override { return m_role != TextRole::Symbol; }
    QString accessibleNameFallback() const override;

protected:
    void paint(QPainter &painter) const override;
    QRectF paintBounds() const override;

private:
    void changeLayout();
    int drawFlags() const;

    QString m_text;
    QRgb m_fillColor = 0xFF000000;
    QFont m_font;
    TextAlign m_align = TextAlign::Leading;
    bool m_wordWrap = true;
    std::optional<qreal> m_fitRoom; // set: shrink a text that leaves less room than this
    TextRole m_role = TextRole::Plain;
    mutable QRectF m_bounds; // cached paint bounds; null when stale
    mutable QSizeF m_boundsBox; // the box size m_bounds was measured for
};

} // namespace zelora
