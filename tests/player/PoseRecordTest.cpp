// Pose records: a pose taken from one hierarchy, saved as JSON and read back, puts
// another hierarchy into the same local pose; broken files name the place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "player/PoseSetsSrl.h"

namespace sf {
namespace {

class PoseRecords : public ::testing::Test {
protected:
    // Root/Body/Leg, the root placed at `at`, the leg with its own local pose.
    Transform& Figure(const std::string& name, Vec3 at, Vec3 legPosition, Vec3 legEuler) {
        GameObject* root = engine.scene().CreateObject(name);
        root->transform().SetPosition(at);
        GameObject* body = engine.scene().CreateObject("Body", &root->transform());
        GameObject* leg = engine.scene().CreateObject("Leg", &body->transform());
        leg->transform().SetLocalPosition(legPosition);
        leg->transform().SetLocalRotation(math::Euler(legEuler));
        return root->transform();
    }
    Engine engine;
};

TEST_F(PoseRecords, SavedPoseReadBackPutsAnotherFigureIntoItsLocalPose) {
    Transform& posed = Figure("Posed", {0, 0, 0}, {-0.12f, 0.78f, 0.05f}, {30, 10, -5});
    PoseSetsSrl sets;
    sets.Sets.emplace_back("Rest");
    sets.Sets[0].Add(posed, *posed.Find("Body/Leg"));
    const std::string text = sets.Save().dump();

    PoseSetsSrl read;
    std::vector<ContentError> errors;
    ASSERT_TRUE(read.Load(nlohmann::json::parse(text), "poses.json", errors)) << ContentLoader::JoinErrors(errors);
    ASSERT_EQ(read.Sets.size(), 1u);
    EXPECT_EQ(read.Sets[0].SetName, "Rest");
    ASSERT_EQ(read.Sets[0].Elements.size(), 1u);
    EXPECT_EQ(read.Sets[0].Elements[0].Name, "Leg");
    EXPECT_EQ(read.Sets[0].Elements[0].Path, "Body/Leg");

    // The other figure stands elsewhere with its leg kicked out: only local values move.
    Transform& other = Figure("Other", {5, 0, 3}, {0, 0.2f, 0.4f}, {-80, 0, 0});
    read.Sets[0].ApplyTo(other);
    const Transform& leg = *other.Find("Body/Leg");
    const Transform& original = *posed.Find("Body/Leg");
    EXPECT_LT(math::Distance(leg.localPosition(), original.localPosition()), 1e-6f);
    EXPECT_LT(math::Angle(leg.localRotation(), original.localRotation()), 1e-3f);
    EXPECT_LT(math::Distance(leg.position(), original.position() + Vec3(5, 0, 3)), 1e-5f)
        << "the parent decides the world pose";

    read.Sets[0].Elements[0].ApplyToOtherTransform(nullptr);  // an absent target is passed over
}

TEST_F(PoseRecords, BrokenFileNamesThePath) {
    PoseSetsSrl read;
    read.Sets.emplace_back("Kept");
    std::vector<ContentError> errors;
    const auto doc = nlohmann::json::parse(R"({"Sets": [{"SetName": "Rest", "Elements": [{"XPosition": "far"}]}]})");
    EXPECT_FALSE(read.Load(doc, "poses.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0].ToString(),
        "poses.json: /Sets/0/Elements/0/XPosition: expected a number within a float's range, got a string \"far\"");
    ASSERT_EQ(read.Sets.size(), 1u);
    EXPECT_EQ(read.Sets[0].SetName, "Kept") << "nothing half-read reaches the collection";
}

}  // namespace
}  // namespace sf
