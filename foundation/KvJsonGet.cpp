#include "foundation/KvJsonGet.h"

#include <rapidjson/document.h>

bool KvJsonGet::GetJsonBool(const rapidjson::Value& value, const char* name, bool& out)
{
    if (name == nullptr || !value.IsObject())
        return false;
    const auto member = value.FindMember(name);
    if (member == value.MemberEnd() || !member->value.IsBool())
        return false;
    out = member->value.GetBool();
    return true;
}
