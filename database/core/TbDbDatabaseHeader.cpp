#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/tables/TbDbLayout.h"

namespace {

// Stores value into field with the table's announcements around it.
template <class T> Kcad::ErrorStatus announced(KvDabebaseSystemVariable* table, const char* name, T& field, T value)
{
    table->FireHeaderSysVarWillChange(name, true);
    field = value;
    table->FireHeaderSysVarChanged(name, true);
    return Kcad::eOk;
}

} // namespace

TbDbObjectId TbDbDatabase::clayer() const
{
    return m_pDbImp->SysVar()->clayer;
}

Kcad::ErrorStatus TbDbDatabase::setClayer(TbDbObjectId layer)
{
    if (layer.isNull())
        return Kcad::eInvalidInput;
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return announced(table, KvDabebaseSystemVariable::kCLAYER, table->clayer, layer);
}

TbDbObjectId TbDbDatabase::celtype() const
{
    return m_pDbImp->SysVar()->celtype;
}

Kcad::ErrorStatus TbDbDatabase::setCeltype(TbDbObjectId linetype)
{
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return announced(table, KvDabebaseSystemVariable::kCELTYPE, table->celtype, linetype);
}

TbDbObjectId TbDbDatabase::textstyle() const
{
    return m_pDbImp->SysVar()->textstyle;
}

Kcad::ErrorStatus TbDbDatabase::setTextstyle(TbDbObjectId style)
{
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return announced(table, KvDabebaseSystemVariable::kTEXTSTYLE, table->textstyle, style);
}

TbCmColor TbDbDatabase::cecolor() const
{
    return m_pDbImp->SysVar()->cecolor;
}

Kcad::ErrorStatus TbDbDatabase::setCecolor(const TbCmColor& colour)
{
    m_pDbImp->SysVar()->SetCurColor(colour);
    return Kcad::eOk;
}

TbDb::LineWeight TbDbDatabase::celweight() const
{
    return static_cast<TbDb::LineWeight>(m_pDbImp->SysVar()->celweight);
}

Kcad::ErrorStatus TbDbDatabase::setCelweight(TbDb::LineWeight weight)
{
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return announced(table, KvDabebaseSystemVariable::kCELWEIGHT, table->celweight, static_cast<int32_t>(weight));
}

double TbDbDatabase::ltscale() const
{
    return m_pDbImp->SysVar()->ltscale;
}

Kcad::ErrorStatus TbDbDatabase::setLtscale(double scale)
{
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return announced(table, KvDabebaseSystemVariable::kLTSCALE, table->ltscale, scale);
}

double TbDbDatabase::celtscale() const
{
    return m_pDbImp->SysVar()->celtscale;
}

Kcad::ErrorStatus TbDbDatabase::setCeltscale(double scale)
{
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return announced(table, KvDabebaseSystemVariable::kCELTSCALE, table->celtscale, scale);
}

TbGePoint3d TbDbDatabase::insbase() const
{
    return m_pDbImp->SysVar()->insbase;
}

Kcad::ErrorStatus TbDbDatabase::setInsbase(const TbGePoint3d& base)
{
    m_pDbImp->SysVar()->insbase = base;
    return Kcad::eOk;
}

TbDbObjectId TbDbDatabase::dimstyle() const
{
    TbDbObjectId style;
    m_pDbImp->SysVar()->GetSysVar(KvDabebaseSystemVariable::kDIMSTYLE, style);
    return style;
}

Kcad::ErrorStatus TbDbDatabase::setDimstyle(TbDbObjectId style)
{
    m_pDbImp->SysVar()->SetSysVar(KvDabebaseSystemVariable::kDIMSTYLE, style);
    return Kcad::eOk;
}

TbDbObjectId TbDbDatabase::getZeroLayerId() const
{
    return m_pDbImp->SysVar()->zeroLayerId;
}

TbDbObjectId TbDbDatabase::zeroLayerId() const
{
    return m_pDbImp->SysVar()->zeroLayerId;
}

TbDbObjectId TbDbDatabase::currentLayoutId() const
{
    return m_pDbImp->SysVar()->currentLayoutId;
}

TbDbObjectId TbDbDatabase::getCurrentViewportId() const
{
    return m_pDbImp->SysVar()->GetCurViewportId();
}

TbDbObjectId TbDbDatabase::currentSpaceId() const
{
    const TbDbObjectId layoutId = m_pDbImp->SysVar()->currentLayoutId;
    if (layoutId.isNull())
        return TbDbObjectId::kNull;
    TbDbObject* object = KvIdList::IdToObject(layoutId);
    if (object == nullptr || !object->isKindOf(TbDbLayout::desc()))
        return TbDbObjectId::kNull;
    return static_cast<TbDbLayout*>(object)->getBlockTableRecordId();
}

int TbDbDatabase::getCodePage() const
{
    return m_pDbImp->SysVar()->GetCodePage();
}

const TbGeMatrix3d& TbDbDatabase::getUcsMatrix() const
{
    KvDabebaseSystemVariable* table = m_pDbImp->SysVar();
    return table != nullptr ? table->getUcsMatrix() : TbGeMatrix3d::kIdentity;
}

Kcad::ErrorStatus TbDbDatabase::setUcsMatrix(const TbGeMatrix3d& matrix)
{
    if (KvDabebaseSystemVariable* table = m_pDbImp->SysVar())
        table->setUcsMatrix(matrix);
    return Kcad::eOk;
}
