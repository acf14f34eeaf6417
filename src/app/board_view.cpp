/*
 * Copies a QuoteBoard into the scene objects handed over in FormObjects: one TD2Text per board
 * slot, indexed by the slot's number, and one TD2Image per row. show() updates the row pictures
 * first, then every slot's text, colour and hint; showPricesOld() dims all slots but the status
 * line. Both arrays hold pointers the view does not own.
 */
#include "app/board_view.h"

#include "app/zelora_form_accessibility.h"
#include "app/zelora_form_layout.h"
#include "quote/instrument_names.h"
#include "scene/td2_image.h"
#include "scene/td2_text.h"

namespace zelora {

namespace {

QString fromUtf8(const std::string &text)
{
    // The size is passed, so no terminating NUL is needed and bytes after an embedded NUL are
    // kept.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

BoardView::BoardView(const FormObjects &objects)
    : m_texts(objects.boardTexts)
    , m_rowImages(objects.rowImages)
{ }

void BoardView::show(const QuoteBoard &board)
{
    showRowPictures(board);
    for (int i = 0; i < kBoardSlotCount; ++i) {
        const TextSlot &slot = board.slot(BoardSlot(i));
        // The order of m_texts must follow BoardSlot's numbering, since slot i is written to entry
        // i.
        TD2Text *text = m_texts[size_t(i)];
        text->setText(fromUtf8(slot.text));
        text->setFillColor(slot.color);
        const QString hint = fromUtf8(slot.hint);
        // Named before the hint changes, so that the name reported with the hint is the new one.
        if (text->textRole() == TextRole::Symbol)
            text->setAccessibleName(spokenChange(hint));
        text->setHint(hint);
    }
}

void BoardView::showRowPictures(const QuoteBoard &board)
{
    for (int row = 0; row < kRowCount; ++row) {
        const std::string &symbol = board.rowSymbols()[size_t(row)];
        TD2Image *image = m_rowImages[size_t(row)];
        const QString picture = QString::fromLatin1(rowPicture(symbol));
        // The picture is set only when its path differs, so an unchanged row is not reloaded.
        if (image->picturePath() != picture)
            image->setPicture(picture);
        // A symbol from the page or the settings file may carry markup or reordering marks.
        image->setAccessibleName(fromUtf8(plainInstrumentName(symbol)));
    }
}

void BoardView::showPricesOld(bool old)
{
    for (int i = 0; i < kBoardSlotCount; ++i) {
        if (BoardSlot(i) == BoardSlot::StatusText)
            continue;
        TD2Text *text = m_texts[size_t(i)];
        text->setOpacity(old ? kOldPriceOpacity : 1.0);
        text->setAccessibleDescription(old ? QStringLiteral("eski fiyat") : QString());
    }
}

QString BoardView::statusText() const
{
    return m_texts[size_t(BoardSlot::StatusText)]->text();
}

TD2Text *BoardView::firstPrice() const
{
    return m_texts[size_t(BoardSlot::EurBuyText)];
}

} // namespace zelora
