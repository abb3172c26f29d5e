#pragma once

#include "database/tables/TbDbAbstractViewTableRecord.h"
#include "database/tables/TbDbSymbolTableKind.h"

// Walks a view table in name order; its getRecord yields view records.
class TbDbAbstractViewTableIterator : public TbDbSymbolTableIteratorKind<TbDbAbstractViewTableRecord> {
public:
    using TbDbSymbolTableIteratorKind::TbDbSymbolTableIteratorKind;
};

// The base of the tables of view records. A drawing holds no table of this kind itself: its
// viewport table derives from it.
class TbDbAbstractViewTable : public TbDbSymbolTableKind<TbDbAbstractViewTableRecord, TbDbAbstractViewTableIterator> {
    TB_DECLARE_MEMBERS(TbDbAbstractViewTable)

public:
    TbDbAbstractViewTable();
    ~TbDbAbstractViewTable() override;
};

TbRxObject* makeTbDbAbstractViewTable();
