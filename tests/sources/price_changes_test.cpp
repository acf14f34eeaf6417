/*
 * Tests how a change is attached to each record. A live board's change is tracked across calls by
 * one PreviousPriceChanges object and measured against the last different sell price. A bulletin's
 * change is measured against the bulletin before, through applyBulletinChanges.
 */
#include "sources/price_changes.h"

#include <gtest/gtest.h>

#include <optional>

namespace zelora {
namespace {

// Builds a read answer with a single record, always for GLDGR, so every step of a test feeds the
// same instrument to the tracker.
SourceAnswer answerOf(std::optional<double> buy, std::optional<double> sell)
{
    SourceAnswer answer;
    answer.outcome = SourceOutcome::Read;
    SourceRecord r;
    r.symbol = "GLDGR";
    r.buy = buy;
    r.sell = sell;
    answer.records.push_back(r);
    return answer;
}

TEST(PriceChanges, ALiveBoardsChangeIsAgainstThePreviousDifferentPrice)
{
    struct Step
    {
        std::optional<double> sell;
        std::optional<double> change;
        const char *text;
    };
    // The change is a percentage against the previous different price. Step three gives
    // (101-100)/100*100 = 1.0, shown as "1,00" with a comma decimal. Step six gives
    // (99.99-101)/101*100 = -1.0. The last step gives 0.01/99.99*100 ≈ 0.010001, shown rounded to
    // "0,01".
    const Step steps[] = {
        {100, std::nullopt, ""}, // nothing to compare with yet
        {100, std::nullopt, ""}, // unchanged: still nothing
        {101, 1.0, "1,00"},
        {101, 1.0, "1,00"}, // unchanged: the last move stays
        {std::nullopt, std::nullopt, ""}, // not given: no change, nothing forgotten
        {99.99, -1.0, "-1,00"},
        {99.99, -1.0, "-1,00"},
        {100.0, 0.010001, "0,01"},
    };
    PreviousPriceChanges changes;
    int at = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(at++);
        SourceAnswer answer = answerOf(std::nullopt, s.sell);
        changes.apply(answer);
        const SourceRecord &r = answer.records.front();
        // Presence must match before the value is compared, and a mismatch ends the current step's
        // checks.
        ASSERT_EQ(r.change.has_value(), s.change.has_value());
        if (s.change) {
            EXPECT_NEAR(*r.change, *s.change, 1e-5);
            EXPECT_EQ(r.changeBasis, ChangeBasis::PreviousPrice);
        }
        // A step with no change is expected to carry an empty change text.
        EXPECT_EQ(r.changeText, s.text);
    }
}

// Gold's sell moves from 50 to 50.5, which is 1.0%. XDRTRY has no sell, so its buy is compared:
// (50-51)/51*100 ≈ -1.9608. USDTRY has no record the day before, so it gets no change.
TEST(PriceChanges, ABulletinsChangeIsAgainstTheBulletinBefore)
{
    SourceAnswer today = answerOf(50, 50.5);
    // Copies the gold record and renames it, so all three rows share the same buy and sell unless
    // these are changed afterwards.
    today.records.push_back(today.records.front());
    today.records.back().symbol = "USDTRY";
    today.records.push_back(today.records.front());
    today.records.back().symbol = "XDRTRY";
    today.records.back().sell = std::nullopt; // the buy is compared
    SourceAnswer before = answerOf(49, 50);
    before.records.push_back(before.records.front());
    before.records.back().symbol = "XDRTRY";
    before.records.back().sell = std::nullopt;
    before.records.back().buy = 51;

    applyBulletinChanges(today, before);
    const SourceRecord &gold = today.records[0];
    ASSERT_TRUE(gold.change);
    EXPECT_DOUBLE_EQ(*gold.change, 1.0);
    EXPECT_EQ(gold.changeText, "1,00");
    EXPECT_EQ(gold.changeBasis, ChangeBasis::PreviousBulletin);
    EXPECT_FALSE(today.records[1].change); // not in the bulletin before
    ASSERT_TRUE(today.records[2].change);
    EXPECT_NEAR(*today.records[2].change, -1.9608, 1e-4);
}

} // namespace
} // namespace zelora
