#pragma once

#include "conversion/KvOptSymbolTable.h"

// The layer pass of a conversion: every layer both ways with its states (frozen, off, locked,
// plottable), colour, lineweight, description and linetype (through the context's linetype maps),
// paired in the context's layer maps that the entity pass reads.
class KvOptLayerTable : public KvOptSymbolTable {
public:
    explicit KvOptLayerTable(KvOptDatabase* context);

    // Reading; false without an engine database or when its layer table cannot be opened for write.
    bool Od2Tb();
    // Writing; false without an engine database or when its layer table cannot be opened for read.
    bool Tb2Od();
};
