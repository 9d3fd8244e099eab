/*
 * Builds JSON by letting a record or list call back into a visitor whose values all end in Put,
 * which stores them at the node out_ points to. Each nested record or list element fills a fresh
 * node through its own writer, and the finished node is then moved into its parent.
 */
#include "platform/JsonWriter.h"

namespace sf {

nlohmann::json JsonWriter::Write(RecordAccess& record) {
    nlohmann::json out = nlohmann::json::object();
    JsonWriter writer(out);
    record.VisitFields(writer);
    return out;
}

void JsonWriter::Put(const char* name, nlohmann::json value) {
    if (name)
        (*out_)[name] = std::move(value);
    else
        *out_ = std::move(value);
}

void JsonWriter::Floats(const char* name, float* v, int count) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < count; ++i) a.push_back(v[i]);
    Put(name, std::move(a));
}

void JsonWriter::Rotation(const char* name, Quat& q) {
    Vec3 e = math::ToEuler(q);
    // Passing &e.x relies on x, y and z lying side by side.
    Floats(name, &e.x, 3);
}

void JsonWriter::ColorValue(const char* name, Color& c) { Put(name, {c.r, c.g, c.b, c.a}); }

void JsonWriter::Enum(const char* name, int& v, const EnumTableT& table) {
    for (auto& [value, text] : table)
        if (value == v) return Put(name, text);
    // A value absent from the table is kept as its plain number.
    Put(name, v);
}

void JsonWriter::Asset(const char* name, AssetSlotBase& slot) {
    if (slot.Path().empty())
        Put(name, nullptr);
    else
        Put(name, slot.Path());
}

void JsonWriter::List(const char* name, ListAccess& list) {
    nlohmann::json a = nlohmann::json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
        nlohmann::json element;
        JsonWriter writer(element);
        list.VisitElement(i, writer);
        a.push_back(std::move(element));
    }
    Put(name, std::move(a));
}

void JsonWriter::Record(const char* name, RecordAccess& record) { Put(name, Write(record)); }

}  // namespace sf
