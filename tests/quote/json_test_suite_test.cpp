// The shared JSON parsing corpus: no file may crash the reader, and every file of valid JSON must
// be read with the value types and values that an independent strict reader finds.
#include "quote/json_document.h"
#include "quote/member_text.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelora {
namespace {

namespace fs = std::filesystem;

fs::path corpusDirectory()
{
    return fs::path(ZELORA_TESTDATA) / "jsontestsuite" / "test_parsing";
}

std::vector<fs::path> corpusFiles(std::string_view prefix)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(corpusDirectory())) {
        if (entry.path().filename().string().starts_with(prefix))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The kind and value a number token must give: integers without point and exponent (when they fit
// in 64 bits), fixed point with a point and at most four decimals, doubles otherwise.
void expectNumber(JsonValue ours, const std::string &token)
{
    SCOPED_TRACE(token);
    const bool hasExponent = token.find_first_of("eE") != std::string::npos;
    const auto point = token.find('.');
    const double value = std::strtod(token.c_str(), nullptr);
    if (point == std::string::npos && !hasExponent) {
        std::int64_t integer = 0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), integer);
        if (result.ec == std::errc()) {
            ASSERT_EQ(ours.kind(), JsonKind::Integer);
            EXPECT_EQ(ours.integer(), integer);
            return;
        }
    } else if (!hasExponent && token.size() - point - 1 <= 4) {
        ASSERT_EQ(ours.kind(), JsonKind::Fixed);
        EXPECT_EQ(ours.fixedUnits(), std::llround(value * 10000));
        return;
    }
    ASSERT_EQ(ours.kind(), JsonKind::Double);
    EXPECT_EQ(ours.real(), value);
}

// typed: the reference read normally; raw: the same text read with numbers kept as their tokens.
void expectSame(JsonValue ours, const rapidjson::Value &typed, const rapidjson::Value &raw)
{
    if (typed.IsNumber()) {
        expectNumber(ours, std::string(raw.GetString(), raw.GetStringLength()));
    } else if (typed.IsNull()) {
        EXPECT_EQ(ours.kind(), JsonKind::Null);
    } else if (typed.IsBool()) {
        ASSERT_EQ(ours.kind(), JsonKind::Boolean);
        EXPECT_EQ(ours.boolean(), typed.GetBool());
    } else if (typed.IsString()) {
        ASSERT_EQ(ours.kind(), JsonKind::String);
        EXPECT_EQ(ours.string(), std::string_view(typed.GetString(), typed.GetStringLength()));
    } else if (typed.IsArray()) {
        ASSERT_EQ(ours.kind(), JsonKind::Array);
        ASSERT_EQ(ours.size(), typed.Size());
        rapidjson::SizeType i = 0;
        for (JsonValue element : ours) {
            expectSame(element, typed[i], raw[i]);
            ++i;
        }
    } else {
        ASSERT_EQ(ours.kind(), JsonKind::Object);
        ASSERT_EQ(ours.size(), typed.MemberCount());
        auto typedMember = typed.MemberBegin();
        auto rawMember = raw.MemberBegin();
        for (JsonValue member : ours) {
            const auto &name = typedMember->name;
            EXPECT_EQ(member.name(), std::string_view(name.GetString(), name.GetStringLength()));
            expectSame(member, typedMember->value, rawMember->value);
            ++typedMember;
            ++rawMember;
        }
    }
}

TEST(JsonTestSuite, ReadsEveryValidFileWithItsTypesAndValues)
{
    const auto files = corpusFiles("y_");
    ASSERT_GE(files.size(), 90u);
    for (const auto &path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = readFile(path);
        rapidjson::Document typed;
        rapidjson::Document raw;
        typed.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        raw.Parse<rapidjson::kParseNumbersAsStringsFlag>(text.data(), text.size());
        ASSERT_FALSE(typed.HasParseError());
        const auto document = readJsonDocument(text);
        ASSERT_TRUE(document);
        expectSame(document->root(), typed, raw);
    }
}

TEST(JsonTestSuite, ReadsEveryFileWithoutHarm)
{
    const auto files = corpusFiles("");
    ASSERT_GE(files.size(), 300u);
    for (const auto &path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = readFile(path);
        if (const auto document = readJsonDocument(text)) {
            // The whole value must be reachable and printable.
            const std::string compact = compactJson(document->root());
            EXPECT_FALSE(compact.empty());
        }
    }
}

// Invalid files that break one of the reader's own rules, so that it cannot read them either.
TEST(JsonTestSuite, RejectsFilesThatBreakTheReadersRules)
{
    const char *files[] = {
        "n_array_1_true_without_comma.json",
        "n_array_inner_array_no_comma.json",
        "n_array_unclosed.json",
        "n_array_unclosed_trailing_comma.json",
        "n_object_missing_colon.json",
        "n_object_comma_instead_of_colon.json",
        "n_structure_100000_opening_arrays.json",
        "n_structure_open_array_object.json",
        "n_structure_unclosed_array.json",
        "n_structure_unclosed_object.json",
        "n_string_incomplete_escaped_character.json",
        "n_string_single_doublequote.json",
        "i_structure_500_nested_arrays.json",
    };
    for (const char *name : files) {
        SCOPED_TRACE(name);
        const fs::path path = corpusDirectory() / name;
        ASSERT_TRUE(fs::exists(path));
        EXPECT_FALSE(readJsonDocument(readFile(path)));
    }
}

} // namespace
} // namespace zelora
