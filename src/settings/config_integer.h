// Reading an integer value of the settings file.
#pragma once

#include <QStringView>
#include <optional>

namespace zelora {

// Accepts leading blanks or tabs, an optional "+" or "-", then decimal digits, or hexadecimal
// digits after "$", "0x" or "0X". The value, sign applied, must fit a signed 32-bit integer. Any
// other text, trailing blanks included, gives no value.
std::optional<int> parseConfigInteger(QStringView text);

} // namespace zelora
