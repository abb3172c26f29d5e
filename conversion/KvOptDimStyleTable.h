#pragma once

#include "conversion/KvOptSymbolTable.h"

class KvStringA;
class TbDbDatabase;

// The dimension-style pass of a conversion: every dimension style both ways with all seventy
// variables the engine's style keeps, paired in the context's dimension-style maps that the
// dimension converters and the header variables read. The arrow blocks, the text style and the
// three linetypes cross through the maps of the block, text-style and linetype passes, so the pass
// runs after them; an id a map does not hold crosses as the null id.
class KvOptDimStyleTable : public KvOptSymbolTable {
public:
    explicit KvOptDimStyleTable(KvOptDatabase* context);

    // Reading; false without an engine database or when its dimension-style table cannot be
    // opened for write.
    bool Od2Tb();
    // Writing; false without an engine database or when its dimension-style table cannot be
    // opened for read. A variable the kit refuses leaves the rest of its group unset (for the
    // first group, dimadec becomes 0); the arrow blocks and the variables between the groups are
    // not guarded, so a refusal there ends the pass with the kit's error.
    bool Tb2Od();

    // The block record of that name in the database, erased ones included; the null id without a
    // database, without its block table or without such a block.
    static TbDbObjectId GetBlockRecordId(const KvStringA& name, TbDbDatabase* database);
};
