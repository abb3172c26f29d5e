#pragma once

#include "database/tables/TbDbAbstractViewTable.h"
#include "database/tables/TbDbViewportTableRecord.h"

// Walks the viewport table in name order; its getRecord yields viewport records. It is also a
// view-table iterator.
class TbDbViewportTableIterator
    : public TbDbSymbolTableIteratorKind<TbDbViewportTableRecord, TbDbAbstractViewTableIterator> {
public:
    using TbDbSymbolTableIteratorKind::TbDbSymbolTableIteratorKind;
};

// The tiled viewports of model space; "*Active" is the current one.
class TbDbViewportTable
    : public TbDbSymbolTableKind<TbDbViewportTableRecord, TbDbViewportTableIterator, TbDbAbstractViewTable> {
    TB_DECLARE_MEMBERS(TbDbViewportTable)

public:
    TbDbViewportTable();
    ~TbDbViewportTable() override;
};

TbRxObject* makeTbDbViewportTable();
