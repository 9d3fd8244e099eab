/*
 * Turns the pose collection into JSON and back.
 */
#include "player/PoseSetsSrl.h"

#include <nlohmann/json.hpp>

#include "platform/JsonWriter.h"

namespace sf {

nlohmann::json PoseSetsSrl::Save() { return JsonWriter::WriteRecord(*this); }

bool PoseSetsSrl::Load(const nlohmann::json& doc, const std::string& file, std::vector<ContentError>& errors) {
    // Read into a local first, so a failed read leaves the current sets as they were.
    PoseSetsSrl read;
    if (!ContentLoader::ReadRecord(read, doc, file, errors)) return false;
    *this = std::move(read);
    return true;
}

}  // namespace sf
