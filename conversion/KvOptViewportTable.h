#pragma once

#include "conversion/KvOptSymbolTable.h"

// The viewport table pass of a conversion: the named view configurations of model space, "*Active"
// among them, both ways, paired in the context's viewport maps. Applying the active view is the
// context's own step after reading.
class KvOptViewportTable : public KvOptSymbolTable {
public:
    explicit KvOptViewportTable(KvOptDatabase* context);

    // Reading: every kit record into the engine record of its name (un-erased) or a new one under
    // the kit handle. A direction or target component below 1e-10 in size becomes 0, and the twist
    // changes sign. False without an engine database or when its viewport table cannot be opened
    // for write.
    bool Od2Tb();
    // Writing: every engine record into the kit record of its name, or a new one ("*U" for a name
    // with "*"). Each field is set on its own, so a value the kit refuses leaves only that field at
    // its default; a height or width below 1e-4, above 1e50 or not a number is written as 1. False
    // without an engine database or when its viewport table cannot be opened for read.
    bool Tb2Od();
};
