#include "database/tables/TbDbAbstractViewTable.h"

TB_DEFINE_MEMBERS(TbDbAbstractViewTable)

TbDbAbstractViewTable::TbDbAbstractViewTable() = default;

TbDbAbstractViewTable::~TbDbAbstractViewTable() = default;

TbRxObject* makeTbDbAbstractViewTable()
{
    return new TbDbAbstractViewTable();
}
