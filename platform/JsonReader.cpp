/*
 * Turns content bytes into a JSON document within fixed limits, and converts single JSON values
 * into typed fields. ReadFile and ReadAsset fetch the bytes through ReadBytes and hand them to
 * Parse, which lets the nlohmann parser call DocumentBuilder for each value it meets. The first
 * refusal stops the parse and becomes one ContentError carrying the path the builder had reached.
 * The converters Float, Int, Floats and ColorValue only return false on a bad value: they report
 * nothing and leave the output as it was.
 */
#include "platform/JsonReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Assets.h"

namespace sf {

using json = nlohmann::json;

std::string ContentError::ToString() const {
    std::string out = file + ": " + (path.empty() ? "/" : path) + ": " + message;
    if (!rule.empty()) out += " [" + rule + "]";
    return out;
}

std::string ToLines(const ContentErrors& errors) {
    std::string out;
    for (auto& e : errors) out += (out.empty() ? "" : "\n") + e.ToString();
    return out;
}

// Each error is compared with the list as it grows, so repeats within `from` are dropped too and
// the order of first appearance is kept.
void AddOnce(ContentErrors& to, ContentErrors&& from) {
    for (auto& e : from)
        if (std::find(to.begin(), to.end(), e) == to.end()) to.push_back(std::move(e));
}

namespace {

// Builds the document as the parser reports it, keeping the JSON path of the value
// being read so a refusal can say where it happened. The parser itself loops rather
// than recursing, so only the depth check below stands between a deep file and the
// loaders' recursion.
class DocumentBuilder {
public:
    // Open frames point into this tree, so it must stay where it is until the parse has ended.
    json root;
    std::string error;    // set when the parse is refused
    size_t position = 0;  // byte offset of the refusal, when the parser gave one

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) {
        if (!std::isfinite(v)) return Refuse("a number too large for a double");
        return Put(v);
    }
    bool string(json::string_t& v) {
        if (v.size() > JsonReader::kMaxStringBytes) return Refuse(TooLong("a string", v.size()));
        return Put(std::move(v));
    }
    bool binary(json::binary_t&) { return Refuse("binary data is not JSON"); }
    bool start_object(std::size_t) { return Open(json::object()); }
    // The offending key is stored in the frame before the member-count and duplicate refusals, so
    // that Path() ends in that key. The key is moved only at the end because the checks and
    // messages still read it.
    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        if (k.size() > JsonReader::kMaxStringBytes) return Refuse(TooLong("a key", k.size()));
        if (f.node->size() >= JsonReader::kMaxObjectMembers) {
            f.key = k;
            return Refuse("an object with more than " + std::to_string(JsonReader::kMaxObjectMembers) + " members");
        }
        // Left to itself the library would quietly keep one of the two values.
        if (f.node->contains(k)) {
            f.key = k;
            return Refuse("the key \"" + k + "\" is given twice");
        }
        f.key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    // Leaves `position` one-based: with `at` 10 and a three-byte token it becomes 8, the token's
    // first byte.
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& ex) {
        // The parser stands after the token; say where the token starts.
        position = at > token.size() ? at - token.size() + 1 : at;
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
        if (size_t close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        return Refuse(what);
    }

    // Where the parser was: the path of the value it was reading.
    std::string Path() const {
        std::string path;
        // For {"a":[1,2,x the top frame is an array of two items, so the failing element is index
        // 2 and the path is /a/2. For {"a":[{"b":x the array already holds the open object, so one
        // is taken off its size and the path is /a/0/b.
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            // An array above the top holds its element being read already; the top does not yet.
            const size_t index = f.node->size() - (i + 1 < frames_.size() ? 1 : 0);
            path = f.node->is_array() ? JsonReader::Child(path, index) : JsonReader::Child(path, f.key);
        }
        return path;
    }

private:
    // `node` stays valid because only the innermost open container receives values: no parent list
    // can grow, and so reallocate, while one of its children is open.
    struct Frame {
        json* node;
        std::string key;  // objects: the member being read
    };

    static std::string TooLong(const char* what, size_t bytes) {
        return std::string(what) + " of " + std::to_string(bytes) + " bytes (at most " +
               std::to_string(JsonReader::kMaxStringBytes) + ")";
    }
    // Returns false so a handler can pass it straight on, which makes the parser stop. The first
    // reason is kept.
    bool Refuse(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // Stores the value as the root, the next list item or the member named by the last key, and
    // returns its address in the tree, or null when the list is full.
    json* Place(json value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& f = frames_.back();
        if (f.node->is_array()) {
            if (f.node->size() >= JsonReader::kMaxArrayItems) {
                Refuse("a list of more than " + std::to_string(JsonReader::kMaxArrayItems) + " items");
                return nullptr;
            }
            f.node->push_back(std::move(value));
            return &f.node->back();
        }
        // key() has already refused repeats, so this creates a new member and never overwrites
        // one.
        json& slot = (*f.node)[f.key];
        slot = std::move(value);
        return &slot;
    }
    bool Put(json value) { return Place(std::move(value)) != nullptr; }
    bool Open(json container) {
        // Checked before placing, so a refused container never enters the tree. The root container
        // counts as the first level.
        if (int(frames_.size()) >= JsonReader::kMaxDepth)
            return Refuse("nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
        json* placed = Place(std::move(container));
        if (!placed) return false;
        frames_.push_back({placed, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    std::vector<Frame> frames_;
};

std::string LineAndColumn(std::string_view text, size_t position) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < position && i < text.size(); ++i) {
        column = text[i] == '\n' ? 1 : column + 1;
        line += text[i] == '\n';
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// On failure `doc` is null, never a half-built tree, and exactly one error is added.
bool JsonReader::Parse(std::string_view text, const std::string& file, json& doc, ContentErrors& errors) {
    if (text.size() > kMaxFileBytes) {
        doc = nullptr;
        errors.push_back({file,
                          "",
                          "the file is " + std::to_string(text.size()) + " bytes, more than the " +
                              std::to_string(kMaxFileBytes >> 20) + " MiB a content file may hold",
                          {}});
        return false;
    }
    DocumentBuilder builder;
    bool ok = false;
    try {
        // The last two arguments make text after the document an error and refuse comments.
        ok = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
    } catch (const json::exception& e) {
        // The parser reports through the builder; this is only for what it throws past it.
        builder.error = e.what();
    }
    if (ok) {
        doc = std::move(builder.root);
        return true;
    }
    doc = nullptr;
    std::string message = "invalid JSON: " + (builder.error.empty() ? std::string("unreadable") : builder.error);
    // Syntax errors already name their line. The suffix serves parser errors that do not, such as
    // a number overflow; the builder's own refusals leave `position` at 0 and rely on the path.
    if (message.find(" at line ") == std::string::npos && builder.position > 0)
        message += " (" + LineAndColumn(text, builder.position) + ")";
    errors.push_back({file, builder.Path(), std::move(message), {}});
    return false;
}

// Gives a bare reason instead of a ContentError, so each caller can choose the file name to show.
bool JsonReader::ReadBytes(const std::string& file, std::string& text, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file";
        return false;
    }
    // On some platforms a folder opens as a stream and fails only when read, which would give a
    // vaguer message.
    if (std::filesystem::is_directory(status)) {
        error = "is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    // The test is on `in`, not `ss`: copying an empty file sets the fail bit of `ss` alone, so it
    // passes as empty text and Parse refuses it.
    if (!in || in.bad()) {
        error = "cannot read the file";
        return false;
    }
    text = ss.str();
    return true;
}

bool JsonReader::ReadFile(const std::string& file, json& doc, ContentErrors& errors) {
    std::string text, error;
    if (!ReadBytes(file, text, error)) {
        errors.push_back({file, "", error, {}});
        return false;
    }
    return Parse(text, file, doc, errors);
}

// Reads from the full path, but errors carry the display path.
bool JsonReader::ReadAsset(const std::string& assetPath, json& doc, ContentErrors& errors) {
    std::string text, error;
    const std::string shown = AssetDatabase::DisplayPath(assetPath);
    if (!ReadBytes(AssetDatabase::FullPath(assetPath), text, error)) {
        errors.push_back({shown, "", error, {}});
        return false;
    }
    return Parse(text, shown, doc, errors);
}

bool JsonReader::Float(const json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    // Converting a double beyond float's range is undefined, so 1e39 is refused here.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return false;
    out = float(v);
    return true;
}

// Reals are refused even when whole, such as 3.0. `lo` and `hi` must lie within int, since the
// final cast relies on them.
bool JsonReader::Int(const json& j, long long lo, long long hi, int& out) {
    long long v = 0;
    // The library also counts unsigned values as integers, so this case comes first. Without the
    // limit, 18446744073709551615 would turn into -1 and could pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<json::number_unsigned_t>() > json::number_unsigned_t(INT64_MAX)) return false;
        v = j.get<long long>();
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else {
        return false;
    }
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// `count` may be at most 4, the size of the buffer that holds the values until all have converted.
bool JsonReader::Floats(const json& j, float* out, int count) {
    if (!j.is_array() || j.size() != size_t(count)) return false;
    float v[4];
    for (int i = 0; i < count; ++i)
        if (!Float(j[size_t(i)], v[i])) return false;
    for (int i = 0; i < count; ++i) out[i] = v[i];
    return true;
}

// Takes three or four numbers, which are not limited to 0..1, or "#rrggbb" with an optional "aa".
// Alpha is 1 when left out.
bool JsonReader::ColorValue(const json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!Float(j[i], v[i])) return false;
        c = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        unsigned x;
        if (ch >= '0' && ch <= '9')
            x = unsigned(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            x = unsigned(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            x = unsigned(ch - 'A' + 10);
        else
            return false;
        // Odd `i` starts a channel and discards its preset; even `i` completes it. In "#ff8000"
        // the digits 8 and 0 give 8 * 16 + 0 = 128 for green, and alpha keeps 255.
        v[(i - 1) / 2] = (i % 2 ? 0 : v[(i - 1) / 2] * 16) + x;
    }
    c = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

std::string JsonReader::TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a real number";
        default: return "an integer";
    }
}

// Escapes as JSON Pointer does, so a key holding a slash stays one step: "a/b" becomes /a~1b. The
// tilde is escaped too, or a key "a~1b" would read the same.
std::string JsonReader::Child(const std::string& path, const std::string& key) {
    std::string out = path + "/";
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

}  // namespace sf
