// Numbers as the public price sources write them: the Turkish form of the live boards and the
// point decimals of the central bank's bulletin.
#pragma once

#include <QJsonValue>
#include <QStringView>
#include <optional>

namespace zelora {

// "6.587" is 6587, "46,490" is 46.49, "6.383,95" is 6383.95: "." groups thousands (every group of
// three digits), "," separates the decimals. Blanks around and a leading "-" are allowed; anything
// else (a point decimal such as "2.13", a "$", letters) is no number.
std::optional<double> readTurkishNumber(QStringView text);

// A JSON member of a live board: a text in the Turkish form, or a plain JSON number.
std::optional<double> readTurkishValue(const QJsonValue &value);

// "2.138", "0.03575", "48.9008": digits with an optional point and decimals, blanks around.
std::optional<double> readPointNumber(QStringView text);

// A price where one belongs: a number above 0. A 0, a negative value or no number is a price the
// source does not give.
std::optional<double> asPrice(std::optional<double> value);

} // namespace zelora
