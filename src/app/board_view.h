// The board as the window's scene shows it: the row pictures, the nine price and indicator texts
// and the status line, and how old prices look.
#pragma once

#include "app/zelora_form_scene.h"
#include "quote/quote_board.h"

#include <QString>

namespace zelora {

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
