#include "app/zelora_form_layout.h"

#include "quote/instrument_names.h"
#include "resources/pictures.h"

#include <array>

namespace zelora {

namespace {

using enum ObjectKind;

constexpr qreal kPriceFont = 21;
// The buy and sell columns stand 3 px apart. A price of four digits before the comma and two after
// (gold in thousands of lira) fills its column at this size, and the two would read as one number;
// such a price is drawn smaller, keeping as much room as a currency's price of six digits leaves.
constexpr qreal kPriceRoom = 4;

constexpr FormObjectRow image(const char *name, int x, int y, int size, const char *picture,
                              const char *accessibleName)
{
    return {.name = name,
            .kind = Image,
            .x = x,
            .y = y,
            .width = size,
            .height = size,
            .picture = picture,
            .accessibleName = accessibleName};
}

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

constexpr FormObjectRow priceText(const char *name, int x, int y, BoardSlot slot,
                                  bool wordWrap = true)
{
    FormObjectRow row = boardText(name, x, y, 80, slot, TextAlign::Leading, wordWrap);
    row.fitRoom = kPriceRoom;
    return row;
}

// A change indicator: a centred arrow or "=" whose hint says what it means.
constexpr FormObjectRow symbolText(const char *name, int x, int y, BoardSlot slot)
{
    FormObjectRow row = boardText(name, x, y, 24, slot, TextAlign::Center);
    row.textRole = TextRole::Symbol;
    return row;
}

const auto kLayout = std::to_array<FormObjectRow>({
    {.name = "BackgroundImage",
     .kind = Image,
     .x = 0,
     .y = 0,
     .width = kFormWidth,
     .height = kFormHeight,
     .picture = pictures::Background,
     .opacity = 0.95},
    image("AppLogoImage", 15, 10, 20, pictures::Logo, "Zelora logosu"),
    image("UsdImage", 15, 80, 32, pictures::Usd, "Dolar"),
    image("EurImage", 15, 47, 32, pictures::Eur, "Euro"),
    image("GoldImage", 15, 113, 32, pictures::Gold, "Altın"),
    symbolText("EurSymbolText", 217, 48, BoardSlot::EurSymbolText),
    {.name = "CaptionText",
     .kind = Text,
     .x = 39,
     .y = 5,
     .width = 120,
     .height = 30,
     .fontPixelSize = kPriceFont,
     .fixedText = "Zelora",
     .fixedColor = 0xFFFFFFFF},
    priceText("EurBuyText", 56, 48, BoardSlot::EurBuyText),
    priceText("EurSellText", 139, 48, BoardSlot::EurSellText),
    priceText("UsdBuyText", 56, 81, BoardSlot::UsdBuyText),
    priceText("UsdSellText", 139, 81, BoardSlot::UsdSellText),
    symbolText("UsdSymbolText", 217, 81, BoardSlot::UsdSymbolText),
    priceText("GoldBuyText", 56, 114, BoardSlot::GoldBuyText, false),
    priceText("GoldSellText", 139, 114, BoardSlot::GoldSellText, false),
    symbolText("GoldSymbolText", 217, 114, BoardSlot::GoldSymbolText),
    {.name = "StatusText",
     .kind = Text,
     .x = 56,
     .y = 151,
     .width = 185,
     .height = 19,
     .fontPixelSize = 10,
     .align = TextAlign::Trailing,
     .textRole = TextRole::Status,
     .boardSlot = BoardSlot::StatusText},
    // The holdings' total, where the status line leaves room: its longest text, "Bağlantı
    // kuruluyor...", starts right of x = 140. Above the status line's box, so that its own hint
    // shows over it; a total too wide for the box is drawn smaller, never over the status.
    {.name = "HoldingsText",
     .kind = Text,
     .x = 15,
     .y = 151,
     .width = 120,
     .height = 19,
     .fontPixelSize = 10,
     .wordWrap = false,
     .fitRoom = 1,
     .fixedText = "",
     .fixedColor = 0xFFEEEEEE},
    {.name = "CloseButton",
     .kind = PictureButton,
     .x = 227,
     .y = 10,
     .width = 14,
     .height = 16,
     .picture = pictures::CloseNormal,
     .hoverPicture = pictures::CloseHover,
     .accessibleName = "Kapat"},
    {.name = "MinimizeButton",
     .kind = PictureButton,
     .x = 208,
     .y = 10,
     .width = 14,
     .height = 16,
     .picture = pictures::MinimizeNormal,
     .hoverPicture = pictures::MinimizeHover,
     .accessibleName = "Simge Durumuna Küçült"},
    {.name = "AniIndicator1",
     .kind = BusyIndicator,
     .x = 176,
     .y = 6,
     .width = 24,
     .height = 24,
     .accessibleName = "Güncelleniyor"},
});

} // namespace

std::span<const FormObjectRow> zeloraFormLayout()
{
    return kLayout;
}

} // namespace zelora

namespace zelora {

const char *rowImageName(int row)
{
    static constexpr std::array<const char *, kRowCount> kNames
        = {"EurImage", "UsdImage", "GoldImage"};
    return kNames[size_t(row)];
}

const char *rowPicture(std::string_view symbol)
{
    switch (instrumentPicture(symbol)) {
    case InstrumentPicture::Euro:
        return pictures::Eur;
    case InstrumentPicture::Dollar:
        return pictures::Usd;
    case InstrumentPicture::Gold:
        return pictures::Gold;
    case InstrumentPicture::Pound:
        return pictures::Gbp;
    case InstrumentPicture::Franc:
        return pictures::Chf;
    case InstrumentPicture::Yen:
        return pictures::Jpy;
    case InstrumentPicture::Riyal:
        return pictures::Sar;
    case InstrumentPicture::GoldCoin:
        return pictures::GoldCoin;
    case InstrumentPicture::GoldBar:
        return pictures::GoldBar;
    case InstrumentPicture::Silver:
        return pictures::Silver;
    case InstrumentPicture::Unknown:
        break;
    }
    return pictures::UnknownInstrument;
}

} // namespace zelora
