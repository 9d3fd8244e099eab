/*
 * Turns parsed JSON into objects of an inert scene and gathers mistakes in the caller's list, so
 * one pass can report many. The entry points set up a shared context; entries are then built
 * recursively, either from scratch or by cloning a template, and a visitor writes authored values
 * into the fields. References wait in the context until the objects exist. Finishing a scene or
 * template resolves them, runs the game's rules if nothing has failed, and clears the scene
 * otherwise. Applying fields to an existing component or record uses the same visitor but skips
 * that finishing step.
 */
#include "platform/ContentLoader.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/ContentRules.h"
#include "platform/JsonReader.h"
#include "platform/Template.h"

namespace sf {

using json = nlohmann::json;

std::string ContentLoader::JoinErrors(const std::vector<ContentError>& errors) { return ToLines(errors); }

namespace {

struct PendingRef {
    // Points into a component already attached to the scene, so that component must stay alive
    // until ResolveReferences has run.
    RefBase* ref;
    std::string target;
    // Where the reference was written, kept because the reader has moved on by the time a dangling
    // target is found.
    std::string path;
};

// A component read from this file, for the game's rules once the file is complete.
struct ReadComponent {
    Component* component;
    std::string path;
    // Points into the parsed document, which must therefore outlive Finish. For a template
    // override it holds just the override's values, not the component's full set.
    const json* authored;
};

// Templates inside templates, each loading the next while the one above waits.
constexpr size_t kMaxTemplateDepth = 16;
// Objects inside objects in one file. Files are held to this by the JSON reader's
// nesting limit; JSON built in memory is held here, before the recursion.
constexpr int kMaxObjectDepth = JsonReader::kMaxDepth / 2;

// Everything one file's load shares: where errors go, the ids seen, the references
// to resolve once every object exists.
struct FileContext {
    // The display form of the path, used to name the file in errors and not to open it.
    std::string file;
    Scene& scene;
    std::vector<ContentError>& errors;
    // Ids belong to one file. A template is read with its own context, so its inner ids are not
    // visible to the file that instances it; the instance's own id is.
    std::map<std::string, GameObject*> ids;
    std::vector<PendingRef> refs;
    std::vector<ReadComponent> read;
    int depth = 0;  // of the entry being built

    void Error(const std::string& path, std::string message) { errors.push_back({file, path, std::move(message), {}}); }
};

std::string TypeNameOf(const json& j) { return JsonReader::TypeName(j); }

bool ReadFloats(const json& j, float* out, int n) { return JsonReader::Floats(j, out, n); }

}  // namespace

bool ReadColorJson(const json& j, Color& c) { return JsonReader::ColorValue(j, c); }

namespace {

// Reads authored fields from JSON into a component or record, through its Visit.
class FieldReader final : public FieldVisitor {
public:
    // The first frame is the object being read. Nested lists and records push and pop their own
    // frames in pairs, so it is on top again when ReportUnknown runs.
    FieldReader(FileContext& ctx, const json& node, std::string path) : ctx_(ctx) {
        frames_.push_back({&node, std::move(path), {}});
    }

    // Keys of the top object nobody asked for, reported as unknown fields.
    void ReportUnknown(const std::set<std::string>& allowed) { ReportUnknownIn(frames_.back(), allowed); }

    void Int(const char* name, int& v) override {
        Read(
            name, [&](const json& j) { return JsonReader::Int(j, INT32_MIN, INT32_MAX, v); }, "an integer");
    }
    void Float(const char* name, float& v) override {
        Read(
            name, [&](const json& j) { return JsonReader::Float(j, v); }, "a number within a float's range");
    }
    void Bool(const char* name, bool& v) override {
        Read(
            name,
            [&](const json& j) {
                if (!j.is_boolean()) return false;
                v = j.get<bool>();
                return true;
            },
            "true or false");
    }
    void String(const char* name, std::string& v) override {
        Read(
            name,
            [&](const json& j) {
                if (!j.is_string()) return false;
                v = j.get<std::string>();
                return true;
            },
            "a string");
    }
    void Floats(const char* name, float* v, int n) override {
        // The temporary string behind c_str() lives until the whole call to Read has ended, so the
        // pointer stays valid while the message is built.
        Read(
            name, [&](const json& j) { return ReadFloats(j, v, n); },
            ("an array of " + std::to_string(n) + " numbers").c_str());
    }
    void Rotation(const char* name, Quat& q) override {
        Read(
            name,
            [&](const json& j) {
                // Angles are read into a local first, so a malformed array leaves the quaternion
                // as it was. Passing &e.x with a count of 3 relies on x, y and z lying next to
                // each other.
                Vec3 e;
                if (!ReadFloats(j, &e.x, 3)) return false;
                q = math::Euler(e);
                return true;
            },
            "Euler angles [x, y, z] in degrees");
    }
    void ColorValue(const char* name, Color& c) override {
        Read(
            name, [&](const json& j) { return ReadColorJson(j, c); }, "a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
    }
    // Matches the text exactly against the table and stores the paired number. With no match the
    // field keeps its value and the error lists the accepted names, so a table of "A" and "B"
    // gives "(one of: A, B)".
    void Enum(const char* name, int& v, const EnumTableT& table) override {
        const json* j = Fetch(name);
        if (!j) return;
        if (j->is_string()) {
            for (auto& [value, text] : table)
                if (*j == text) {
                    v = value;
                    return;
                }
            std::string names;
            for (auto& [value, text] : table) names += (names.empty() ? "" : ", ") + std::string(text);
            ctx_.Error(Path(name), "unknown value \"" + j->get<std::string>() + "\" (one of: " + names + ")");
        } else {
            ctx_.Error(Path(name), "expected a name, got " + TypeNameOf(*j));
        }
    }
    void Reference(const char* name, RefBase& ref) override {
        const json* j = Fetch(name);
        if (!j) return;
        // Null takes effect at once because there is nothing to look up. In an override this is
        // how a reference set by the template is removed.
        if (j->is_null()) {
            ref.SetTarget(nullptr);
        } else if (j->is_object() && j->size() == 1 && j->contains("ref") && (*j)["ref"].is_string()) {
            // The target may be an object further down the file, so the lookup waits for
            // ResolveReferences.
            ctx_.refs.push_back({&ref, (*j)["ref"].get<std::string>(), Path(name)});
        } else {
            ctx_.Error(Path(name), "expected a reference {\"ref\": \"id\"} or null, got " + TypeNameOf(*j));
        }
    }
    void Asset(const char* name, AssetSlotBase& slot) override {
        const json* j = Fetch(name);
        if (!j) return;
        if (j->is_null()) {
            slot.Clear();
        } else if (j->is_string()) {
            ContentErrors assetErrors;
            if (!slot.Load(j->get<std::string>(), assetErrors)) {
                // This error is added unconditionally, before the asset's own mistakes are merged.
                // When the same broken asset was already reported, AddOnce may add nothing, and
                // this line is what still makes the error count grow, which is how the load knows
                // it failed.
                ctx_.Error(Path(name),
                           std::string("cannot load ") + slot.Kind() + " \"" + j->get<std::string>() + "\"");
                AddOnce(ctx_.errors, std::move(assetErrors));
            }
        } else {
            ctx_.Error(Path(name), std::string("expected the path of a ") + slot.Kind() + ", got " + TypeNameOf(*j));
        }
    }
    void List(const char* name, ListAccess& list) override {
        const json* j = Fetch(name);
        if (!j) return;
        if (!j->is_array()) {
            ctx_.Error(Path(name), "expected an array, got " + TypeNameOf(*j));
            return;
        }
        // Taken before any frame is pushed, because Path works from the top frame and would
        // otherwise start from an element.
        std::string base = Path(name);
        // Sized before the first element is visited: a reference inside an element queues its own
        // address, which would go stale if the storage grew during the loop.
        list.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // The element's frame gives it an indexed path: under
            // "/objects/0/components/1/points", the third element is ".../points/2". A visit with
            // a null name then reads this node itself.
            frames_.push_back({&(*j)[i], base + "/" + std::to_string(i), {}});
            frames_.back().isElement = true;
            list.VisitElement(i, *this);
            frames_.pop_back();
        }
    }
    void Record(const char* name, RecordAccess& rec) override {
        const json* j = Fetch(name);
        if (!j) return;
        if (!j->is_object()) {
            ctx_.Error(Path(name), "expected an object, got " + TypeNameOf(*j));
            return;
        }
        // For a list element the name is null, so the record's frame has the same path as the
        // element's frame but its own set of used keys.
        frames_.push_back({j, Path(name), {}});
        rec.VisitFields(*this);
        // Must run before the pop, since the keys that were asked for are stored in this frame.
        // Nothing extra is allowed here, unlike on a component, where "type" or "enabled" may also
        // appear.
        ReportUnknownIn(frames_.back(), {});
        frames_.pop_back();
    }

private:
    struct Frame {
        const json* node;
        std::string path;
        // The keys that some field asked for; whatever is left over in the node is reported as
        // unknown.
        std::set<std::string> used;
        bool isElement = false;
    };

    // The JSON for a field: a named member of the current object, or the current
    // node itself for a list element (null name). Absent fields keep their default.
    const json* Fetch(const char* name) {
        Frame& f = frames_.back();
        if (!name) return f.node;
        if (!f.node->is_object()) return nullptr;
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        // Marked as used before the value is checked, so a known field with a wrong value gives
        // one error and is not reported as unknown as well.
        f.used.insert(name);
        return &*it;
    }
    // Call it while the frame that holds the field is on top. A null name gives the path of the
    // current node.
    std::string Path(const char* name) const {
        const Frame& f = frames_.back();
        return name ? f.path + "/" + name : f.path;
    }
    template <class F>
    void Read(const char* name, F&& parse, const char* expected) {
        const json* j = Fetch(name);
        if (!j) return;
        // A primitive value is added to the message as JSON text, so a 7 in a true-or-false field
        // shows up as 7. Arrays and objects are described by type alone, which keeps the line
        // short.
        if (!parse(*j))
            ctx_.Error(Path(name), std::string("expected ") + expected + ", got " + TypeNameOf(*j) +
                                       (j->is_primitive() ? " " + j->dump() : ""));
    }
    void ReportUnknownIn(const Frame& f, const std::set<std::string>& allowed) {
        if (!f.node->is_object()) return;
        for (auto& [key, value] : f.node->items())
            if (!f.used.count(key) && !allowed.count(key)) ctx_.Error(f.path + "/" + key, "unknown field");
    }

    FileContext& ctx_;
    std::vector<Frame> frames_;
};

// Keys of an entry built from scratch. "overrides" is absent because it has a meaning only next to
// "template".
const std::set<std::string> kObjectKeys = {"id",       "name",     "tag",   "layer",      "active",
                                           "position", "rotation", "scale", "components", "children"};
// "components" is left out, so writing it on an instance is an unknown field; a template's
// components are changed through "overrides".
const std::set<std::string> kInstanceKeys = {"id",       "name",  "tag",      "layer",     "active",  "position",
                                             "rotation", "scale", "template", "overrides", "children"};
// Separates object properties from component names inside an override. Any other key, "id" and
// "children" included, is looked up as a component type on that object.
const std::set<std::string> kOverrideObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Shared by new objects, template instances and overrides. A key that is absent or malformed
// leaves the current value, which is how an instance keeps what its template set.
void ReadObjectProperties(FileContext& ctx, const json& j, const std::string& path, GameObject& obj) {
    // Call it just for a key known to be present, because it indexes the const JSON to name the
    // type found.
    auto bad = [&](const char* key, const char* expected) {
        ctx.Error(path + "/" + key, std::string("expected ") + expected + ", got " + TypeNameOf(j[key]));
    };
    if (j.contains("name")) {
        if (j["name"].is_string())
            obj.name = j["name"].get<std::string>();
        else
            bad("name", "a string");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            obj.tag = j["tag"].get<std::string>();
        else
            bad("tag", "a string");
    }
    if (j.contains("layer")) {
        // Read into a local so that a refused value, such as 32, does not reach the object.
        int layer = 0;
        if (JsonReader::Int(j["layer"], 0, 31, layer))
            obj.layer = layer;
        else
            bad("layer", "a layer number 0..31");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            obj.SetActive(j["active"].get<bool>());
        else
            bad("active", "true or false");
    }
    // Reused for the three vectors below; each use follows a successful read that has filled all
    // three numbers.
    Vec3 v;
    if (j.contains("position")) {
        if (ReadFloats(j["position"], &v.x, 3))
            obj.transform().SetLocalPosition(v);
        else
            bad("position", "[x, y, z]");
    }
    if (j.contains("rotation")) {
        if (ReadFloats(j["rotation"], &v.x, 3))
            obj.transform().SetLocalRotation(math::Euler(v));
        else
            bad("rotation", "Euler angles [x, y, z] in degrees");
    }
    if (j.contains("scale")) {
        if (ReadFloats(j["scale"], &v.x, 3))
            obj.transform().SetLocalScale(v);
        else
            bad("scale", "[x, y, z]");
    }
}

// Reads the fields the component visits, then "enabled", which the loader handles itself.
// `allowed` names further keys the caller has dealt with: "type" for an entry in a component list,
// nothing for an override.
void ReadComponentFields(FileContext& ctx, Component& c, const json& j, const std::string& path,
                         const std::set<std::string>& allowed) {
    FieldReader reader(ctx, j, path);
    c.VisitFields(reader);
    if (j.contains("enabled")) {
        if (j["enabled"].is_boolean())
            c.SetEnabled(j["enabled"].get<bool>());
        else
            ctx.Error(path + "/enabled", "expected true or false, got " + TypeNameOf(j["enabled"]));
    }
    std::set<std::string> keys = allowed;
    // The reader never asked for "enabled", so without this it would be reported as an unknown
    // field.
    keys.insert("enabled");
    reader.ReportUnknown(keys);
    // Queued even when a field was wrong; that does no harm, because Finish skips the rules once
    // there is an error.
    ctx.read.push_back({&c, path, &j});
}

// A bad entry is reported and skipped, so the components after it are still read and their
// mistakes appear in the same pass.
void ReadComponents(FileContext& ctx, const json& list, const std::string& path, GameObject& obj) {
    if (!list.is_array()) {
        ctx.Error(path, "expected an array of components, got " + TypeNameOf(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        std::string cpath = path + "/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error(cpath, "expected a component {\"type\": \"Name\", ...}");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        const ComponentType* ct = ComponentRegistry::Find(type);
        if (!ct) {
            ctx.Error(cpath + "/type", "unknown component \"" + type + "\"");
            continue;
        }
        // Attached before its fields are read, and without running handlers, since at this point
        // the fields still hold their defaults and references are unresolved.
        Component* c = obj.AttachWithoutHandlers(ct->create());
        ReadComponentFields(ctx, *c, cj, cpath, {"type"});
    }
}

void RegisterId(FileContext& ctx, const json& j, const std::string& path, GameObject* obj) {
    if (!j.contains("id")) return;
    // A slash is refused because a reference splits its target at the first one: an id "a/b" would
    // be looked up as "a" with a child "b".
    if (!j["id"].is_string() || j["id"].get<std::string>().empty() ||
        j["id"].get<std::string>().find('/') != std::string::npos) {
        ctx.Error(path + "/id", "expected a non-empty id without '/'");
        return;
    }
    std::string id = j["id"].get<std::string>();
    // emplace keeps the first object under a repeated id, so references go on pointing to that one
    // while the error is recorded.
    if (!ctx.ids.emplace(id, obj).second) ctx.Error(path + "/id", "duplicate id \"" + id + "\"");
}

GameObject* BuildEntry(FileContext& ctx, const json& j, const std::string& path, Transform* parent);

void BuildChildren(FileContext& ctx, const json& j, const std::string& path, GameObject& obj) {
    if (!j.contains("children")) return;
    const json& kids = j["children"];
    if (!kids.is_array()) {
        ctx.Error(path + "/children", "expected an array of objects, got " + TypeNameOf(kids));
        return;
    }
    // The result is ignored on purpose: a child that cannot be built has already added its error,
    // and its siblings are still read.
    for (size_t i = 0; i < kids.size(); ++i)
        BuildEntry(ctx, kids[i], path + "/children/" + std::to_string(i), &obj.transform());
}

// Applies changes to the cloned tree, keyed by child path. An empty key means the root of the
// instance, and "Body/Head" means the child Head of the child Body.
void ApplyOverrides(FileContext& ctx, const json& overrides, const std::string& path, GameObject& root) {
    if (!overrides.is_object()) {
        ctx.Error(path, "expected an object of overrides keyed by child path, got " + TypeNameOf(overrides));
        return;
    }
    for (auto& [childPath, changes] : overrides.items()) {
        std::string opath = path + "/" + childPath;
        Transform* t = childPath.empty() ? &root.transform() : root.transform().Find(childPath);
        if (!t) {
            ctx.Error(opath, "no child \"" + childPath + "\" in the template");
            continue;
        }
        if (!changes.is_object()) {
            ctx.Error(opath, "expected an object of changes, got " + TypeNameOf(changes));
            continue;
        }
        GameObject& obj = t->gameObject();
        ReadObjectProperties(ctx, changes, opath, obj);
        for (auto& [key, value] : changes.items()) {
            if (kOverrideObjectKeys.count(key)) continue;
            Component* target = nullptr;
            // Takes the first component whose type name matches, so a second one of the same type
            // on that object cannot be addressed from an override.
            for (auto& c : obj.components())
                if (key == c->TypeName()) {
                    target = c.get();
                    break;
                }
            if (!target) {
                ctx.Error(opath + "/" + key,
                          "unknown field (not an object property nor a component on \"" + obj.name + "\")");
                continue;
            }
            if (!value.is_object()) {
                ctx.Error(opath + "/" + key, "expected an object of field values, got " + TypeNameOf(value));
                continue;
            }
            ReadComponentFields(ctx, *target, value, opath + "/" + key, {});
        }
    }
}

// A thread-wide stack of templates being loaded, to catch a template that includes itself.
std::vector<std::string>& LoadingTemplates() {
    // One stack per thread, so templates loading on different threads are not mistaken for an
    // inclusion cycle.
    static thread_local std::vector<std::string> stack;
    return stack;
}

// Loads the template, clones its tree under `parent` and edits the clone. If the template cannot
// be loaded, the entry's id is never registered, so references to it are reported as dangling too.
GameObject* BuildInstance(FileContext& ctx, const json& j, const std::string& path, Transform* parent) {
    const json& tj = j["template"];
    if (!tj.is_string()) {
        ctx.Error(path + "/template", "expected the path of a template, got " + TypeNameOf(tj));
        return nullptr;
    }
    std::string tpath = tj.get<std::string>();
    ContentErrors templateErrors;
    auto t = AssetDatabase::Load<Template>(tpath, templateErrors);
    if (!t) {
        // Added directly, so this file counts as failed even when AddOnce finds that the
        // template's own mistakes are already in the list.
        ctx.Error(path + "/template", "cannot load template \"" + tpath + "\"");
        AddOnce(ctx.errors, std::move(templateErrors));
        return nullptr;
    }
    GameObject* obj = CloneTree(*t->root, ctx.scene, parent);
    for (auto& [key, value] : j.items())
        if (!kInstanceKeys.count(key)) ctx.Error(path + "/" + key, "unknown field");
    ReadObjectProperties(ctx, j, path, *obj);
    RegisterId(ctx, j, path, obj);
    // Runs after the instance's own properties, so an override of the root wins over them. It also
    // runs before the instance's extra children are built, so override paths can match only what
    // the template brought.
    if (j.contains("overrides")) ApplyOverrides(ctx, j["overrides"], path + "/overrides", *obj);
    BuildChildren(ctx, j, path, *obj);
    return obj;
}

GameObject* BuildEntryAt(FileContext& ctx, const json& j, const std::string& path, Transform* parent);

GameObject* BuildEntry(FileContext& ctx, const json& j, const std::string& path, Transform* parent) {
    // Depth is 0 for a top entry, so exactly kMaxObjectDepth levels are accepted and the next one
    // is refused before it recurses.
    if (ctx.depth >= kMaxObjectDepth) {
        ctx.Error(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    ++ctx.depth;
    GameObject* obj = BuildEntryAt(ctx, j, path, parent);
    --ctx.depth;
    return obj;
}

GameObject* BuildEntryAt(FileContext& ctx, const json& j, const std::string& path, Transform* parent) {
    if (!j.is_object()) {
        ctx.Error(path, "expected an object entry, got " + TypeNameOf(j));
        return nullptr;
    }
    if (j.contains("template")) return BuildInstance(ctx, j, path, parent);
    for (auto& [key, value] : j.items())
        if (!kObjectKeys.count(key)) ctx.Error(path + "/" + key, "unknown field");
    // "GameObject" stays as the name when the entry gives none. The object exists before its
    // children, which need its transform as their parent.
    GameObject* obj = ctx.scene.CreateObject("GameObject", parent);
    ReadObjectProperties(ctx, j, path, *obj);
    RegisterId(ctx, j, path, obj);
    if (j.contains("components")) ReadComponents(ctx, j["components"], path + "/components", *obj);
    BuildChildren(ctx, j, path, *obj);
    return obj;
}

// Runs after the whole file is built, so the order of objects in it does not matter. Failures are
// reported per reference and the loop goes on.
void ResolveReferences(FileContext& ctx) {
    for (auto& p : ctx.refs) {
        // For "enemy1/Body/Head" the slash is at 6, so the id is "enemy1" and the rest from
        // position 7 is "Body/Head". For "door" no slash is found, substr takes the whole string,
        // and the length test below skips the child lookup.
        std::string id = p.target.substr(0, p.target.find('/'));
        auto it = ctx.ids.find(id);
        if (it == ctx.ids.end()) {
            ctx.Error(p.path, "dangling reference: no object with id \"" + id + "\" in this file");
            continue;
        }
        GameObject* obj = it->second;
        if (id.size() < p.target.size()) {
            Transform* t = obj->transform().Find(p.target.substr(id.size() + 1));
            if (!t) {
                ctx.Error(p.path,
                          "dangling reference: \"" + id + "\" has no child \"" + p.target.substr(id.size() + 1) + "\"");
                continue;
            }
            obj = &t->gameObject();
        }
        // The reference itself picks what it needs from the object, a component of its type for
        // example; null means the object has none.
        Tracked* target = p.ref->ResolveOn(obj);
        if (!target) {
            ctx.Error(p.path, "reference \"" + p.target + "\": the object has no " + p.ref->TypeLabel());
            continue;
        }
        p.ref->SetTarget(target);
    }
}

bool ParseFile(const std::string& assetPath, json& doc, std::vector<ContentError>& errors) {
    return JsonReader::ReadAsset(assetPath, doc, errors);
}

// The game's rules look at a file only once it reads cleanly: on a half-read file
// they would repeat the reading mistakes in other words.
void CheckRules(FileContext& ctx) {
    for (const ReadComponent& r : ctx.read) {
        // The report gets the same error list, so a refusal by a rule raises the count that Finish
        // compares afterwards.
        RuleReport report(ctx.file, r.path, r.authored, ctx.errors);
        ContentRules::Check(*r.component, report);
    }
}

// Success is judged by whether the list grew, not by whether it is empty, because the caller may
// pass in errors from other files: a list that arrives with 2 and still has 2 means this file is
// fine. The count is tested again after the rules, as they can add errors of their own.
bool Finish(FileContext& ctx, size_t errorsBefore) {
    ResolveReferences(ctx);
    if (ctx.errors.size() == errorsBefore) CheckRules(ctx);
    if (ctx.errors.size() == errorsBefore) return true;
    // Any error empties the scene, so objects from a partly valid file do not remain in it.
    ctx.scene.Clear(false);
    return false;
}

}  // namespace

bool ContentLoader::LoadSceneJson(const json& doc, const std::string& file, Scene& out,
                                  std::vector<ContentError>& errors) {
    size_t before = errors.size();
    FileContext ctx{file, out, errors, {}, {}, {}};
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        // Returns without Finish because no object has been built yet.
        ctx.Error("", "a scene file is an object with an array \"objects\"");
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "objects") ctx.Error("/" + key, "unknown field");
    const json& objects = doc["objects"];
    // Recorded with a rule name, unlike the reading mistakes. The loop below then does nothing,
    // and Finish fails the load because the count has grown.
    if (objects.empty())
        errors.push_back({file, "/objects", "a scene needs at least one object", "a scene has objects"});
    for (size_t i = 0; i < objects.size(); ++i) BuildEntry(ctx, objects[i], "/objects/" + std::to_string(i), nullptr);
    return Finish(ctx, before);
}

bool ContentLoader::LoadScene(const std::string& assetPath, Scene& out, std::vector<ContentError>& errors) {
    json doc;
    // On a failed parse `out` has not been touched yet.
    if (!ParseFile(assetPath, doc, errors)) return false;
    return LoadSceneJson(doc, AssetDatabase::DisplayPath(assetPath), out, errors);
}

bool ContentLoader::LoadTemplate(const std::string& assetPath, Scene& out, GameObject*& root,
                                 std::vector<ContentError>& errors) {
    auto& stack = LoadingTemplates();
    std::string file = AssetDatabase::DisplayPath(assetPath);
    // The stack holds the templates whose entries are being built on this thread. Finding this
    // path among them means the file includes itself, directly or through others.
    for (auto& p : stack)
        if (p == assetPath) {
            errors.push_back({file, "", "the template includes itself", {}});
            return false;
        }
    // With 16 templates already waiting, the next one is refused, which bounds the recursion even
    // when no path repeats.
    if (stack.size() >= kMaxTemplateDepth) {
        errors.push_back({file, "", "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep", {}});
        return false;
    }
    json doc;
    if (!ParseFile(assetPath, doc, errors)) return false;
    size_t before = errors.size();
    FileContext ctx{file, out, errors, {}, {}, {}};
    // Pushed just around the build, where nested templates are loaded. Leaving the path on the
    // stack afterwards would make a later load of the same template look like a cycle.
    stack.push_back(assetPath);
    // The document is itself the entry, so paths in its errors start at the file's root, as in
    // "/components/0".
    root = BuildEntry(ctx, doc, "", nullptr);
    stack.pop_back();
    // Finish comes first so that it runs even when root is null; testing root first would skip the
    // remaining reports and the clearing of the scene.
    bool ok = Finish(ctx, before) && root;
    // On failure the scene has been cleared, so the pointer must not be handed out.
    if (!ok) root = nullptr;
    return ok;
}

// Accepted values are written straight into the component, so on failure it keeps those that were
// read before or after the bad one. The game's rules are not run here.
bool ContentLoader::ApplyFields(Component& c, const json& fields, const std::string& file,
                                std::vector<ContentError>& errors) {
    size_t before = errors.size();
    // Present because the context needs a scene; reading fields creates no objects in it.
    Scene scratch;
    FileContext ctx{file, scratch, errors, {}, {}, {}};
    ReadComponentFields(ctx, c, fields, "", {});
    // There are no ids here to resolve against, so a queued reference is an error. A null
    // reference was already applied and passes.
    if (!ctx.refs.empty()) ctx.Error("", "references cannot be set outside a scene or template file");
    return errors.size() == before;
}

bool ContentLoader::ApplyRecordFields(RecordAccess& record, const json& fields, const std::string& file,
                                      std::vector<ContentError>& errors) {
    size_t before = errors.size();
    // Checked up front because the reader skips a node that is not an object without a word, which
    // would let it pass with no field read.
    if (!fields.is_object()) {
        errors.push_back({file, "", "expected an object, got " + TypeNameOf(fields), {}});
        return false;
    }
    Scene scratch;
    FileContext ctx{file, scratch, errors, {}, {}, {}};
    FieldReader reader(ctx, fields, "");
    record.VisitFields(reader);
    // Nothing extra is allowed: a plain record has no "type" or "enabled" unless it visits such a
    // field itself.
    reader.ReportUnknown({});
    if (!ctx.refs.empty()) ctx.Error("", "references cannot be set outside a scene or template file");
    return errors.size() == before;
}

}  // namespace sf
