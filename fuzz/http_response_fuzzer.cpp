// Feeds the HTTP response parser arbitrary bytes in arbitrary pieces: it must never crash, never
// exceed its limits, and reach the same outcome, body byte for byte, however the bytes were split.
#include "fetch/http_response_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Outcome
{
    bool done;
    bool success;
    int status;
    std::string body;

    bool operator==(const Outcome &) const = default;
};

Outcome run(std::string_view bytes, std::uint32_t splitSeed, zelora::StreamEnd end)
{
    zelora::HttpResponseParser parser;
    std::uint32_t state = splitSeed | 1;
    while (!bytes.empty()) {
        // xorshift: piece sizes from 1 to 64, or everything when the seed is 0.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::size_t piece = splitSeed == 0 ? bytes.size() : 1 + state % 64;
        const auto taken = bytes.substr(0, piece);
        parser.feed(taken);
        bytes.remove_prefix(taken.size());
    }
    const bool doneBeforeEnd = parser.isDone();
    parser.finish(end);
    if (!parser.isDone() || parser.body().size() > zelora::HttpLimits::kMaxBody)
        std::abort();
    return {doneBeforeEnd, parser.success(), parser.status(), parser.takeBody()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto end = (data[0] & 1) ? zelora::StreamEnd::TimedOut : zelora::StreamEnd::Closed;
    const std::uint32_t seed = data[0] >> 1;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const Outcome whole = run(bytes, 0, end);
    const Outcome split = run(bytes, seed + 1, end);
    if (!(whole == split))
        std::abort();
    return 0;
}
