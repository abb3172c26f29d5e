/*
 * Runs the header-variable pass by walking the rows from kvSysVarRows in order and calling each
 * row's read or write function with this object and the kit database. Those functions come back
 * through the overloaded SetSysVar and GetSysVar helpers here, which convert between kit values
 * and the engine variable table in m_sysVar. The GetSysVar helpers answer false without a table,
 * while the SetSysVar helpers use m_sysVar unchecked and so need a table to be present, as Od2Tb
 * tests before its loop. On writing, a throw is caught per row, so one refused value does not stop
 * the others.
 */
#include "conversion/KvOptSysVar.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptSysVarRows.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdString.h"

#include <cstdint>

KvOptSysVar::KvOptSysVar(KvOptDatabase* context)
    : m_context(context)
    , m_sysVar(nullptr)
{
    // A context without a database or interior data leaves m_sysVar null, and both copies then
    // return true without running a row.
    TbDbDatabase* database = context != nullptr ? context->GetTbDatabase() : nullptr;
    if (database != nullptr && database->GetInteriorData() != nullptr)
        m_sysVar = database->GetInteriorData()->SysVar();
}

// The context and the table are borrowed pointers: nothing is released here, and both must outlive
// the pass.
KvOptSysVar::~KvOptSysVar() = default;

bool KvOptSysVar::Od2Tb()
{
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    if (m_sysVar == nullptr || odDatabase == nullptr)
        return true;
    // Both guards are named locals so that they last until the function returns and cover the
    // whole loop; an unnamed temporary would end at its own semicolon, before the first read.
    KvDabebaseSystemVariableNoFireEvent noEvents(m_sysVar);
    KvDabebaseSystemVariableAutoCreateSysVar autoCreate(m_sysVar);
    std::size_t count = 0;
    const KvSysVarRow* rows = kvSysVarRows(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A row without a reader, such as PLIMCHECK, takes part in the writing only.
        if (rows[i].read != nullptr)
            rows[i].read(*this, *odDatabase);
    }
    return true;
}

bool KvOptSysVar::Tb2Od()
{
    // The drawing stays whole without its header values: the write goes on, and the loss is told.
    try {
        Tb2OdImp();
    } catch (...) {
        KvConversionReport::Caught(
            "system variable", "writing the system variables stopped, the rest keep the kit's defaults");
    }
    return true;
}

bool KvOptSysVar::Tb2OdImp()
{
    // Reset before the early return, so that RefusedCount cannot show the number of an earlier
    // run.
    m_refused = 0;
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    if (m_sysVar == nullptr || odDatabase == nullptr)
        return true;
    std::size_t count = 0;
    const KvSysVarRow* rows = kvSysVarRows(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].write == nullptr)
            continue;
        try {
            rows[i].write(*this, *odDatabase);
        } catch (...) {
            // The kit refused the value: its default stays.
            ++m_refused;
            KvConversionReport::Caught(
                "system variable", std::string(rows[i].name) + " refused, left at the kit's default");
        }
    }
    return true;
}

// --- Typed helpers --------------------------------------------------------------------------------

bool KvOptSysVar::SetSysVar(const char* name, const OdCmColor& value)
{
    // The cast through uint16_t stores the index as 0 to 65535: 256 stays 256, and a -1 would be
    // stored as 65535.
    return m_sysVar->SetSysVar(name, static_cast<long>(static_cast<uint16_t>(value.colorIndex())), true);
}

bool KvOptSysVar::SetSysVar(const char* name, long value)
{
    return m_sysVar->SetSysVar(name, value, true);
}

bool KvOptSysVar::SetSysVar(const char* name, double value)
{
    return m_sysVar->SetSysVar(name, value);
}

bool KvOptSysVar::SetSysVar(const char* name, const OdString& value)
{
    // The KvOdString temporary lives until the end of this statement, so the pointer is good
    // during the call only.
    return m_sysVar->SetSysVar(name, KvOdString(value).c_str());
}

bool KvOptSysVar::SetSysVar(const char* name, const OdGePoint3d& value)
{
    return m_sysVar->SetSysVar(name, TbGePoint3d(value.x, value.y, value.z), true);
}

bool KvOptSysVar::SetSysVar(const char* name, const OdGePoint2d& value)
{
    return m_sysVar->SetSysVar(name, TbGePoint2d(value.x, value.y), true);
}

bool KvOptSysVar::SetSysVar(const char* name, bool value)
{
    return m_sysVar->SetSysVar(name, static_cast<long>(value ? 1 : 0), true);
}

bool KvOptSysVar::SetSysVar(const char* name, const OdGeVector3d& value)
{
    return m_sysVar->SetSysVar(name, TbGePoint3d(value.x, value.y, value.z), true);
}

bool KvOptSysVar::SetSysVar(const char* name, const TbDbHardPointerId& value)
{
    return m_sysVar->SetSysVar(name, value);
}

bool KvOptSysVar::GetSysVar(const char* name, long& value) const
{
    return m_sysVar != nullptr && m_sysVar->GetSysVar(name, value);
}

bool KvOptSysVar::GetSysVar(const char* name, double& value) const
{
    return m_sysVar != nullptr && m_sysVar->GetSysVar(name, value);
}

bool KvOptSysVar::GetSysVar(const char* name, OdString& value) const
{
    const char* text = m_sysVar != nullptr ? m_sysVar->GetStringSysVar(name) : nullptr;
    if (text == nullptr)
        return false;
    // Reached only with a text, so on failure the caller's value is left as it was.
    value = OdString(text, KvOdStringCodePage::s_cp);
    return true;
}

bool KvOptSysVar::GetSysVar(const char* name, OdGePoint3d& value) const
{
    TbGePoint3d point;
    if (m_sysVar == nullptr || !m_sysVar->GetSysVar(name, point))
        return false;
    value = OdGePoint3d(point.x, point.y, point.z);
    return true;
}

bool KvOptSysVar::GetSysVar(const char* name, OdGePoint2d& value) const
{
    TbGePoint2d point;
    if (m_sysVar == nullptr || !m_sysVar->GetSysVar(name, point))
        return false;
    value = OdGePoint2d(point.x, point.y);
    return true;
}

bool KvOptSysVar::GetSysVar(const char* name, TbDbHardPointerId& value) const
{
    return m_sysVar != nullptr && m_sysVar->GetSysVar(name, value);
}

bool KvOptSysVar::GetSysVar(const char* name, OdCmColor& value) const
{
    long index = 0;
    if (!GetSysVar(name, index))
        return false;
    // The same 16 bits that the colour SetSysVar stores: 65537 would give index 1.
    value.setColorIndex(static_cast<uint16_t>(index & 0xFFFF));
    return true;
}

bool KvOptSysVar::GetSysVar(const char* name, bool& value) const
{
    long integer = 0;
    if (!GetSysVar(name, integer))
        return false;
    value = integer != 0;
    return true;
}

bool KvOptSysVar::GetSysVar(const char* name, OdGeVector3d& value) const
{
    OdGePoint3d point;
    if (!GetSysVar(name, point))
        return false;
    value = point.asVector();
    return true;
}
