// The whole pass over a realistic quote page (find the marker, cut, read, pick the three records,
// format the board), ours against the same pass with RapidJSON's DOM and, where it is installed,
// simdjson's On-Demand reader, with time and peak memory, on a large page of about 300 KB and a
// small one of about 3 KB. Finding the marker alone is the floor of any pass.
#include "tools/quote_page_builder.h"

#include "quote/board_printout.h"
#include "quote/board_update.h"
#include "quote/display_rules.h"
#include "quote/page_reader.h"
#include "quote/status_texts.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#if ZELORA_HAVE_SIMDJSON
#include "bench/simdjson_pass.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <string>

namespace {

struct GeneratedPage
{
    std::string body;
    std::size_t arrayBytes = 0;
};

enum class PageSize {
    Large, // about 300 KB, an array of 150 records in the middle
    Small // about 3 KB, an array of 5 records
};

// An array of records of 13 members in a page; the records of the three instruments lie among
// them. The same seed gives the same page.
GeneratedPage generateQuotePage(zelora::ArrayForm form, PageSize size = PageSize::Large,
                                unsigned seed = 1)
{
    using zelora::numberMember;
    using zelora::textMember;
    const bool large = size == PageSize::Large;
    const int kRecords = large ? 150 : 5;
    const int euroAt = large ? 17 : 0;
    const int dollarAt = large ? 64 : 2;
    const int goldAt = large ? 121 : 4;
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto fixed = [](double value, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    std::vector<zelora::PageRecord> records;
    for (int i = 0; i < kRecords; ++i) {
        const std::string symbol = i == euroAt ? "EURTRY"
            : i == dollarAt                    ? "USDTRY"
            : i == goldAt                      ? "GLDGR"
                                               : "SMB" + std::to_string(i);
        const double buy = uniform(0.5, 2500);
        records.push_back({
            numberMember("id", std::to_string(1000 + i)),
            textMember("sembolkisa", symbol),
            textMember("sembol", "Kur " + std::to_string(i) + " / Türk Lirası"),
            textMember("aciklama", "Serbest piyasa kuru, son işlem"),
            textMember("alis", fixed(buy, 4)),
            textMember("satis", fixed(buy * 1.002, 4)),
            textMember("yuzdedegisim", fixed(uniform(-3, 3), 2)),
            numberMember("degisim", fixed(uniform(-5, 5), 4)),
            numberMember("dusuk", fixed(buy * 0.99, 4)),
            numberMember("yuksek", fixed(buy * 1.01, 4)),
            numberMember("kapanis", fixed(buy * 0.998, 6)),
            textMember("tarih", "14.03.2024"),
            textMember("saat", std::to_string(10 + i % 14) + ":" + std::to_string(10 + i % 50)),
        });
    }
    const std::string array = zelora::quoteArray(records, form);
    const zelora::PageDressing dressing = large
        ? zelora::PageDressing {.before = 180000, .after = 85000, .seed = seed}
        : zelora::PageDressing {.before = 600, .after = 300, .seed = seed};
    return {zelora::quotePage(array, dressing), array.size()};
}

// Bytes in use through operator new and the RapidJSON allocator below, and their peak.
std::size_t gInUse = 0;
std::size_t gPeak = 0;

void *countedAllocate(std::size_t size)
{
    auto *block = static_cast<std::size_t *>(std::malloc(size + sizeof(std::max_align_t)));
    if (block == nullptr)
        return nullptr;
    *block = size;
    gInUse += size;
    if (gInUse > gPeak)
        gPeak = gInUse;
    return reinterpret_cast<char *>(block) + sizeof(std::max_align_t);
}

void countedFree(void *pointer)
{
    if (pointer == nullptr)
        return;
    auto *block
        = reinterpret_cast<std::size_t *>(static_cast<char *>(pointer) - sizeof(std::max_align_t));
    gInUse -= *block;
    std::free(block);
}

class CountingAllocator
{
public:
    static const bool kNeedFree = true;
    void *Malloc(std::size_t size) { return size ? countedAllocate(size) : nullptr; }
    void *Realloc(void *original, std::size_t originalSize, std::size_t newSize)
    {
        if (newSize == 0) {
            countedFree(original);
            return nullptr;
        }
        void *grown = countedAllocate(newSize);
        if (original != nullptr) {
            std::memcpy(grown, original, originalSize < newSize ? originalSize : newSize);
            countedFree(original);
        }
        return grown;
    }
    static void Free(void *pointer) { countedFree(pointer); }
};

using RapidDocument = rapidjson::GenericDocument<
    rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<CountingAllocator>, CountingAllocator>;
using RapidValue = RapidDocument::ValueType;

} // namespace

// This program replaces the global allocation functions with malloc-based counting ones, which
// GCC takes for a mismatched new/free pair once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(std::size_t size)
{
    if (void *p = countedAllocate(size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *pointer) noexcept
{
    countedFree(pointer);
}
void operator delete(void *pointer, std::size_t) noexcept
{
    countedFree(pointer);
}

namespace zelora {
namespace {

const QuoteFormats kFormats {makeDisplayFormat({}), makeParseFormat({})};
constexpr std::string_view kTime = "12:00";

std::string rapidText(const RapidValue &value)
{
    if (value.IsString())
        return std::string(value.GetString(), value.GetStringLength());
    return {};
}

std::string rapidMemberText(const RapidValue &record, const char *name)
{
    const auto member = record.FindMember(name);
    return member == record.MemberEnd() ? std::string() : rapidText(member->value);
}

// The same pass with RapidJSON reading the cut array (strict JSON only).
PageOutcome rapidJsonPass(std::string_view body, QuoteBoard &board)
{
    std::string status(kStatusPageUnreadable);
    PageOutcome outcome = PageOutcome::Unreadable;
    if (const auto cut = cutQuoteArray(body)) {
        RapidDocument document;
        document.Parse<rapidjson::kParseStopWhenDoneFlag>(cut->data(), cut->size());
        if (!document.HasParseError() && document.IsArray()) {
            for (const RapidValue &record : document.GetArray()) {
                if (!record.IsObject())
                    continue;
                const RowSymbols &rows = board.rowSymbols();
                const auto row
                    = std::find(rows.begin(), rows.end(), rapidMemberText(record, "sembolkisa"));
                if (row == rows.end())
                    continue;
                QuoteRecord picked {readNumber(rapidMemberText(record, "alis"), kFormats.parse),
                                    readNumber(rapidMemberText(record, "satis"), kFormats.parse), 0,
                                    rapidMemberText(record, "yuzdedegisim")};
                picked.change = readNumber(picked.changeText, kFormats.parse);
                applyQuoteRecord(board, int(row - rows.begin()), picked, kFormats.display);
            }
            status = updatedStatus(kTime);
            outcome = PageOutcome::Updated;
        }
    }
    board.slot(BoardSlot::StatusText).text = status;
    return outcome;
}

#if ZELORA_HAVE_SIMDJSON
PageOutcome simdjsonPass(std::string_view body, QuoteBoard &board)
{
    return simdjsonOnDemandPass(body, board, kFormats, kTime);
}
#endif

PageOutcome zeloraPass(std::string_view body, QuoteBoard &board)
{
    return ProcessQuotePage(body, board, kFormats, kTime);
}

// Only the search for the marker and the cut, the part of the pass no reader can avoid.
PageOutcome markerOnly(std::string_view body, QuoteBoard &)
{
    return cutQuoteArray(body) ? PageOutcome::Updated : PageOutcome::Unreadable;
}

template<PageOutcome (*Pass)(std::string_view, QuoteBoard &)>
void runPass(benchmark::State &state, ArrayForm form, PageSize size)
{
    const GeneratedPage page = generateQuotePage(form, size);
    std::size_t peakExtra = 0;
    // One board for every pass of the run, as the window keeps one board from one update to the
    // next; every reader writes onto its board alike.
    QuoteBoard board;
    for (auto _ : state) {
        const std::size_t before = gInUse;
        gPeak = gInUse;
        const PageOutcome outcome = Pass(page.body, board);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(board);
        peakExtra = std::max(peakExtra, gPeak - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.body.size()));
    state.counters["page_bytes"] = static_cast<double>(page.body.size());
    state.counters["array_bytes"] = static_cast<double>(page.arrayBytes);
    state.counters["peak_extra_bytes"] = static_cast<double>(peakExtra);
}

template<PageSize Size> void BM_QuotePass_Zelora(benchmark::State &state)
{
    runPass<zeloraPass>(state, ArrayForm::Strict, Size);
}
template<PageSize Size> void BM_QuotePass_RapidJsonDom(benchmark::State &state)
{
    runPass<rapidJsonPass>(state, ArrayForm::Strict, Size);
}
#if ZELORA_HAVE_SIMDJSON
template<PageSize Size> void BM_QuotePass_SimdjsonOnDemand(benchmark::State &state)
{
    runPass<simdjsonPass>(state, ArrayForm::Strict, Size);
}
#define ZELORA_SIMDJSON_BENCHMARK(size, label)                                                     \
    BENCHMARK(BM_QuotePass_SimdjsonOnDemand<size>)->Name("BM_QuotePass_SimdjsonOnDemand/" label)
#else
#define ZELORA_SIMDJSON_BENCHMARK(size, label) static_assert(true)
#endif
template<PageSize Size> void BM_QuotePass_ZeloraLenientPage(benchmark::State &state)
{
    runPass<zeloraPass>(state, ArrayForm::Lenient, Size);
}
template<PageSize Size> void BM_QuotePass_MarkerOnly(benchmark::State &state)
{
    runPass<markerOnly>(state, ArrayForm::Strict, Size);
}

// Names end in /300KB or /3KB; the ratios below are printed per size.
#define ZELORA_PASS_BENCHMARKS(size, label)                                                        \
    BENCHMARK(BM_QuotePass_Zelora<size>)->Name("BM_QuotePass_Zelora/" label);                      \
    BENCHMARK(BM_QuotePass_RapidJsonDom<size>)->Name("BM_QuotePass_RapidJsonDom/" label);          \
    ZELORA_SIMDJSON_BENCHMARK(size, label);                                                        \
    BENCHMARK(BM_QuotePass_ZeloraLenientPage<size>)                                                \
        ->Name("BM_QuotePass_ZeloraLenientPage/" label);                                           \
    BENCHMARK(BM_QuotePass_MarkerOnly<size>)->Name("BM_QuotePass_MarkerOnly/" label)

ZELORA_PASS_BENCHMARKS(PageSize::Large, "300KB");
ZELORA_PASS_BENCHMARKS(PageSize::Small, "3KB");

// Prints the console report and, at the end, ours against the reference on the medians; run with
// --benchmark_repetitions=9 (say) and --benchmark_enable_random_interleaving=true on a busy
// machine, so that a change of load falls on every pass alike.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The median of the repetitions (--benchmark_repetitions), else the one run.
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                m_medians[run.run_name.function_name]
                    = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Ours (and the others) against each reference reader, for each page size.
    void printRatios() const
    {
        for (const char *size : {"300KB", "3KB"}) {
            for (const char *referencePass : {"RapidJsonDom", "SimdjsonOnDemand"}) {
                const auto reference = median(referencePass, size);
                if (!reference)
                    continue;
                const auto [referenceReal, referenceCpu] = *reference;
                std::printf("\n%s page, median pass against %s (%.1f us real, %.1f us CPU):\n",
                            size, referencePass, referenceReal / 1000, referenceCpu / 1000);
                for (const char *pass : {"Zelora", "RapidJsonDom", "SimdjsonOnDemand",
                                         "ZeloraLenientPage", "MarkerOnly"}) {
                    const auto ours = median(pass, size);
                    if (!ours || std::string_view(pass) == referencePass)
                        continue;
                    const auto [oursReal, oursCpu] = *ours;
                    std::printf("  %-18s real %7.1f us, ratio %.3f; CPU %7.1f us, ratio %.3f\n",
                                pass, oursReal / 1000, oursReal / referenceReal, oursCpu / 1000,
                                oursCpu / referenceCpu);
                }
            }
        }
    }

private:
    std::optional<std::pair<double, double>> median(const char *pass, const char *size) const
    {
        const auto found = m_medians.find(std::string("BM_QuotePass_") + pass + "/" + size);
        if (found == m_medians.end())
            return std::nullopt;
        return found->second;
    }

    std::map<std::string, std::pair<double, double>> m_medians; // real, CPU (ns)
};

// Both passes must give the same board, or the comparison means nothing.
bool passesAgree()
{
    for (const PageSize size : {PageSize::Large, PageSize::Small}) {
        const GeneratedPage page = generateQuotePage(ArrayForm::Strict, size);
        QuoteBoard ours;
        QuoteBoard reference;
        QuoteBoard lenient;
        zeloraPass(page.body, ours);
        rapidJsonPass(page.body, reference);
        zeloraPass(generateQuotePage(ArrayForm::Lenient, size).body, lenient);
        bool agree = ours == reference && ours == lenient && exitStatusFor(ours) == 0;
#if ZELORA_HAVE_SIMDJSON
        QuoteBoard onDemand;
        simdjsonPass(page.body, onDemand);
        agree = agree && ours == onDemand;
#endif
        if (!agree) {
            std::fprintf(stderr, "The passes disagree:\n%s\n%s\n%s", printBoard(ours).c_str(),
                         printBoard(reference).c_str(), printBoard(lenient).c_str());
            return false;
        }
    }
    return true;
}

} // namespace
} // namespace zelora

int main(int argc, char **argv)
{
    if (!zelora::passesAgree())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    zelora::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
