/*
 * Reads the quote page body and fills the board's rows. cutQuoteArray finds the array after the
 * marker, and readQuoteArray tries the strict scan first, falling back to the lenient reader when
 * the strict scan gives up. For the lenient read, QuoteArrayScanner receives the reader's events
 * and counts open containers. It forwards only the wanted members of each object element into a
 * one-element document, then picks a record from that document when the element closes.
 * applyQuoteRows writes the picked records into the board.
 */
#include "quote/page_reader.h"

#include "quote/display_rules.h"
#include "quote/json_document.h"
#include "quote/lenient_json.h"
#include "quote/member_text.h"
#include "quote/strict_quote_scan.h"

#include <algorithm>
#include <limits>

namespace zelora {

namespace {

// Element documents index their values with 32 bits.
constexpr std::size_t kLargestArray = std::numeric_limits<std::uint32_t>::max();

std::string_view trimmed(std::string_view text)
{
    // Every byte up to 32 counts as blank, control characters included; bytes from 0x80 up are
    // kept.
    auto isControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControlOrBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControlOrBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first marker in the body. '$' is rare in a page, unlike the 'v' of "var", so the search
// looks for it and checks the marker around it; the first '$' that fits is the first marker.
std::size_t findMarker(std::string_view body)
{
    // kDollarAt is the '$''s offset inside the marker; starting the search there keeps dollar -
    // kDollarAt from going below zero.
    constexpr std::size_t kDollarAt = kQuoteArrayMarker.find('$');
    for (auto dollar = body.find('$', kDollarAt); dollar != std::string_view::npos;
         dollar = body.find('$', dollar + 1)) {
        if (body.substr(dollar - kDollarAt).starts_with(kQuoteArrayMarker))
            return dollar - kDollarAt;
    }
    return std::string_view::npos;
}

// The only members a record is read from; all others are left out of the element document.
constexpr std::array<std::string_view, 4> kRecordMembers
    = {"sembolkisa", "alis", "satis", "yuzdedegisim"};

bool isRecordMember(std::string_view name)
{
    return std::find(kRecordMembers.begin(), kRecordMembers.end(), name) != kRecordMembers.end();
}

// Follows the top-level array and builds one small document per object element, holding only the
// members a quote record is read from, so that memory does not grow with the number of elements.
class QuoteArrayScanner final : public JsonEvents
{
public:
    // m_element is declared before m_builder, so it exists when the builder is bound to it here.
    QuoteArrayScanner(const NumberFormat &parseFormat, const RowSymbols &rows,
                      FurtherPicks *further)
        : m_parseFormat(parseFormat)
        , m_rows(rows)
        , m_further(further)
        , m_builder(m_element)
    { }

    bool topLevelIsArray() const { return m_topLevelIsArray; }
    QuoteSelection &selection() { return m_selection; }

    void onNull() override
    {
        if (forwarding())
            m_builder.onNull();
    }
    void onBoolean(bool value) override
    {
        if (forwarding())
            m_builder.onBoolean(value);
    }
    void onInteger(std::int64_t value) override
    {
        if (forwarding())
            m_builder.onInteger(value);
    }
    void onFixed(std::int64_t units) override
    {
        if (forwarding())
            m_builder.onFixed(units);
    }
    void onDouble(double value) override
    {
        if (forwarding())
            m_builder.onDouble(value);
    }
    void onString(std::string_view text, TextOrigin origin) override
    {
        if (forwarding())
            m_builder.onString(text, origin);
    }
    void onMemberName(std::string_view name, TextOrigin origin) override
    {
        // Only names at depth 2 are the element object's own members; the choice holds for the
        // value that follows, nested containers included, until the next such name.
        if (m_elementIsObject && m_openContainers == 2)
            m_memberWanted = isRecordMember(name);
        if (forwarding())
            m_builder.onMemberName(name, origin);
    }
    void onBeginArray() override
    {
        // beginContainer is called before the count grows, so it sees the depth outside the new
        // container; an object element's own '{' reaches the builder even though no member is
        // wanted yet.
        if (beginContainer(false) || forwarding())
            m_builder.onBeginArray();
        ++m_openContainers;
    }
    void onBeginObject() override
    {
        if (beginContainer(true) || forwarding())
            m_builder.onBeginObject();
        ++m_openContainers;
    }
    void onEndArray() override
    {
        // Decrementing first lets closesObjectElement see 1 when the element object itself closes.
        --m_openContainers;
        if (forwarding())
            m_builder.onEndArray();
        endContainer();
    }
    void onEndObject() override
    {
        --m_openContainers;
        // An element's closing brace always reaches the builder, even when its last member was
        // unwanted, so the element document is complete.
        if (forwarding() || closesObjectElement())
            m_builder.onEndObject();
        endContainer();
    }

private:
    // Open containers: 1 inside the top-level array, 2 and more inside one of its elements.
    bool forwarding() const { return m_elementIsObject && m_openContainers >= 2 && m_memberWanted; }
    bool closesObjectElement() const { return m_elementIsObject && m_openContainers == 1; }

    // True when the container starts an object element of the top-level array.
    bool beginContainer(bool isObject)
    {
        // The first container decides whether the top-level value is an array; any other top-level
        // value makes the read give nothing.
        if (m_openContainers == 0)
            m_topLevelIsArray = !isObject;
        // Only direct elements of the top-level array start a record; deeper containers change
        // nothing here.
        if (m_openContainers != 1 || !m_topLevelIsArray)
            return false;
        m_elementIsObject = isObject;
        m_memberWanted = false;
        // Starting each object element with an empty document keeps memory within one element.
        if (isObject)
            m_builder.reset();
        return isObject;
    }

    void endContainer()
    {
        if (closesObjectElement()) {
            // The element is done: its record is picked, and scalars or arrays that follow at
            // depth 1 are no longer forwarded.
            pick(m_element.root());
            m_elementIsObject = false;
        }
    }

    void pick(JsonValue record)
    {
        // A missing member reaches pickRecord as "", since memberText gives that for it.
        pickRecord(m_selection, m_rows, m_parseFormat,
                   {memberText(record, "sembolkisa"), memberText(record, "alis"),
                    memberText(record, "satis"), memberText(record, "yuzdedegisim")},
                   m_further);
    }

    const NumberFormat &m_parseFormat;
    const RowSymbols &m_rows;
    FurtherPicks *m_further;
    JsonDocument m_element;
    JsonDocumentBuilder m_builder;
    QuoteSelection m_selection;
    int m_openContainers = 0;
    bool m_topLevelIsArray = false;
    bool m_elementIsObject = false;
    bool m_memberWanted = false;
};

std::optional<QuoteSelection> readQuotePage(std::string_view body, const NumberFormat &parseFormat,
                                            const RowSymbols &rows, FurtherPicks *further)
{
    // No marker, or no end mark after it, means the page is unreadable.
    const auto arrayText = cutQuoteArray(body);
    if (!arrayText)
        return std::nullopt;
    return readQuoteArray(*arrayText, parseFormat, rows, further);
}

void forgetPicks(FurtherPicks *further)
{
    if (further)
        further->records.clear();
}

} // namespace

std::optional<std::string_view> cutQuoteArray(std::string_view body)
{
    const auto marker = findMarker(body);
    if (marker == std::string_view::npos)
        return std::nullopt;
    const auto afterMarker = marker + kQuoteArrayMarker.size();
    // Blanks and control characters between the marker and the array are dropped, and so are those
    // after the kept end.
    const std::string_view rest = trimmed(body.substr(afterMarker));
    if (rest.empty())
        return std::nullopt;
    // The first "];" after the marker ends the array, even if one lies inside a string.
    const auto endMark = rest.find(kQuoteArrayEnd);
    if (endMark == std::string_view::npos)
        return std::nullopt;
    // "]", ";" and the character after them.
    const std::string_view kept = trimmed(rest.substr(0, endMark + kQuoteArrayEnd.size() + 1));
    if (kept.empty())
        return std::nullopt;
    return kept;
}

std::optional<QuoteSelection> readQuoteArray(std::string_view arrayText,
                                             const NumberFormat &parseFormat,
                                             const RowSymbols &rows, FurtherPicks *further)
{
    // Records left from an earlier read are cleared, so `further` holds only this read's picks.
    forgetPicks(further);
    // Element documents index with 32 bits, so texts that long are refused before either reader
    // starts.
    if (arrayText.size() >= kLargestArray)
        return std::nullopt;
    // A strict scan that gives nothing leads to the lenient read, never to failure by itself.
    if (auto selection = scanStrictQuoteArray(arrayText, parseFormat, rows, further))
        return selection;
    return readLenientQuoteArray(arrayText, parseFormat, rows, further);
}

std::optional<QuoteSelection> readLenientQuoteArray(std::string_view arrayText,
                                                    const NumberFormat &parseFormat,
                                                    const RowSymbols &rows, FurtherPicks *further)
{
    // What a strict scan picked before it gave up is read again here.
    forgetPicks(further);
    if (arrayText.size() >= kLargestArray)
        return std::nullopt;
    QuoteArrayScanner scanner(parseFormat, rows, further);
    // After a failed read the partial events are thrown away with the scanner.
    if (!readLenientJson(arrayText, scanner) || !scanner.topLevelIsArray())
        return std::nullopt;
    // The scanner goes out of scope here, so its selection is moved out, not copied.
    return std::move(scanner.selection());
}

bool applyQuoteRows(std::string_view body, QuoteBoard &board, const QuoteFormats &formats,
                    FurtherPicks *further)
{
    const auto selection = readQuotePage(body, formats.parse, board.rowSymbols(), further);
    if (!selection)
        return false;
    // Rows without a picked record keep their current texts.
    for (int row = 0; row < kRowCount; ++row) {
        if (const auto &record = (*selection)[static_cast<std::size_t>(row)])
            applyQuoteRecord(board, row, *record, formats.display);
    }
    return true;
}

} // namespace zelora
