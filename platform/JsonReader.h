#pragma once
// The one way content becomes JSON. Every file the game reads as content (scenes,
// templates, materials, sounds, animation clips and controllers, data assets, the
// build list, tap scripts) is parsed here, so all of them refuse the same things in
// the same words: broken syntax, a key given twice, a number no double can hold
// (1e400), nesting deeper than kMaxDepth, which would otherwise let a chain of nested
// children run the loaders' recursion off the stack, and files, strings, arrays or
// objects past the limits below. Parsing is one pass, linear in the file's size. A refusal is one
// ContentError naming the file, the JSON path reached and the line and column.
//
// It also holds the value checks the loaders share, so "a number" means the same
// everywhere: a finite value that fits a float; an integer within its range.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Math.h"

namespace sf {

class JsonReader {
public:
    using json = nlohmann::json;

    // Limits of what one content file may hold, far above what the shipped content
    // needs, so a broken or hostile file is refused at once, with its file and JSON
    // path named, instead of costing minutes or gigabytes in the loaders:
    static constexpr int kMaxDepth = 100;              // nesting; the content needs 16
    static constexpr size_t kMaxFileBytes = 4u << 20;  // the largest file is 48 KB
    static constexpr size_t kMaxStringBytes = 4096;    // a key or a text; the longest is 95
    static constexpr size_t kMaxArrayItems = 10000;    // the longest list has 178
    static constexpr size_t kMaxObjectMembers = 1000;  // the largest object has 23

    // Parses `text`; `file` only names errors. On failure `doc` is null and one error
    // is added.
    static bool Parse(std::string_view text, const std::string& file, json& doc, ContentErrors& errors);
    // Reads and parses an asset (a path under the assets folder, already checked safe).
    static bool ReadAsset(const std::string& assetPath, json& doc, ContentErrors& errors);
    // Reads and parses any file, named in errors as given (a tap script).
    static bool ReadFile(const std::string& file, json& doc, ContentErrors& errors);
    // The bytes of a file; "no such file", "is a folder, not a file" or "cannot read".
    static bool ReadBytes(const std::string& file, std::string& text, std::string& error);

    // Value checks: false (leaving `out` alone) when `j` is not what is asked for.
    static bool Float(const json& j, float& out);  // finite, and within a float's range
    static bool Int(const json& j, long long lo, long long hi, int& out);
    static bool Floats(const json& j, float* out, int count);
    // A colour as content writes it: [r, g, b] or [r, g, b, a], or "#rrggbb(aa)".
    static bool ColorValue(const json& j, Color& out);

    // "a string", "an integer", ... for "expected X, got Y".
    static std::string TypeName(const json& j);
    // A JSON pointer one step deeper, with '~' and '/' in keys escaped.
    static std::string Child(const std::string& path, const std::string& key);
    static std::string Child(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }
};

}  // namespace sf
