// The one JSON reader every content loader uses: what it refuses, and where it says
// the refusal happened.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Assets.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/JsonReader.h"
#include "platform/graphics/Material.h"

namespace sf {
namespace {

using nlohmann::json;

// Writes the openings first and then the closings, so a depth of 3 with square brackets gives
// `[[[]]]`, one well-formed value, and a depth of 0 gives an empty string.
std::string Nested(const char* open, const char* close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Table of refused texts. A refusal must come back as a single error that names the file, the JSON
// path where reading stopped and a message containing the given fragment.
TEST(JsonReader, RefusesWhatNoLoaderCouldUseAndSaysWhere) {
    struct Case {
        std::string text;
        std::string path;
        const char* says;
    };
    // A path points at the value being read when the refusal came. After `1, 2,` a third element
    // is due, hence `/a/2`. In the deep case the outer object is level 1 and the array at `/a` is
    // level 2, so the array behind 99 more `/0` steps is level 101, the first one too deep.
    const Case cases[] = {
        {R"({"a": [1, 2,]})", "/a/2", "parse error at line 1, column 13"},
        {"{\n \"p\": [0, 1e400]}", "/p/1", "number overflow parsing '1e400' (line 2, column 11)"},
        {R"({"a": 1, "a": 2})", "/a", "the key \"a\" is given twice"},
        {"{\"s\": \"\xff\"}", "/s", "invalid string"},
        {"{\"a\": " + Nested("[", "]", 10000) + "}", "/a" + Repeat("/0", 99), "nested deeper than 100 levels"},
        {"", "", "unexpected end of input"},
        // Past the limits a content file may hold, refused at once where they start.
        {R"({"name": ")" + std::string(JsonReader::kMaxStringBytes + 1, 'x') + R"("})", "/name",
         "a string of 4097 bytes (at most 4096)"},
        {"{\"" + std::string(JsonReader::kMaxStringBytes + 1, 'k') + "\": 1}", "/", "a key of 4097 bytes"},
        {R"({"keys": [)" + Repeat("0,", int(JsonReader::kMaxArrayItems)) + "0]}", "/keys/10000",
         "a list of more than 10000 items"},
        {[] {
             std::string members;
             // The `<=` makes one member more than the limit: m0 to m1000 are 1001 members, and
             // the path names the last, the first one over.
             for (size_t i = 0; i <= JsonReader::kMaxObjectMembers; ++i)
                 members += (i ? ", \"m" : "{\"m") + std::to_string(i) + "\": 0";
             return members + "}";
         }(),
         "/m1000", "an object with more than 1000 members"},
        {R"({"pad": ")" + std::string(JsonReader::kMaxFileBytes, ' ') + R"("})", "",
         "more than the 4 MiB a content file may hold"},
    };
    for (const Case& c : cases) {
        // Starts with content in it, so that the null check below proves the reader cleared the
        // document and did not just leave it alone.
        json doc = {{"left", "alone"}};
        ContentErrors errors;
        EXPECT_FALSE(JsonReader::Parse(c.text, "assets/x.json", doc, errors)) << c.text.substr(0, 40);
        // Must be an ASSERT: the lines below index `errors[0]`, which an empty list does not have.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "assets/x.json");
        EXPECT_EQ(errors[0].path, c.path) << c.text.substr(0, 40);
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
        EXPECT_TRUE(doc.is_null()) << "a refused document is not half-kept";
    }
    // The other side of the depth limit: exactly `kMaxDepth` nested arrays are still accepted, so
    // the limit is inclusive.
    json doc;
    ContentErrors errors;
    ASSERT_TRUE(JsonReader::Parse(Nested("[", "]", JsonReader::kMaxDepth), "x", doc, errors));
}

TEST(JsonReader, NumbersAreFiniteFloatsAndIntegersInRange) {
    float f = -1;
    // The largest finite float is about 3.4e38, so 3e38 fits, while 1e39 is a fine double that
    // would turn infinite when narrowed.
    EXPECT_TRUE(JsonReader::Float(json(3e38), f));
    EXPECT_FALSE(JsonReader::Float(json(1e39), f)) << "infinite as a float";
    EXPECT_FALSE(JsonReader::Float(json("1"), f));
    // Still the value of the one accepted call: a refused number leaves the output untouched, so a
    // caller's default survives.
    EXPECT_FLOAT_EQ(f, 3e38f);
    int i = -1;
    EXPECT_TRUE(JsonReader::Int(json(31), 0, 31, i));
    EXPECT_FALSE(JsonReader::Int(json(32), 0, 31, i));
    EXPECT_FALSE(JsonReader::Int(json(18446744073709551615ull), 0, 31, i));
    // Whole in value but stored as a floating-point number, and that kind is refused where an
    // integer is wanted.
    EXPECT_FALSE(JsonReader::Int(json(1.0), 0, 31, i));
    EXPECT_EQ(i, 31);
}

TEST(JsonReader, AFolderOrAMissingFileIsSaidSo) {
    test::TempFolder dir;
    json doc;
    ContentErrors errors;
    // Both calls add to the same list, so the errors are checked in call order below.
    EXPECT_FALSE(JsonReader::ReadFile(dir.Path().string(), doc, errors));
    EXPECT_FALSE(JsonReader::ReadFile((dir / "none.json").string(), doc, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "is a folder, not a file");
    EXPECT_EQ(errors[1].message, "no such file");
}

// A chain of nested children ends in one error, from a file or from JSON built in
// memory, instead of running the loader's recursion off the stack.
TEST(JsonReader, DeepChildrenEndInAnErrorNotAStackOverflow) {
    Engine engine;
    test::TempFolder dir;
    std::string text = R"({"objects": [)";
    // One turn opens an object and an array, two levels of JSON, so the text goes far past the
    // reader's limit of 100 long before its end.
    for (int i = 0; i < 10000; ++i) text += R"({"name": "L", "children": [)";
    for (int i = 0; i < 10000; ++i) text += "]}";
    text += "]}";
    test::WriteBytes(dir / "deep.json", text);
    // The asset root is shared state, so it is kept here and put back once the file has been
    // tried.
    const std::string saved = AssetDatabase::Root();
    AssetDatabase::SetRoot(dir.Path().string());
    Scene inert;
    ContentErrors errors;
    EXPECT_FALSE(ContentLoader::LoadScene("deep.json", inert, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("nested deeper"), std::string::npos) << errors[0].message;
    AssetDatabase::SetRoot(saved);

    json object = {{"name", "L"}};
    // Built from the inside out: the chain so far becomes the single child of a new object. Moving
    // it avoids copying the whole chain on each turn. No text is parsed here, so it is the
    // loader's own limit of 50 object levels that has to stop it.
    for (int i = 0; i < 10000; ++i) object = {{"name", "L"}, {"children", json::array({std::move(object)})}};
    errors.clear();
    EXPECT_FALSE(
        ContentLoader::LoadSceneJson({{"objects", json::array({std::move(object)})}}, "mem.json", inert, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("objects nested deeper than 50 levels"), std::string::npos) << errors[0].message;
    EXPECT_EQ(inert.ObjectCount(), 0u);
}

// A refused asset is read once and remembered as refused: every later user gets the
// same mistakes without the file being read again (a large broken file was read
// by each of its users, over a thousand times in one check).
TEST(AssetDatabase, ARefusedAssetIsReadOnceAndRemembered) {
    test::TempFolder dir;
    const std::string saved = AssetDatabase::Root();
    AssetDatabase::SetRoot(dir.Path().string());
    test::WriteBytes(dir / "broken.json", R"({"color": "red"})");
    ContentErrors first, second;
    EXPECT_EQ(AssetDatabase::Load<Material>("broken.json", first), nullptr);
    ASSERT_FALSE(first.empty());
    test::WriteBytes(dir / "broken.json", R"({"color": [1, 0, 0, 1]})");  // mended, but not read again
    EXPECT_EQ(AssetDatabase::Load<Material>("broken.json", second), nullptr);
    EXPECT_EQ(second, first);
    // Forgets refusals as well as loaded assets. That the mended file now loads also shows that
    // the second null came from memory and not from the file.
    AssetDatabase::ClearCache();
    ContentErrors fresh;
    EXPECT_NE(AssetDatabase::Load<Material>("broken.json", fresh), nullptr) << ToLines(fresh);
    AssetDatabase::SetRoot(saved);
}

}  // namespace
}  // namespace sf
