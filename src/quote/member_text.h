// The text of a quote record's member, as the board's rules read and show it.
#pragma once

#include "quote/json_document.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zelora {

// Strings give their characters, null gives "", true and false their names, numbers their value
// written anew with '.' (integers as digits, fixed-point values without trailing zeros, doubles
// with 15 significant digits), objects and arrays their compact JSON text.
std::string valueText(JsonValue value);

// The text of the member of that name; "" when the member is missing or object is no object.
std::string memberText(JsonValue object, std::string_view name);

// Compact JSON text of any value (members in reading order, no blanks).
std::string compactJson(JsonValue value);

std::string integerText(std::int64_t value);
std::string fixedText(std::int64_t units);
std::string doubleText(double value);

} // namespace zelora
