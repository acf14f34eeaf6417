// Resource paths of the pictures of both windows, with the size each is drawn at.
#pragma once

#include <QSize>
#include <span>

namespace zelora::pictures {

inline constexpr char Background[] = ":/zelora/background.svg";
inline constexpr char Logo[] = ":/zelora/logo.svg";
inline constexpr char Usd[] = ":/zelora/usd.svg";
inline constexpr char Eur[] = ":/zelora/eur.svg";
inline constexpr char Gold[] = ":/zelora/gold.svg";
// The pictures of the other instruments a row can show.
inline constexpr char Gbp[] = ":/zelora/gbp.svg";
inline constexpr char Chf[] = ":/zelora/chf.svg";
inline constexpr char Jpy[] = ":/zelora/jpy.svg";
inline constexpr char Sar[] = ":/zelora/sar.svg";
inline constexpr char GoldCoin[] = ":/zelora/gold_coin.svg";
inline constexpr char GoldBar[] = ":/zelora/gold_bar.svg";
inline constexpr char Silver[] = ":/zelora/silver.svg";
inline constexpr char UnknownInstrument[] = ":/zelora/unknown_instrument.svg";
inline constexpr char MinimizeNormal[] = ":/zelora/minimize_normal.svg";
inline constexpr char MinimizeHover[] = ":/zelora/minimize_hover.svg";
inline constexpr char CloseNormal[] = ":/zelora/close_normal.svg";
inline constexpr char CloseHover[] = ":/zelora/close_hover.svg";
inline constexpr char AboutLogo[] = ":/zelora/about_logo.svg";
inline constexpr char AppIcon[] = ":/zelora/zelora.svg";

struct PictureInfo
{
    const char *path;
    QSize size; // natural size in device-independent pixels
};

// Every picture above, for checks that walk all of them.
std::span<const PictureInfo> allPictures();

} // namespace zelora::pictures
