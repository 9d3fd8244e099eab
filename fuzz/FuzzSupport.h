#pragma once
// What every fuzz target shares: one engine for the run, the shipped assets as the
// folder references resolve in (so an input may name real templates, materials and
// sounds), a quiet log, and the input as JSON through the one reader the game uses.
//
// A target only reports back by crashing: libFuzzer with AddressSanitizer and
// UndefinedBehaviorSanitizer turns any crash, leak, hang or undefined behaviour into
// a saved input. A refused input is the expected outcome, not a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace sf::fuzz {

inline void Setup() {
    static std::unique_ptr<Engine> engine = [] {
        Log::SetEcho(false);
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
        return std::make_unique<Engine>();
    }();
    // The log keeps what it was told; a long run must not grow it.
    Log::Clear();
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The input as JSON, or false when the reader refuses it.
inline bool ParseInput(const uint8_t* data, size_t size, nlohmann::json& doc) {
    Setup();
    ContentErrors errors;
    return JsonReader::Parse(Text(data, size), "fuzz.json", doc, errors);
}

}  // namespace sf::fuzz
