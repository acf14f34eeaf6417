/*
 * Works out how long to wait before each provider is asked again, and when to ask for the central
 * bank's bulletin, from a clock the caller passes in. refreshInterval picks the wait from the
 * provider's cadence and runs live feeds through liveInterval, which accepts only the fixed
 * choices. nextBulletinAsk tracks the Istanbul date and the afternoon window.
 * previousBulletinAddresses lists the weekday addresses to try before a given date.
 */
#include "sources/schedule.h"

#include "sources/istanbul_time.h"

#include <algorithm>

namespace zelora {
namespace {

constexpr int kLiveIntervalChoices[] = {60, 120, 300, 600, 900, 1800};

const QTime kWindowStart(15, 30);
const QTime kWindowEnd(17, 30);
constexpr std::chrono::minutes kWindowStep {15};
constexpr std::chrono::hours kHourly {1};
constexpr int kDaysWalkedBack = 10;

bool isWeekday(QDate date)
{
    // Qt numbers Monday as 1 and Sunday as 7, so this is Monday to Friday; public holidays count
    // as weekdays here.
    return date.dayOfWeek() <= 5;
}

QDateTime after(const QDateTime &moment, std::chrono::seconds wait)
{
    return moment.addSecs(wait.count());
}

} // namespace

std::span<const int> liveIntervalChoices()
{
    return kLiveIntervalChoices;
}

std::chrono::seconds liveInterval(int settingSeconds)
{
    // For example, 300 is a choice and gives 300 s, while 90 is not and falls back to 120 s.
    const bool isChoice = std::find(std::begin(kLiveIntervalChoices),
                                    std::end(kLiveIntervalChoices), settingSeconds)
        != std::end(kLiveIntervalChoices);
    return std::chrono::seconds(isChoice ? settingSeconds : kDefaultLiveIntervalSeconds);
}

std::chrono::seconds refreshInterval(ProviderId id, int settingSeconds)
{
    switch (provider(id).cadence) {
    case Cadence::Live:
        return liveInterval(settingSeconds);
    case Cadence::DailyBulletin:
        return kHourly;
    case Cadence::Page:
        break;
    }
    // Page cadence, and any value outside the listed cadences, gets the fixed page wait.
    return kPageInterval;
}

QDateTime nextBulletinAsk(const QDateTime &now, const std::optional<QDate> &lastBulletin)
{
    const QDateTime local = inIstanbul(now);
    const QDate today = local.date();
    // An empty lastBulletin never equals today, so a weekday with nothing read yet is still
    // waiting.
    const bool waiting = isWeekday(today) && lastBulletin != today;
    const QDateTime hourly = after(now, kHourly);
    if (!waiting)
        return hourly;
    const QDateTime windowStart = istanbulTime(today, kWindowStart);
    const QDateTime windowEnd = istanbulTime(today, kWindowEnd);
    // Before the window, the hourly ask is capped at 15:30. For example, at 15:00 Istanbul time
    // the hourly ask would be 16:00, so 15:30 is returned, expressed in the caller's zone.
    if (now < windowStart)
        return std::min(hourly, windowStart).toTimeZone(now.timeZone());
    const QDateTime step = after(now, kWindowStep);
    // Inside or after the window, asks come every 15 minutes while they land by 17:30. At 17:15
    // the next ask is 17:30; at 17:20 the step would be 17:35, so the next ask is hourly at 18:20.
    return step <= windowEnd ? step : hourly;
}

QList<QUrl> previousBulletinAddresses(QDate date, QStringView base)
{
    QList<QUrl> addresses;
    // Counts back from the day before, newest first. From a Monday, back 1 and 2 land on Sunday
    // and Saturday and are skipped, so Friday comes first.
    for (int back = 1; back <= kDaysWalkedBack; ++back) {
        const QDate day = date.addDays(-back);
        if (isWeekday(day))
            addresses.append(tcmbBulletinAddress(day, base));
    }
    return addresses;
}

} // namespace zelora
