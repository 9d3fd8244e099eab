#pragma once
// Writes authored fields to JSON through the same Visit the content loader reads
// them with, so a record saved and read back goes through one field list. Vectors
// are arrays, rotations Euler degrees, enumerations their names, assets their paths,
// nested records objects. References are left out: they name objects of a scene file,
// which a lone record does not have.
#include <nlohmann/json.hpp>

#include "platform/Fields.h"

namespace sf {

class JsonWriter final : public FieldVisitor {
public:
    // The fields `record` visits, as one JSON object.
    static nlohmann::json Write(RecordAccess& record);
    template <class T>
    static nlohmann::json WriteRecord(T& record) {
        detail::StructAccess<T> access(record);
        return Write(access);
    }

    void Int(const char* name, int& v) override { Put(name, v); }
    void Float(const char* name, float& v) override { Put(name, v); }
    void Bool(const char* name, bool& v) override { Put(name, v); }
    void String(const char* name, std::string& v) override { Put(name, v); }
    void Floats(const char* name, float* v, int count) override;
    void Rotation(const char* name, Quat& q) override;
    void ColorValue(const char* name, Color& c) override;
    void Enum(const char* name, int& v, const EnumTableT& table) override;
    void Asset(const char* name, AssetSlotBase& slot) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& record) override;

private:
    explicit JsonWriter(nlohmann::json& out) : out_(&out) {}
    // A named member of the current object, or the current list element (no name).
    void Put(const char* name, nlohmann::json value);

    nlohmann::json* out_;
};

}  // namespace sf
