#include "kit/db/OdDbMInsertBlock.h"

#include "kit/db/OdDbDxfField.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, L"AcDbMInsertBlock", L"INSERT", 0, 0, 0)

std::span<const OdDbDxfField<OdDbMInsertBlock>> OdDbMInsertBlock::dxfFields()
{
    using Field = OdDbDxfField<OdDbMInsertBlock>;
    static const Field fields[] = {
        KV_DXF_FIELD(70, kInt16, o.m_columns),
        KV_DXF_FIELD(71, kInt16, o.m_rows),
        KV_DXF_FIELD(44, kReal, o.m_columnSpacing).unlessDefault(),
        KV_DXF_FIELD(45, kReal, o.m_rowSpacing).unlessDefault(),
    };
    return fields;
}
