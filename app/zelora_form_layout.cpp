/*
 * Describes the board window as a fixed table of rows. The rows cover the background, logo and
 * currency pictures, the price texts bound to board slots, the caption, the status line, the close
 * and minimize buttons and the busy indicator. Each row gives a position and size in form pixels.
 * zeloraFormLayout hands out a view of that static table, in the listed order.
 */
#include "app/zelora_form_layout.h"

#include "resources/pictures.h"

#include <array>

namespace zelora {

namespace {

using enum ObjectKind;

constexpr qreal kPriceFont = 21;

// Pictures are square: size sets both width and height, so a currency icon of 32 occupies 32 by
// 32.
constexpr FormObjectRow image(const char *name, int x, int y, int size, const char *picture)
{
    return {.name = name,
            .kind = Image,
            .x = x,
            .y = y,
            .width = size,
            .height = size,
            .picture = picture};
}

// Every price text is 30 pixels high in the price font. Word wrap is on unless a row turns it off,
// as the gold buy and sell rows do.
constexpr FormObjectRow boardText(const char *name, int x, int y, int width, BoardSlot slot,
                                  TextAlign align, bool wordWrap = true)
{
    return {.name = name,
            .kind = Text,
            .x = x,
            .y = y,
            .width = width,
            .height = 30,
            .fontPixelSize = kPriceFont,
            .align = align,
            .wordWrap = wordWrap,
            .boardSlot = slot};
}

// Three currency rows start at y 47/48, 80/81 and 113/114, 33 pixels apart. Text columns start at
// x 56 (buy), 139 (sell) and 217 (symbol). The symbol column (217 + 24), the status line (56 +
// 185) and the close button (227 + 14) all end at x 241.
const auto kLayout = std::to_array<FormObjectRow>({
    {.name = "BackgroundImage",
     .kind = Image,
     .x = 0,
     .y = 0,
     .width = kFormWidth,
     .height = kFormHeight,
     .picture = pictures::Background,
     .opacity = 0.95},
    image("AppLogoImage", 15, 10, 20, pictures::Logo),
    image("UsdImage", 15, 80, 32, pictures::Usd),
    image("EurImage", 15, 47, 32, pictures::Eur),
    image("GoldImage", 15, 113, 32, pictures::Gold),
    boardText("EurSymbolText", 217, 48, 24, BoardSlot::EurSymbolText, TextAlign::Center),
    {.name = "CaptionText",
     .kind = Text,
     .x = 39,
     .y = 5,
     .width = 120,
     .height = 30,
     .fontPixelSize = kPriceFont,
     .fixedText = "Zelora",
     .fixedColor = 0xFFFFFFFF},
    boardText("EurBuyText", 56, 48, 80, BoardSlot::EurBuyText, TextAlign::Leading),
    boardText("EurSellText", 139, 48, 80, BoardSlot::EurSellText, TextAlign::Leading),
    boardText("UsdBuyText", 56, 81, 80, BoardSlot::UsdBuyText, TextAlign::Leading),
    boardText("UsdSellText", 139, 81, 80, BoardSlot::UsdSellText, TextAlign::Leading),
    boardText("UsdSymbolText", 217, 81, 24, BoardSlot::UsdSymbolText, TextAlign::Center),
    boardText("GoldBuyText", 56, 114, 80, BoardSlot::GoldBuyText, TextAlign::Leading, false),
    boardText("GoldSellText", 139, 114, 80, BoardSlot::GoldSellText, TextAlign::Leading, false),
    boardText("GoldSymbolText", 217, 114, 24, BoardSlot::GoldSymbolText, TextAlign::Center),
    {.name = "StatusText",
     .kind = Text,
     .x = 56,
     .y = 151,
     .width = 185,
     .height = 19,
     .fontPixelSize = 10,
     .align = TextAlign::Trailing,
     .boardSlot = BoardSlot::StatusText},
    {.name = "CloseButton",
     .kind = PictureButton,
     .x = 227,
     .y = 10,
     .width = 14,
     .height = 16,
     .picture = pictures::CloseNormal,
     .hoverPicture = pictures::CloseHover},
    {.name = "MinimizeButton",
     .kind = PictureButton,
     .x = 208,
     .y = 10,
     .width = 14,
     .height = 16,
     .picture = pictures::MinimizeNormal,
     .hoverPicture = pictures::MinimizeHover},
    {.name = "AniIndicator1", .kind = BusyIndicator, .x = 176, .y = 6, .width = 24, .height = 24},
});

} // namespace

std::span<const FormObjectRow> zeloraFormLayout()
{
    // The span refers to the namespace-scope array, so it stays valid for the life of the program.
    return kLayout;
}

} // namespace zelora
