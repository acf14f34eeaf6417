/*
 * Checks that retryAfterMoment reads a Retry-After value relative to a fixed kNow, either as a
 * count of seconds or as any of the three HTTP date forms. It also checks that serverHoldUntil
 * turns only a 429 or 503 with a moment still ahead into a hold, and that the hold never exceeds
 * an hour. Each test walks a table of cases and compares the result's offset from kNow.
 */
#include "fetch/retry_after.h"

#include <gtest/gtest.h>

#include <string>

namespace zelora {
namespace {

using namespace std::chrono;

// 2026-12-14 09:26:03 UTC
const SystemTime kNow = sys_days(year(2026) / December / 14) + hours(9) + minutes(26) + seconds(3);

// Pairs a header value with the expected offset of the parsed moment from kNow.
struct MomentCase
{
    std::string value;
    std::optional<seconds> fromNow; // nothing: unreadable
};

TEST(RetryAfter, ReadsDelaysAndTheThreeDateForms)
{
    // The first three date forms name the same moment ten minutes after kNow, so each must yield
    // minutes(10). A zone other than GMT, an impossible day, an unknown month name, hour 24 or a
    // one-digit hour must all be rejected.
    const MomentCase cases[] = {
        {"0", seconds(0)},
        {"120", seconds(120)},
        {"3600", seconds(3600)},
        {"Mon, 14 Dec 2026 09:36:03 GMT", minutes(10)},
        {"Monday, 14-Dec-26 09:36:03 GMT", minutes(10)},
        {"Mon Dec 14 09:36:03 2026", minutes(10)},
        {"Mon Dec  7 09:26:03 2026", -days(7)},
        {"Mon, 14 Dec 2026 09:16:03 GMT", -minutes(10)}, // in the past: read, but holds nothing
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"12 ", std::nullopt}, // the parser trims; anything left over is not a number
        {"soon", std::nullopt},
        {"Mon, 14 Dec 2026 09:36:03 UTC", std::nullopt},
        {"Mon, 31 Feb 2026 09:36:03 GMT", std::nullopt},
        {"Mon, 14 Dez 2026 09:36:03 GMT", std::nullopt},
        {"Mon, 14 Dec 2026 24:00:00 GMT", std::nullopt},
        {"Mon, 14 Dec 2026 9:36:03 GMT", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto at = retryAfterMoment(c.value, kNow);
        // ASSERT ends the test when presence differs, so the dereference of c.fromNow below runs
        // only when both sides hold a value.
        ASSERT_EQ(at.has_value(), c.fromNow.has_value()) << '"' << c.value << '"';
        if (at) {
            EXPECT_EQ(*at - kNow, *c.fromNow) << '"' << c.value << '"';
        }
    }
}

TEST(RetryAfter, OnlyA429Or503WithAMomentAheadHoldsAndNeverBeyondAnHour)
{
    struct HoldCase
    {
        int status;
        std::string value;
        std::optional<seconds> held;
    };
    // Delays and dates beyond an hour are clamped to 3600 seconds, including a count too large for
    // a 64-bit integer. A zero delay, a past date, an unreadable value and any status but 429 or
    // 503 give no hold.
    const HoldCase cases[] = {
        {429, "120", seconds(120)},
        {503, "3600", seconds(3600)},
        {503, "3601", seconds(3600)},
        {429, "99999999999999999999", seconds(3600)},
        {429, "Tue, 15 Dec 2026 09:26:03 GMT", seconds(3600)},
        {503, "Mon, 14 Dec 2026 09:27:03 GMT", seconds(60)},
        {429, "0", std::nullopt},
        {429, "Mon, 14 Dec 2026 09:16:03 GMT", std::nullopt},
        {429, "", std::nullopt},
        {429, "later", std::nullopt},
        {200, "120", std::nullopt},
        {500, "120", std::nullopt},
        {301, "120", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto until = serverHoldUntil(c.status, c.value, kNow);
        ASSERT_EQ(until.has_value(), c.held.has_value()) << c.status << " \"" << c.value << '"';
        if (until) {
            EXPECT_EQ(*until - kNow, *c.held) << c.status << " \"" << c.value << '"';
        }
    }
}

} // namespace
} // namespace zelora
