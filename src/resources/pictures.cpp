/*
 * Lists every picture path with the size it is drawn at. The list is a function-local array built
 * on the first call and kept for the program's life, so the returned span stays valid.
 */
#include "resources/pictures.h"

#include <array>

namespace zelora::pictures {

std::span<const PictureInfo> allPictures()
{
    // The count must match the entries: with fewer braces, the trailing elements would have a null
    // path and an empty size.
    static const std::array<PictureInfo, 19> list {{
        {Background, {256, 180}},
        {Logo, {20, 20}},
        {Usd, {32, 32}},
        {Eur, {32, 32}},
        {Gold, {32, 32}},
        {Gbp, {32, 32}},
        {Chf, {32, 32}},
        {Jpy, {32, 32}},
        {Sar, {32, 32}},
        {GoldCoin, {32, 32}},
        {GoldBar, {32, 32}},
        {Silver, {32, 32}},
        {UnknownInstrument, {32, 32}},
        {MinimizeNormal, {14, 16}},
        {MinimizeHover, {14, 16}},
        {CloseNormal, {14, 16}},
        {CloseHover, {14, 16}},
        {AboutLogo, {48, 48}},
        {AppIcon, {256, 256}},
    }};
    return list;
}

} // namespace zelora::pictures
