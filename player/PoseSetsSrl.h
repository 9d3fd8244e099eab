#pragma once
// A collection of named poses, saved and read back as JSON through the records' one
// field list.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ContentLoader.h"
#include "player/PoseSetSrl.h"

namespace sf {

struct PoseSetsSrl {
    std::vector<PoseSetSrl> Sets;

    template <class V>
    void Visit(V& v) {
        v("Sets", Sets);
    }

    nlohmann::json Save();
    // Reads `doc` into this collection; on error names `file` and the JSON path.
    bool Load(const nlohmann::json& doc, const std::string& file, std::vector<ContentError>& errors);
};

}  // namespace sf
