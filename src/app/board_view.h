// The board as the window's scene shows it: the row pictures, the nine price and indicator texts
// and the status line, and how old prices look.
#pragma once

#include "app/zelora_form_scene.h"
#include "quote/quote_board.h"

#include <QString>

namespace zelora {

// Old prices, and what is worked out from them, are drawn at this opacity over the dark panel:
// white text then comes out at less than half its brightness (0.35 x 255 + 0.65 x 48 = 120),
// composited or not.
inline constexpr qreal kOldPriceOpacity = 0.35;

class BoardView
{
public:
    explicit BoardView(const FormObjects &objects);

    // Writes the board into the scene. Texts repaint only when their content really changed.
    void show(const QuoteBoard &board);
    // Dims every slot but the status line, which says itself how old the prices are.
    void showPricesOld(bool old);
    QString statusText() const;
    TD2Text *firstPrice() const;

private:
    void showRowPictures(const QuoteBoard &board);

    std::array<TD2Text *, kBoardSlotCount> m_texts;
    std::array<TD2Image *, kRowCount> m_rowImages;
};

} // namespace zelora
