#include "kit/dwg/OdDwgWriteContext.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbVersionNames.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"

#include <cstdio>
#include <cwctype>

OdDwgWriteContext::OdDwgWriteContext(OdDbDatabase& database, OdDb::DwgVersion version, OdDbWritePlan& plan)
    : m_db(database)
    , m_version(version)
    , m_plan(plan)
{
    m_known.modelSpace = database.getModelSpaceId();
    m_known.paperSpace = database.getPaperSpaceId();
    m_known.byLayer = database.getLinetypeByLayerId();
    m_known.byBlock = database.getLinetypeByBlockId();
    m_known.continuous = database.getLinetypeContinuousId();
    m_known.layerZero = database.getLayerZeroId();
    m_codePage = database.getDWGCODEPAGE();
    // A drawing without a code page of its own (or the system's) is written as ANSI_1252.
    if (m_codePage <= CP_UNDEFINED || m_codePage >= CP_CNT) {
        m_codePage = CP_ANSI_1252;
    }
}

std::string OdDwgWriteContext::text8(const OdString& text) const
{
    std::string out;
    const int length = text.getLength();
    const OdChar* chars = text.c_str();
    bool ascii = true;
    for (int i = 0; i < length && ascii; ++i) {
        ascii = chars[i] > 0 && chars[i] < 0x80;
    }
    if (ascii) {
        out.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            out.push_back(static_cast<char>(chars[i]));
        }
        return out;
    }
    OdCharMapper::wideToMultiByte(m_codePage, chars, length, out);
    return out;
}

std::u16string OdDwgWriteContext::text16(const OdString& text)
{
    std::u16string out;
    const int length = text.getLength();
    const OdChar* chars = text.c_str();
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const unsigned long c = static_cast<unsigned long>(chars[i]);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return out;
}

OdUInt64 OdDwgWriteContext::handleOf(const OdDbObjectId& id) const
{
    if (m_written.count(id) == 0) {
        return 0;
    }
    return id.getHandle().value();
}

const std::vector<OdUInt64>& OdDwgWriteContext::referencesTo(const OdDbObjectId& block) const
{
    static const std::vector<OdUInt64> kNone;
    const auto it = m_references.find(block);
    return it == m_references.end() ? kNone : it->second;
}

namespace {

std::wstring Key(const OdString& name)
{
    std::wstring key(name.c_str());
    for (wchar_t& c : key) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return key;
}

void AddRecords(const OdDwgWriteContext& ctx, OdDbObjectId tableId, std::unordered_map<std::wstring, OdUInt64>& out)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
         !it.isNull() && !it->done(); it->step()) {
        const OdUInt64 h = ctx.handleOf(it->getRecordId());
        if (h != 0) {
            out.emplace(Key(it->getRecord()->getName()), h);
        }
    }
}

} // namespace

OdUInt64 OdDwgWriteContext::appHandle(const OdString& name)
{
    if (!m_namesKnown) {
        m_namesKnown = true;
        AddRecords(*this, m_db.getRegAppTableId(), m_apps);
        AddRecords(*this, m_db.getLayerTableId(), m_layers);
        for (const auto& [app, handle] : m_plan.freshApps()) {
            m_apps.emplace(Key(app), handle.value());
        }
    }
    const auto it = m_apps.find(Key(name));
    return it == m_apps.end() ? 0 : it->second;
}

OdUInt64 OdDwgWriteContext::layerHandle(const OdString& name)
{
    appHandle(OdString());
    const auto it = m_layers.find(Key(name));
    return it == m_layers.end() ? 0 : it->second;
}

void OdDwgWriteContext::refuse(OdUInt64 handle, const std::string& what) const
{
    char number[32];
    std::snprintf(number, sizeof number, "%llX", static_cast<unsigned long long>(handle));
    const std::string text
        = std::string("DWG ") + odDbVersionName(m_version) + ": object " + number + " is not written: " + what;
    throw OdError(eInvalidInput, OdString(text.c_str(), CP_UTF_8));
}
