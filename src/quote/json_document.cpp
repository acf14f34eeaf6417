/*
 * Keeps a parsed JSON value as a flat vector of nodes in reading order, each container followed by
 * its whole subtree and each node's end pointing just past that subtree. The builder turns reader
 * events into nodes, using a stack of open containers to count direct children and to set a
 * container's end when it closes. JsonValue is a document pointer plus a node index that walks
 * children by jumping from one end to the next. Strings point into the source text or into arena
 * copies owned by the document.
 */
#include "quote/json_document.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zelora {

// Unescaped strings, in blocks that never move so that views into them stay valid.
class JsonDocument::StringArena
{
public:
    // Copies land at the cursor of the newest block; a string too large for what is left starts a
    // new block, and the rest of the old one stays unused.
    std::string_view store(std::string_view text)
    {
        if (text.empty())
            return {};
        if (text.size() > m_left)
            grow(text.size());
        char *copy = m_cursor;
        std::memcpy(copy, text.data(), text.size());
        m_cursor += text.size();
        m_left -= text.size();
        return {copy, text.size()};
    }

    // Keeps the largest block for reuse.
    void clear()
    {
        if (m_blocks.empty())
            return;
        // Each new block is at least twice the size of the one before, so the back one is the
        // largest; every view handed out earlier becomes invalid.
        Block largest = std::move(m_blocks.back());
        m_blocks.clear();
        m_cursor = largest.data.get();
        m_left = largest.size;
        m_blocks.push_back(std::move(largest));
    }

private:
    struct Block
    {
        // Moving a Block moves only this pointer, so the characters stay where they are when
        // m_blocks reallocates.
        std::unique_ptr<char[]> data;
        std::size_t size;
    };

    void grow(std::size_t needed)
    {
        constexpr std::size_t kFirstBlock = 4096;
        // 4096 bytes first, then double the last block or the string's size if larger: after the
        // first block, a 10000-byte string gets a 10000-byte block, and the next one is 20000.
        const std::size_t size
            = std::max(needed, m_blocks.empty() ? kFirstBlock : m_blocks.back().size * 2);
        m_blocks.push_back({std::make_unique<char[]>(size), size});
        m_cursor = m_blocks.back().data.get();
        m_left = size;
    }

    std::vector<Block> m_blocks;
    char *m_cursor = nullptr;
    std::size_t m_left = 0;
};

JsonDocument::JsonDocument()
    : m_strings(std::make_unique<StringArena>())
{ }
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument &&) noexcept = default;
JsonDocument &JsonDocument::operator=(JsonDocument &&) noexcept = default;

void JsonDocument::clear()
{
    m_nodes.clear();
    m_strings->clear();
}

JsonKind JsonValue::kind() const
{
    return m_document->m_nodes[m_index].kind;
}

bool JsonValue::boolean() const
{
    const auto &node = m_document->m_nodes[m_index];
    return node.kind == JsonKind::Boolean && node.integer != 0;
}

std::int64_t JsonValue::integer() const
{
    const auto &node = m_document->m_nodes[m_index];
    return node.kind == JsonKind::Integer ? node.integer : 0;
}

std::int64_t JsonValue::fixedUnits() const
{
    const auto &node = m_document->m_nodes[m_index];
    return node.kind == JsonKind::Fixed ? node.integer : 0;
}

double JsonValue::real() const
{
    const auto &node = m_document->m_nodes[m_index];
    return node.kind == JsonKind::Double ? node.real : 0.0;
}

std::string_view JsonValue::string() const
{
    const auto &node = m_document->m_nodes[m_index];
    if (node.kind != JsonKind::String)
        return {};
    return {node.text.data, node.text.size};
}

std::string_view JsonValue::name() const
{
    return m_document->m_nodes[m_index].name;
}

std::size_t JsonValue::size() const
{
    return m_document->m_nodes[m_index].count;
}

// Scans every member rather than stopping at the first match, so for {"a":1,"a":2} the result is
// 2; arrays and scalars give nothing.
std::optional<JsonValue> JsonValue::member(std::string_view name) const
{
    if (kind() != JsonKind::Object)
        return std::nullopt;
    std::optional<JsonValue> found;
    for (JsonValue child : *this) {
        if (child.name() == name)
            found = child;
    }
    return found;
}

JsonValue::Iterator &JsonValue::Iterator::operator++()
{
    // end skips the whole subtree of the current child. In [[1,2],3] the inner array is node 1,
    // and its end is 4. Stepping from it lands on the node of 3, then on 5, the outer array's end.
    m_index = m_document->m_nodes[m_index].end;
    return *this;
}

JsonValue::Iterator JsonValue::begin() const
{
    // The first child sits right after its container; a scalar's end is its index plus one, so
    // begin equals end and the loop is empty.
    return Iterator(*m_document, m_index + 1);
}

JsonValue::Iterator JsonValue::end() const
{
    return Iterator(*m_document, m_document->m_nodes[m_index].end);
}

JsonDocumentBuilder::JsonDocumentBuilder(JsonDocument &document)
    : m_document(document)
{
    // The lenient reader fails above level kMaxJsonDepth, so at most kMaxJsonDepth + 1 containers
    // are open at once and this stack does not reallocate.
    m_open.reserve(kMaxJsonDepth + 1);
}

void JsonDocumentBuilder::reset()
{
    m_document.clear();
    m_open.clear();
    m_pendingName = {};
}

JsonDocument::Node &JsonDocumentBuilder::addNode(JsonKind kind)
{
    // Only the innermost open container counts the node, so count holds direct children, not
    // descendants.
    if (!m_open.empty())
        ++m_document.m_nodes[m_open.back()].count;
    const auto index = static_cast<std::uint32_t>(m_document.m_nodes.size());
    JsonDocument::Node &node = m_document.m_nodes.emplace_back();
    node.kind = kind;
    // Right for scalars; containers get their real end in closeContainer.
    node.end = index + 1;
    node.count = 0;
    // A pending member name goes to the next node only; clearing it keeps array elements and the
    // root unnamed.
    node.name = m_pendingName;
    node.integer = 0;
    m_pendingName = {};
    return node;
}

std::string_view JsonDocumentBuilder::keep(std::string_view text, TextOrigin origin)
{
    // Scratch text is overwritten by the reader's next escaped string, so it is copied; source
    // text is only referenced and must outlive the document.
    return origin == TextOrigin::Source ? text : m_document.m_strings->store(text);
}

void JsonDocumentBuilder::onNull()
{
    addNode(JsonKind::Null);
}

void JsonDocumentBuilder::onBoolean(bool value)
{
    addNode(JsonKind::Boolean).integer = value;
}

void JsonDocumentBuilder::onInteger(std::int64_t value)
{
    addNode(JsonKind::Integer).integer = value;
}

void JsonDocumentBuilder::onFixed(std::int64_t units)
{
    addNode(JsonKind::Fixed).integer = units;
}

void JsonDocumentBuilder::onDouble(double value)
{
    addNode(JsonKind::Double).real = value;
}

void JsonDocumentBuilder::onString(std::string_view text, TextOrigin origin)
{
    const std::string_view kept = keep(text, origin);
    addNode(JsonKind::String).text = {kept.data(), kept.size()};
}

void JsonDocumentBuilder::onBeginArray()
{
    addNode(JsonKind::Array);
    m_open.push_back(static_cast<std::uint32_t>(m_document.m_nodes.size() - 1));
}

void JsonDocumentBuilder::onBeginObject()
{
    addNode(JsonKind::Object);
    m_open.push_back(static_cast<std::uint32_t>(m_document.m_nodes.size() - 1));
}

void JsonDocumentBuilder::onEndArray()
{
    closeContainer();
}
void JsonDocumentBuilder::onEndObject()
{
    closeContainer();
}

void JsonDocumentBuilder::closeContainer()
{
    // The current node count is one past the container's last descendant.
    m_document.m_nodes[m_open.back()].end = static_cast<std::uint32_t>(m_document.m_nodes.size());
    m_open.pop_back();
}

void JsonDocumentBuilder::onMemberName(std::string_view name, TextOrigin origin)
{
    m_pendingName = keep(name, origin);
}

std::optional<JsonDocument> readJsonDocument(std::string_view text)
{
    // Node indices and ends are 32-bit, so texts this long are refused before reading.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    JsonDocument document;
    JsonDocumentBuilder builder(document);
    if (!readLenientJson(text, builder))
        return std::nullopt;
    return document;
}

} // namespace zelora
