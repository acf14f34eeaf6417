// When each provider is asked: the page's fixed cycle, the live feeds' chosen interval, and the
// bulletin's publication hours. Pure: the clock is passed in.
#pragma once

#include "sources/providers.h"

#include <QDateTime>
#include <chrono>
#include <optional>
#include <span>

namespace zelora {

inline constexpr std::chrono::seconds kPageInterval {60};
inline constexpr int kDefaultLiveIntervalSeconds = 120;

// The choices of "Yenileme aralığı", in seconds: 1, 2, 5, 10, 15 and 30 minutes.
std::span<const int> liveIntervalChoices();

// source/interval as it applies: a value that is not one of the choices falls back to the
// default.
std::chrono::seconds liveInterval(int settingSeconds);

// The wait after an ask of a page or live provider.
std::chrono::seconds refreshInterval(ProviderId id, int settingSeconds);

// When to ask for the bulletin next, after an ask at `now`. `lastBulletin` is the date of the
// newest bulletin read so far. Every 15 minutes from 15:30 to 17:30 Istanbul time on a weekday
// whose bulletin has not been read; hourly otherwise, never passing 15:30 of a weekday still
// waiting for its bulletin. On a weekend or holiday the bulletin of the business day before is
// the current one: the hourly ask finds it unchanged and nothing is an error.
QDateTime nextBulletinAsk(const QDateTime &now, const std::optional<QDate> &lastBulletin);

// The dated addresses to try, newest first, for the bulletin before the one of `date`: each
// weekday of the ten days before it (days without a bulletin answer 404 and are passed over).
QList<QUrl> previousBulletinAddresses(QDate date, QStringView base = {});

} // namespace zelora
