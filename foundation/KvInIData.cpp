#include "foundation/KvInIData.h"

#include "foundation/KvJsonGet.h"
#include "foundation/KvKernel.h"
#include "foundation/KvStringA.h"
#include "foundation/KvT.h"

#include <rapidjson/document.h>

namespace {

// Sets the flag when the member is true; false or a missing member leaves the flags alone.
void setFlagWhenTrue(const rapidjson::Value& dwg, const char* name, uint32_t flag, uint32_t& flags)
{
    bool on = false;
    if (KvJsonGet::GetJsonBool(dwg, name, on) && on)
        flags |= flag;
}

// Sets or clears the flag when the member is a boolean.
void setOrClearFlag(const rapidjson::Value& dwg, const char* name, uint32_t flag, uint32_t& flags)
{
    bool on = false;
    if (KvJsonGet::GetJsonBool(dwg, name, on))
        flags = on ? flags | flag : flags & ~flag;
}

bool getInt(const rapidjson::Value& dwg, const char* name, int& out)
{
    const auto member = dwg.FindMember(name);
    if (member == dwg.MemberEnd() || !member->value.IsInt())
        return false;
    out = member->value.GetInt();
    return true;
}

} // namespace

KvInIData::KvInIData() = default;
KvInIData::~KvInIData() = default;

bool KvInIData::readIni()
{
    KvStringA path;
    path.Format("%stabrek_ini.json", Kv::GetDllPath());
    const std::string text = KvT::ReadTextFile(path);
    if (text.empty())
        return false;
    return initSet(text);
}

bool KvInIData::initSet(const std::string& text)
{
    // Iterative parsing keeps deeply nested input off the call stack; the pool allocator releases
    // the whole tree at once, so destroying it does not recurse either.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || document.IsNull()) {
        KvT::Bug("tabrek_ini.json format error");
        return false;
    }
    if (!document.IsObject())
        return true;
    const auto found = document.FindMember("dwg");
    if (found == document.MemberEnd() || !found->value.IsObject())
        return true;
    const rapidjson::Value& dwg = found->value;

    setFlagWhenTrue(dwg, "read_exdata", kReadExdata, dwg_read_content);
    KvJsonGet::GetJsonBool(dwg, "support_tz", support_tz);
    setFlagWhenTrue(dwg, "read_xrecord", kReadXrecord, dwg_read_content);
    setFlagWhenTrue(dwg, "read_objects_dictionary", kReadObjectsDictionary, dwg_read_content);
    setFlagWhenTrue(dwg, "read_group_dictionary", kReadGroupDictionary, dwg_read_content);
    setOrClearFlag(dwg, "ex_drawing", kExDrawing, dwg_read_content);
    setOrClearFlag(dwg, "partial_load", kPartialLoad, dwg_read_content);
    KvJsonGet::GetJsonBool(dwg, "ole_base64", ole_base64);
    int size = 0;
    if (getInt(dwg, "ole_image_size", size))
        ole_image_size = size;
    KvJsonGet::GetJsonBool(dwg, "create_preloading_data", create_preloading_data);
    KvJsonGet::GetJsonBool(dwg, "linux_replace_arial_font", linux_replace_arial_font);
    KvJsonGet::GetJsonBool(dwg, "file_new_zip", file_new_zip);

    zuzarufile_ext_name = "kvweb";
    const auto ext = dwg.FindMember("zuzarufile_ext_name");
    if (ext != dwg.MemberEnd() && ext->value.IsString())
        zuzarufile_ext_name.assign(ext->value.GetString(), ext->value.GetStringLength());

    const auto budget = dwg.FindMember("block_primitive_budget");
    if (budget != dwg.MemberEnd() && budget->value.IsUint64())
        block_primitive_budget = budget->value.GetUint64();

    bool utf8 = Kv::isWebUseUtf8();
    if (KvJsonGet::GetJsonBool(dwg, "use_utf8", utf8))
        Kv::setWebUseUtf8(utf8);
    int version = 0;
    if (getInt(dwg, "default_dwg_save_version", version))
        Kv::setDefaultDwgVersion(version);
    return true;
}
