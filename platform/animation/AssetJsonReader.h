#pragma once
// Strict reading of the animation assets' members over JsonReader. Every mistake is
// added to the caller's list naming the file and the JSON path
// ("assets/animations/run.clip.json: /curves/2/keys/0/time: expected a number, got
// string"), so one load reports all of a file's mistakes at once; unknown members are
// mistakes too, because a misspelt "hasExitTime" would otherwise be silently ignored.
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Math.h"

namespace sf {

class AssetJsonReader {
public:
    using json = nlohmann::json;

    // `file` as errors show it: "assets/animations/run.clip.json". Mistakes go to `errors`.
    AssetJsonReader(std::string file, ContentErrors& errors)
            : file_(std::move(file)), errors_(errors), start_(errors.size()) {}

    // Parses `text`; on a syntax error records it and returns a null document.
    json Parse(const std::string& text);

    void Error(const std::string& path, const std::string& message);
    // No mistake since this reader was made.
    bool ok() const { return errors_.size() == start_; }
    size_t errorCount() const { return errors_.size() - start_; }
    ContentErrors& errors() const { return errors_; }

    // True when `j` is an object whose members are all in `allowed`; each other
    // member is an error.
    bool Object(const json& j, const std::string& path, std::initializer_list<const char*> allowed);
    bool Array(const json& j, const std::string& path);

    // Member readers: a missing optional member leaves `out` as it was and returns
    // false; a missing required one or a wrong type is an error.
    bool Number(const json& obj, const char* name, const std::string& path, float& out, bool required);
    bool Integer(const json& obj, const char* name, const std::string& path, int& out, bool required);
    bool Bool(const json& obj, const char* name, const std::string& path, bool& out, bool required);
    bool String(const json& obj, const char* name, const std::string& path, std::string& out, bool required);

    // Value readers for an element at `path`.
    bool Floats(const json& j, const std::string& path, float* out, int count);
    bool ColorValue(const json& j, const std::string& path, Color& out);

    static std::string TypeName(const json& j);
    static std::string Join(const std::string& path, const char* name) { return path + "/" + name; }
    static std::string Join(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

private:
    const json* Member(const json& obj, const char* name, const std::string& path, bool required);
    std::string file_;
    ContentErrors& errors_;
    size_t start_;
};

}  // namespace sf
