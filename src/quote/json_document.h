// A read JSON value kept as a flat tree; strings point into the text read or into the document.
#pragma once

#include "quote/lenient_json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zelora {

enum class JsonKind { Null, Boolean, Integer, Fixed, Double, String, Array, Object };

class JsonDocument;

// A view of one value of a JsonDocument; valid while the document lives and is not cleared.
class JsonValue
{
public:
    JsonValue(const JsonDocument &document, std::uint32_t index)
        : m_document(&document)
        , m_index(index)
    { }

    JsonKind kind() const;
    bool boolean() const;
    std::int64_t integer() const;
    std::int64_t fixedUnits() const; // Fixed values, in units of 1/10000
    double real() const; // Double values
    std::string_view string() const;
    std::string_view name() const; // the member name of an object's member, else empty
    std::size_t size() const; // elements of an array, members of an object, else 0

    // The member of that exact name; of several, the last one.
    std::optional<JsonValue> member(std::string_view name) const;

    class Iterator
    {
    public:
        Iterator(const JsonDocument &document, std::uint32_t index)
            : m_document(&document)
            , m_index(index)
        { }
        JsonValue operator*() const { return JsonValue(*m_document, m_index); }
        Iterator &operator++();
        bool operator==(const Iterator &other) const { return m_index == other.m_index; }

    private:
        const JsonDocument *m_document;
        std::uint32_t m_index;
    };
    // The elements or members, in reading order.
    Iterator begin() const;
    Iterator end() const;

private:
    const JsonDocument *m_document;
    std::uint32_t m_index;
};

class JsonDocument
{
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument &&) noexcept;
    JsonDocument &operator=(JsonDocument &&) noexcept;

    bool isEmpty() const { return m_nodes.empty(); }
    JsonValue root() const { return JsonValue(*this, 0); }
    void clear();

private:
    friend class JsonValue;
    friend class JsonDocumentBuilder;

    struct TextRef
    {
        const char *data;
        std::size_t size;
    };

    struct Node
    {
        JsonKind kind;
        std::uint32_t end; // one past the last node of this value's subtree
        std::uint32_t count; // elements or members
        std::string_view name;
        union {
            std::int64_t integer;
            double real;
            TextRef text;
        };
    };

    class StringArena;

    std::vector<Node> m_nodes;
    std::unique_ptr<StringArena> m_strings;
};

// Builds a JsonDocument from reading events; strings that live in the reader's scratch buffer are
// copied into the document, those in the source text are referenced.
class JsonDocumentBuilder final : public JsonEvents
{
public:
    explicit JsonDocumentBuilder(JsonDocument &document);

    // Starts over with an empty document.
    void reset();

    void onNull() override;
    void onBoolean(bool value) override;
    void onInteger(std::int64_t value) override;
    void onFixed(std::int64_t units) override;
    void onDouble(double value) override;
    void onString(std::string_view text, TextOrigin origin) override;
    void onBeginArray() override;
    void onEndArray() override;
    void onBeginObject() override;
    void onMemberName(std::string_view name, TextOrigin origin) override;
    void onEndObject() override;

private:
    JsonDocument::Node &addNode(JsonKind kind);
    void closeContainer();
    std::string_view keep(std::string_view text, TextOrigin origin);

    JsonDocument &m_document;
    std::vector<std::uint32_t> m_open;
    std::string_view m_pendingName;
};

// The whole text read as a document; empty when the text is not readable. The document refers to
// text, which must outlive it. Texts of 4 GiB or more are not read.
std::optional<JsonDocument> readJsonDocument(std::string_view text);

} // namespace zelora
