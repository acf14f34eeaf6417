/*
 * Holds a parsed JSON document as a flat vector of nodes in document order, each container
 * followed by its descendants. A node's end is the index just past its last descendant.
 * JsonDocumentBuilder takes the events of readLenientJson and appends nodes, keeping open
 * containers on a stack; a member name waits in pendingName_ until the next node takes it. Texts
 * of Source origin are kept as the views given, and all other texts are copied into the document's
 * StringArena. JsonValue reads nodes by index and steps from each child to the next through end.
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
    std::string_view store(std::string_view text)
    {
        if (text.empty())
            return {};
        // A new block starts when the text does not fit; the rest of the old block stays unused,
        // and earlier views keep pointing into it.
        if (text.size() > left_)
            grow(text.size());
        char *copy = cursor_;
        std::memcpy(copy, text.data(), text.size());
        cursor_ += text.size();
        left_ -= text.size();
        return {copy, text.size()};
    }

    // Keeps the largest block for reuse.
    void clear()
    {
        if (blocks_.empty())
            return;
        // The last block is the largest, because grow at least doubles the previous size; every
        // view handed out before clear must no longer be used.
        Block largest = std::move(blocks_.back());
        blocks_.clear();
        cursor_ = largest.data.get();
        left_ = largest.size;
        blocks_.push_back(std::move(largest));
    }

private:
    struct Block
    {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };

    void grow(std::size_t needed)
    {
        constexpr std::size_t kFirstBlock = 4096;
        // Example: blocks of 4096 and then 8192 bytes; a 10000-byte text after that gets
        // max(10000, 16384) = 16384.
        const std::size_t size
            = std::max(needed, blocks_.empty() ? kFirstBlock : blocks_.back().size * 2);
        blocks_.push_back({std::make_unique<char[]>(size), size});
        cursor_ = blocks_.back().data.get();
        left_ = size;
    }

    std::vector<Block> blocks_;
    char *cursor_ = nullptr;
    std::size_t left_ = 0;
};

// The arena sits behind a pointer, so moving the document leaves views into its blocks valid.
JsonDocument::JsonDocument()
    : strings_(std::make_unique<StringArena>())
{ }
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument &&) noexcept = default;
JsonDocument &JsonDocument::operator=(JsonDocument &&) noexcept = default;

// vector clear keeps the nodes' capacity, and the arena keeps its largest block, for the next
// read.
void JsonDocument::clear()
{
    nodes_.clear();
    strings_->clear();
}

JsonKind JsonValue::kind() const
{
    return document_->nodes_[index_].kind;
}

// These accessors return zero or an empty view for a node of another kind rather than failing.
bool JsonValue::boolean() const
{
    const auto &node = document_->nodes_[index_];
    return node.kind == JsonKind::Boolean && node.integer != 0;
}

std::int64_t JsonValue::integer() const
{
    const auto &node = document_->nodes_[index_];
    return node.kind == JsonKind::Integer ? node.integer : 0;
}

std::int64_t JsonValue::fixedUnits() const
{
    const auto &node = document_->nodes_[index_];
    return node.kind == JsonKind::Fixed ? node.integer : 0;
}

double JsonValue::real() const
{
    const auto &node = document_->nodes_[index_];
    return node.kind == JsonKind::Double ? node.real : 0.0;
}

std::string_view JsonValue::string() const
{
    const auto &node = document_->nodes_[index_];
    if (node.kind != JsonKind::String)
        return {};
    return {node.text.data, node.text.size};
}

std::string_view JsonValue::name() const
{
    return document_->nodes_[index_].name;
}

std::size_t JsonValue::size() const
{
    return document_->nodes_[index_].count;
}

std::optional<JsonValue> JsonValue::member(std::string_view name) const
{
    if (kind() != JsonKind::Object)
        return std::nullopt;
    // Every child is scanned and the last match is kept, so with duplicate names the later member
    // wins.
    std::optional<JsonValue> found;
    for (JsonValue child : *this) {
        if (child.name() == name)
            found = child;
    }
    return found;
}

JsonValue::Iterator &JsonValue::Iterator::operator++()
{
    // A node's end is the index past its subtree, which is where its next sibling starts.
    index_ = document_->nodes_[index_].end;
    return *this;
}

JsonValue::Iterator JsonValue::begin() const
{
    // A first child always sits right after its parent; for a scalar or an empty container, begin
    // equals end.
    return Iterator(*document_, index_ + 1);
}

JsonValue::Iterator JsonValue::end() const
{
    return Iterator(*document_, document_->nodes_[index_].end);
}

JsonDocumentBuilder::JsonDocumentBuilder(JsonDocument &document)
    : document_(document)
{
    // Reserved once for kMaxJsonDepth + 1 entries, so pushes up to that depth do not reallocate.
    open_.reserve(kMaxJsonDepth + 1);
}

void JsonDocumentBuilder::reset()
{
    document_.clear();
    open_.clear();
    pendingName_ = {};
}

JsonDocument::Node &JsonDocumentBuilder::addNode(JsonKind kind)
{
    // Only the innermost open container counts the node, so count holds direct children only.
    if (!open_.empty())
        ++document_.nodes_[open_.back()].count;
    const auto index = static_cast<std::uint32_t>(document_.nodes_.size());
    JsonDocument::Node &node = document_.nodes_.emplace_back();
    node.kind = kind;
    // end starts one past the node itself; closeContainer widens it for arrays and objects.
    node.end = index + 1;
    node.count = 0;
    node.name = pendingName_;
    node.integer = 0;
    // The name is used once, so a later value in an array gets an empty name.
    pendingName_ = {};
    return node;
}

std::string_view JsonDocumentBuilder::keep(std::string_view text, TextOrigin origin)
{
    return origin == TextOrigin::Source ? text : document_.strings_->store(text);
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
    // The new container is the last node; its index on the stack lets closeContainer find it.
    open_.push_back(static_cast<std::uint32_t>(document_.nodes_.size() - 1));
}

void JsonDocumentBuilder::onBeginObject()
{
    addNode(JsonKind::Object);
    open_.push_back(static_cast<std::uint32_t>(document_.nodes_.size() - 1));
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
    // The current size is one past the container's last descendant.
    document_.nodes_[open_.back()].end = static_cast<std::uint32_t>(document_.nodes_.size());
    open_.pop_back();
}

void JsonDocumentBuilder::onMemberName(std::string_view name, TextOrigin origin)
{
    pendingName_ = keep(name, origin);
}

std::optional<JsonDocument> readJsonDocument(std::string_view text)
{
    // Node indexes are 32-bit, so text of the uint32 maximum or longer is refused before reading.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    JsonDocument document;
    JsonDocumentBuilder builder(document);
    // If the reader fails, the partly built document is dropped.
    if (!readLenientJson(text, builder))
        return std::nullopt;
    return document;
}

} // namespace zelora
