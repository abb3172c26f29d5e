#pragma once

#include <rapidjson/fwd.h>

// Typed readers of JSON object members.
class KvJsonGet {
public:
    // When value is an object whose first member called name holds true or false, stores it in out
    // and answers true; otherwise answers false and leaves out unchanged.
    static bool GetJsonBool(const rapidjson::Value& value, const char* name, bool& out);
};
