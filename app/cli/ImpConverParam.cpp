#include "app/cli/ImpConverParam.h"

#include "foundation/KvInIData.h"
#include "foundation/KvJsonGet.h"
#include "foundation/KvSingleton.h"
#include "foundation/KvStringUtils.h"
#include "geometry/facade/TbGePoint3d.h"

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

ImpConverParam ImpConverParam::s_instance;

ImpConverParam* ImpConverParam::getInstance()
{
    return &s_instance;
}

ImpConverParam::ImpConverParam() = default;

ImpConverParam::~ImpConverParam() = default;

void ImpConverParam::reset()
{
    m_srcPath.clear();
    m_outPath.clear();
    m_outName.clear();
    m_srcFileMd5.clear();
    m_cmd.clear();
    m_compression = 1;
    m_about = false;
    m_debug = false;
    m_procTzFile = false;
    m_roateAngle = 0.0;
    m_textTable.clear();
    m_isPrintDebugInfo = false;
    m_convertExternalReference = false;
    m_writeDebugText = false;
    m_nonUi = false;
}

namespace {

// The first member called name of an object, or null.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name)
{
    const auto it = object.FindMember(name);
    return it != object.MemberEnd() ? &it->value : nullptr;
}

void setBool(const rapidjson::Value& object, const char* name, bool& field)
{
    if (const rapidjson::Value* value = member(object, name); value != nullptr && value->IsBool())
        field = value->GetBool();
}

// The keys whose text-table values are read as numbers: the paper and the window corners.
bool isNumberKey(const std::string& name)
{
    static const char* const kKeys[] = { "width", "height", "bd_pt1_x", "bd_pt1_y", "bd_pt2_x", "bd_pt2_y" };
    for (const char* key : kKeys) {
        if (name == key)
            return true;
    }
    return false;
}

// A JSON number as text that strtod reads back as the same value: integers as written, other
// numbers with 17 significant digits.
std::string numberText(const rapidjson::Value& value)
{
    if (value.IsInt64())
        return std::to_string(value.GetInt64());
    if (value.IsUint64())
        return std::to_string(value.GetUint64());
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value.GetDouble());
    return text;
}

// The deepest nesting of arrays and objects a command text may hold; a deeper text does not parse.
constexpr unsigned kMaxDepth = 64;

// Hands a parser's events on to a document and stops the parse at a value nested deeper than
// kMaxDepth. With the iterative parser no depth of text costs stack.
class DepthLimit {
public:
    explicit DepthLimit(rapidjson::Document& document)
        : m_document(document)
    {
    }
    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
    bool StartObject() { return ++m_depth <= kMaxDepth && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --m_depth;
        return m_document.EndObject(count);
    }
    bool StartArray() { return ++m_depth <= kMaxDepth && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --m_depth;
        return m_document.EndArray(count);
    }

private:
    rapidjson::Document& m_document;
    unsigned m_depth = 0;
};

// Parses text into document with the default flags (whitespace around the root value, nothing
// else after it); false, with the document left null, for a text that is not JSON or nests deeper
// than kMaxDepth.
bool parseCommand(rapidjson::Document& document, const std::string& text)
{
    auto parse = [&text](rapidjson::Document& target) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        DepthLimit handler(target);
        rapidjson::Reader reader;
        return !reader.Parse<rapidjson::kParseIterativeFlag>(input, handler).IsError();
    };
    document.Populate(parse);
    return !document.IsNull();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A path given as hexadecimal text, two digits a byte. A text of odd length, with a character that
// is not a hexadecimal digit, or whose bytes hold a zero names no path: the empty text.
std::string hexPath(const std::string& hex)
{
    if (!std::all_of(hex.begin(), hex.end(), isHexDigit))
        return std::string();
    std::string path = KvStringUtils::hexToString(hex);
    if (path.find('\0') != std::string::npos)
        return std::string();
    return path;
}

// A value of the text table as a number: leading blanks skipped, the longest number prefix, 0 for none.
double number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

bool ImpConverParam::Init(const char* text)
{
    reset();
    std::string prepared = text != nullptr ? text : "";
    // Windows paths become slash paths; the text can therefore carry no JSON escape.
    std::replace(prepared.begin(), prepared.end(), '\\', '/');
    // A caller may wrap the whole text in (several) double quotes.
    const size_t first = prepared.find_first_not_of('"');
    if (first == std::string::npos)
        prepared.clear();
    else
        prepared.erase(0, first);
    const size_t last = prepared.find_last_not_of('"');
    prepared.erase(last == std::string::npos ? 0 : last + 1);
    // JSON written with single quotes, as shells make it easy to pass.
    std::replace(prepared.begin(), prepared.end(), '\'', '"');

    rapidjson::Document document;
    if (!parseCommand(document, prepared)) {
        // Not JSON: the text is the source path itself.
        if (prepared.empty())
            return false;
        m_srcPath = prepared;
        return true;
    }
    // An array, a number, a text or a truth value holds no settings.
    if (!document.IsObject())
        return false;

    for (const auto& entry : document.GetObject()) {
        const std::string name(entry.name.GetString(), entry.name.GetStringLength());
        if (entry.value.IsBool()) {
            if (name == "about")
                m_about = entry.value.GetBool();
            else if (name == "proc_tz_file")
                m_procTzFile = entry.value.GetBool();
            continue;
        }
        if (entry.value.IsNumber()) {
            // The paper and window keys are read as numbers from the text table: a JSON number
            // enters it as its text, so that 420 and "420" give the same paper.
            if (isNumberKey(name))
                m_textTable.emplace(name, numberText(entry.value));
            continue;
        }
        if (!entry.value.IsString())
            continue;
        const std::string value(entry.value.GetString(), entry.value.GetStringLength());
        // The first occurrence of a name stays in the table; the fields take the last one.
        m_textTable.emplace(name, value);
        if (name == "srcpath")
            m_srcPath = value;
        else if (name == "src_file_md5")
            m_srcFileMd5 = value;
        else if (name == "outpath")
            m_outPath = value;
        else if (name == "outname")
            m_outName = value;
        else if (name == "cmd")
            m_cmd = value;
    }

    setBool(document, "isPrintDebugInfo", m_isPrintDebugInfo);
    m_compression = 1;
    if (const rapidjson::Value* value = member(document, "compression"); value != nullptr && value->IsInt())
        m_compression = value->GetInt();
    m_debug = false;
    setBool(document, "debug", m_debug);
    bool hex = false;
    if (const rapidjson::Value* value = member(document, "hexstring"); value != nullptr && value->IsTrue())
        hex = true;
    if (m_about)
        return true;
    m_nonUi = false;
    setBool(document, "non_ui", m_nonUi);
    m_writeDebugText = false;
    KvJsonGet::GetJsonBool(document, "write_debug_text", m_writeDebugText);
    if (m_writeDebugText)
        return true;
    bool preloading = false;
    if (KvJsonGet::GetJsonBool(document, "create_preloading_data", preloading))
        KvSingleton<KvInIData>::getInstance()->create_preloading_data = preloading;
    m_roateAngle = 0.0;
    if (const rapidjson::Value* value = member(document, "roate_angle"); value != nullptr && value->IsNumber())
        m_roateAngle = value->GetDouble();
    m_convertExternalReference = false;
    KvJsonGet::GetJsonBool(document, "convertExternalReference", m_convertExternalReference);

    if (hex) {
        m_srcPath = hexPath(m_srcPath);
        m_outPath = hexPath(m_outPath);
        m_outName = hexPath(m_outName);
    }
    return !m_srcPath.empty();
}

bool ImpConverParam::getPaperSize(double& width, double& height) const
{
    const auto w = m_textTable.find("width");
    const auto h = m_textTable.find("height");
    if (w == m_textTable.end() || h == m_textTable.end())
        return false;
    width = number(w->second);
    height = number(h->second);
    return true;
}

bool ImpConverParam::getBoundRect(TbGePoint3d& corner1, TbGePoint3d& corner2) const
{
    const auto x1 = m_textTable.find("bd_pt1_x");
    const auto y1 = m_textTable.find("bd_pt1_y");
    const auto x2 = m_textTable.find("bd_pt2_x");
    const auto y2 = m_textTable.find("bd_pt2_y");
    if (x1 == m_textTable.end() || y1 == m_textTable.end() || x2 == m_textTable.end() || y2 == m_textTable.end())
        return false;
    corner1.x = number(x1->second);
    corner1.y = number(y1->second);
    corner2.x = number(x2->second);
    corner2.y = number(y2->second);
    return true;
}
