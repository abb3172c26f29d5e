#include "database/tables/TbDbViewportTable.h"

TB_DEFINE_MEMBERS(TbDbViewportTable)

TbDbViewportTable::TbDbViewportTable() = default;

TbDbViewportTable::~TbDbViewportTable() = default;

TbRxObject* makeTbDbViewportTable()
{
    return new TbDbViewportTable();
}
