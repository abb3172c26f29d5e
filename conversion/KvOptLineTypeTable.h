#pragma once

#include "conversion/KvOptSymbolTable.h"

// The linetype pass of a conversion: every linetype both ways with its description and pattern,
// the shape and text elements of its dashes with their text styles through the context's
// text-style maps, paired in the context's linetype maps that the layer and entity passes read.
// ByBlock, ByLayer and Continuous are matched by name like any other linetype.
class KvOptLineTypeTable : public KvOptSymbolTable {
public:
    explicit KvOptLineTypeTable(KvOptDatabase* context);

    // Reading; false without an engine database or when its linetype table cannot be opened for
    // write.
    bool Od2Tb();
    // Writing; false without an engine database or when its linetype table cannot be opened for
    // read. A linetype named with a "*" is written as a new anonymous one.
    bool Tb2Od();
};
