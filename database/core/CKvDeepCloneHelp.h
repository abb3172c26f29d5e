#pragma once

#include "database/core/TbDbObjectId.h"

#include <set>

class TbDbIdMapping;
class TbDbSymbolTable;

// The routines that deep clones, inserts, merges and write-blocks share.
class CKvDeepCloneHelp {
public:
    // Deep-clones the live records of source (open for read) into target (open for write), the
    // records not primary, in the table's order; with only, just the records whose ids it holds.
    // A record whose name target holds maps onto that record, which keeps its own data.
    static void DeepCloneSymbolTable(TbDbSymbolTable* source, TbDbSymbolTable* target, TbDbIdMapping& mapping,
        const std::set<TbDbObjectId>* only);
    // The deferred id translation of a clone operation, run when its mapping is destroyed: every
    // clone of the mapping is written into a deep-clone filer, its ids are translated through the
    // mapping (references to source objects that were not cloned become null) and, when anything
    // changed, read back. Clones are written directly (no open, no write checks) and the
    // destination records no undo meanwhile. Nothing without a destination database.
    static void DeepCloneReplaceId(TbDbIdMapping& mapping);
};
