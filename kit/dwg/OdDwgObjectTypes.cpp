/*
 * Merges the entity, table and object type tables into one index and answers lookups by type
 * number or DXF name from it. The index is built on the first lookup and only read afterwards. It
 * holds pointers into the static tables, so callers must not free a result.
 */
#include "kit/dwg/OdDwgObjectTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

template <class F> void ForEachType(F f)
{
    for (std::size_t i = 0; i < OdDwgEntityFields::kTypeCount; ++i) {
        f(OdDwgEntityFields::kTypes[i]);
    }
    for (std::size_t i = 0; i < OdDwgTableFields::kTypeCount; ++i) {
        f(OdDwgTableFields::kTypes[i]);
    }
    for (std::size_t i = 0; i < OdDwgObjectFields::kTypeCount; ++i) {
        f(OdDwgObjectFields::kTypes[i]);
    }
}

struct Index {
    // The fixed type numbers are below 512.
    std::vector<const OdDwgObjectType*> byNumber = std::vector<const OdDwgObjectType*>(512, nullptr);
    std::unordered_map<std::string, const OdDwgObjectType*> byName;
};

const Index& TheIndex()
{
    static const Index index = [] {
        Index i;
        ForEachType([&i](const OdDwgObjectType& t) {
            // Each record goes into one map only: one with type 19 fills slot 19 and cannot be
            // found by name, one with type 0 is found by name alone.
            if (t.type > 0 && static_cast<std::size_t>(t.type) < i.byNumber.size()) {
                // On a duplicate number the earlier record stays, in the order of ForEachType;
                // emplace does the same for names.
                if (i.byNumber[static_cast<std::size_t>(t.type)] == nullptr) {
                    i.byNumber[static_cast<std::size_t>(t.type)] = &t;
                }
            } else {
                i.byName.emplace(t.dxfName, &t);
            }
        });
        return i;
    }();
    return index;
}

} // namespace

const OdDwgObjectType* odDwgTypeByNumber(int type)
{
    const auto& byNumber = TheIndex().byNumber;
    // Zero, negative numbers and 512 upwards give null, as does an empty slot.
    return type > 0 && static_cast<std::size_t>(type) < byNumber.size() ? byNumber[static_cast<std::size_t>(type)]
                                                                         : nullptr;
}

const OdDwgObjectType* odDwgTypeByDxfName(const std::string& dxfName)
{
    const auto& map = TheIndex().byName;
    const auto it = map.find(dxfName);
    return it == map.end() ? nullptr : it->second;
}

std::string odDwgKeptObjectName(int type)
{
    switch (type) {
    case kDwgViewportEntityHeaderControl:
        return "VIEWPORT_ENTITY_HEADER_CONTROL";
    case kDwgViewportEntityHeader:
        return "VIEWPORT_ENTITY_HEADER";
    case 75:
        return "DUMMY";
    case 76:
        return "LONG_TRANSACTION";
    case 81:
        return "VBA_PROJECT";
    default:
        // Any other number still gets a distinct name: 90 gives OBJECT_TYPE_90.
        return "OBJECT_TYPE_" + std::to_string(type);
    }
}
