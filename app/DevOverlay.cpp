/*
 * Draws the developer windows with ImGui: the scene tree, the fields of the selected object, the
 * time controls and the stored preferences. A click in the tree sets the selection that the
 * inspector reads. Editing works on live data: widgets either write straight into the engine's
 * fields or change a local copy that is handed to a setter. Everything is redrawn from current
 * state on each call, so the selection and the visible flag are what the overlay itself carries
 * over.
 */
#include "app/DevOverlay.h"

#include <imgui.h>

#include <string>

#include "core/SaveKeys.h"
#include "platform/Fields.h"
#include "platform/PrefsStore.h"
#include "platform/render/RenderFrame.h"

namespace sf::app {

namespace {

// Shows and edits authored fields with ImGui widgets: one more visitor of the same
// Visit lists that content loading uses.
class InspectorVisitor final : public FieldVisitor {
public:
    // The widget edits the component's own variable through the reference, so a change is in force
    // at once, with no apply step.
    void Int(const char* name, int& v) override { ImGui::DragInt(Label(name), &v); }
    void Float(const char* name, float& v) override { ImGui::DragFloat(Label(name), &v, 0.01f); }
    void Bool(const char* name, bool& v) override { ImGui::Checkbox(Label(name), &v); }
    void String(const char* name, std::string& v) override { ImGui::Text("%s: %s", Name(name), v.c_str()); }
    // Any n other than 2 or 3 is drawn as four numbers, so `v` must then point at four floats.
    void Floats(const char* name, float* v, int n) override {
        if (n == 2)
            ImGui::DragFloat2(Label(name), v, 0.01f);
        else if (n == 3)
            ImGui::DragFloat3(Label(name), v, 0.01f);
        else
            ImGui::DragFloat4(Label(name), v, 0.01f);
    }
    void Rotation(const char* name, Quat& q) override {
        // The angles are worked out afresh on each draw and turned back only after an edit.
        // Writing back every time would put an untouched rotation through two conversions per
        // frame.
        Vec3 e = math::ToEuler(q);
        if (ImGui::DragFloat3(Label(name), &e.x, 0.5f)) q = math::Euler(e);
    }
    // ImGui reads and writes four floats from &c.r on, so the colour's channels must lie next to
    // each other in memory.
    void ColorValue(const char* name, Color& c) override { ImGui::ColorEdit4(Label(name), &c.r); }
    void Enum(const char* name, int& v, const EnumTableT& table) override {
        // Shown when the value is not in the table; the value itself stays as it is until an entry
        // is picked.
        const char* current = "?";
        for (auto& [value, text] : table)
            if (value == v) current = text;
        if (ImGui::BeginCombo(Label(name), current)) {
            for (auto& [value, text] : table)
                if (ImGui::Selectable(text, value == v)) v = value;
            ImGui::EndCombo();
        }
    }
    void Reference(const char* name, RefBase& ref) override {
        Tracked* t = ref.Target();
        ImGui::Text("%s: %s", Name(name), t ? ref.TypeLabel() : "(none)");
    }
    void Asset(const char* name, AssetSlotBase& slot) override {
        ImGui::Text("%s: %s", Name(name), slot.Path().empty() ? "(none)" : slot.Path().c_str());
    }
    void List(const char* name, ListAccess& list) override {
        if (ImGui::TreeNode(Label(name), "%s [%zu]", Name(name), list.Size())) {
            for (size_t i = 0; i < list.Size(); ++i) {
                // Elements may share a label, as unnamed ones all become "item". The index on the
                // id stack keeps their widgets apart.
                ImGui::PushID(int(i));
                list.VisitElement(i, *this);
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
    }
    void Record(const char* name, RecordAccess& rec) override {
        // A closed node visits none of its fields. TreePop belongs inside the branch, because
        // ImGui pushes a level only when TreeNode returns true.
        if (ImGui::TreeNode(Label(name), "%s", Name(name))) {
            rec.VisitFields(*this);
            ImGui::TreePop();
        }
    }

private:
    static const char* Name(const char* name) { return name ? name : "item"; }
    // ImGui labels double as ids; "##" keeps list items apart.
    const char* Label(const char* name) {
        // One buffer serves every label, so the returned pointer is good only until the next call.
        // Each widget must use it before nested fields are visited.
        label_ = Name(name);
        return label_.c_str();
    }
    std::string label_;
};

}  // namespace

void DevOverlay::Draw(Engine& engine, const FrameStats* stats, double frameMs) {
    if (!visible) return;
    // The tree comes before the inspector, so an object clicked in this frame is inspected in the
    // same frame.
    DrawHierarchy(engine);
    DrawInspector();
    DrawTime(engine, stats, frameMs);
    DrawPrefs();
}

void DevOverlay::DrawHierarchy(Engine& engine) {
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({260, 420}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Hierarchy")) {
        ImGui::Text("scene: %s, %zu objects", engine.scene().name.c_str(), engine.scene().ObjectCount());
        for (GameObject* root : engine.scene().Roots()) DrawNode(*root);
    }
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window, so
    // it stays outside the branch.
    ImGui::End();
}

void DevOverlay::DrawNode(GameObject& obj) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (obj.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &obj) flags |= ImGuiTreeNodeFlags_Selected;
    // Inactive objects are greyed out. The push here and the pop below test the same state, and
    // the two must match or the colour would leak into later items.
    if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1));
    // The object's address is the node's id, so siblings with the same name open and close
    // separately.
    bool open = ImGui::TreeNodeEx(&obj, flags, "%s", obj.name.c_str());
    if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) selected_ = Ref<GameObject>(&obj);
    if (open) {
        for (Transform* c : obj.transform().children()) DrawNode(c->gameObject());
        ImGui::TreePop();
    }
}

void DevOverlay::DrawInspector() {
    GameObject* obj = selected_.get();
    if (!obj) return;
    ImGui::SetNextWindowPos({8, 440}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, 360}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        // The checkbox works on a copy, and the change goes through SetActive rather than into a
        // field. The position below is handled the same way.
        bool active = obj->activeSelf();
        if (ImGui::Checkbox(obj->name.c_str(), &active)) obj->SetActive(active);
        ImGui::Text("tag %s, layer %d", obj->tag.c_str(), obj->layer);
        Vec3 p = obj->transform().localPosition();
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) obj->transform().SetLocalPosition(p);
        InspectorVisitor inspector;
        for (auto& c : obj->components()) {
            // The component's address scopes the ids, so two components of one type, or fields
            // with equal names, do not react to each other's edits.
            ImGui::PushID(c.get());
            if (ImGui::CollapsingHeader(c->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) c->VisitFields(inspector);
            ImGui::PopID();
        }
    }
    ImGui::End();
}

void DevOverlay::DrawTime(Engine& engine, const FrameStats* stats, double frameMs) {
    ImGui::SetNextWindowPos({280, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({250, 150}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Time")) {
        FrameTime& t = engine.time();
        // Bound to the engine's own time scale: 0 at the left end, 2 at the right.
        ImGui::SliderFloat("time scale", &t.timeScale, 0.f, 2.f);
        ImGui::Text("frame %llu, %.2f ms", t.frameCount, frameMs);
        // The caller may have no render figures to pass, in which case the line is left out.
        if (stats)
            ImGui::Text("draw calls %d, triangles %ld, render %.2f ms", stats->drawCalls, stats->triangles,
                        stats->cpuMs);
    }
    ImGui::End();
}

void DevOverlay::DrawPrefs() {
    ImGui::SetNextWindowPos({280, 170}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({250, 220}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Preferences")) {
        // The game's keys in the table's order, each with its lifetime; then whatever
        // else the file holds (an older or a newer release's key).
        for (const SaveKey& row : SaveKeys::All()) {
            const char* life = row.lifetime == KeyLifetime::Run ? "run" : "game";
            // The value is read only once the key is known to exist, so an absent key shows as
            // absent instead of as a number.
            if (Prefs().HasKey(row.text))
                ImGui::Text("%s = %d (%s)", row.text, Prefs().GetInt(row.text), life);
            else
                ImGui::TextDisabled("%s absent (%s)", row.text, life);
        }
        // Keys that the game's table knows are skipped, as the loop above has dealt with them.
        for (auto& [key, value] : Prefs().All())
            if (!SaveKeys::FindText(key)) ImGui::Text("%s = %d (not the game's)", key.c_str(), value);
    }
    ImGui::End();
}

}  // namespace sf::app
