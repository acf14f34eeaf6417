// The main window's description: every scene object with its place, look and initial content, in
// painting order. TZeloraForm builds its scene from this table and nothing else.
#pragma once

#include "quote/quote_board.h"
#include "scene/td2_text.h"

#include <QRgb>
#include <optional>
#include <span>
#include <string_view>

namespace zelora {

enum class ObjectKind { Image, Text, PictureButton, BusyIndicator };

struct FormObjectRow
{
    const char *name;
    ObjectKind kind;
    int x, y, width, height;
    // Images and buttons: resource paths. A button's hover picture doubles as its pressed picture.
    const char *picture = nullptr;
    const char *hoverPicture = nullptr;
    qreal opacity = 1.0;
    // What a screen reader calls a picture, a button or the busy indicator. A picture without one
    // is decoration.
    const char *accessibleName = nullptr;
    // Texts.
    qreal fontPixelSize = 0;
    TextAlign align = TextAlign::Leading;
    bool wordWrap = true;
    // Above zero: a text that leaves less room than this at its trailing side is drawn smaller.
    qreal fitRoom = 0;
    TextRole textRole = TextRole::Plain;
    // A text bound to the quote board takes its text, colour and hint from the board; the others
    // show a fixed text in a fixed colour.
    std::optional<BoardSlot> boardSlot = std::nullopt;
    const char *fixedText = nullptr;
    QRgb fixedColor = 0;
};

std::span<const FormObjectRow> zeloraFormLayout();

// "EurImage", "UsdImage", "GoldImage": the picture of each row, row 1 first; it follows the
// instrument the row shows.
const char *rowImageName(int row);
// The resource path of the picture for an instrument's symbol.
const char *rowPicture(std::string_view symbol);

inline constexpr int kFormWidth = 256;
inline constexpr int kFormHeight = 180;

} // namespace zelora
