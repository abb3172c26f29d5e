#pragma once

#include "conversion/KvOptSymbolTable.h"

class KvStringA;
class OdDbTextStyleTable;
class OdDbTextStyleTableRecord;
class TbDbTextStyleTableRecord;

// The text-style pass of a conversion: every text style both ways, with its fonts, width factor,
// slant and mirroring, paired in the context's text-style maps that the linetype, dimension-style
// and entity passes read. Reading loads each style's SHX fonts; unless a drawing pre-pass runs, a
// TrueType style of the kit database is turned into an SHX one there (its typeface stays on the
// engine record).
class KvOptTextStyleTable : public KvOptSymbolTable {
public:
    explicit KvOptTextStyleTable(KvOptDatabase* context);

    // Reading; false without an engine database or when its text-style table cannot be opened for
    // write.
    bool Od2Tb();
    // Writing; false without an engine database or when its text-style table cannot be opened for
    // read. On the road of a window print the fonts are repaired afterwards.
    bool Tb2Od();
    // Gives the SHX styles of the kit database the default fonts where they have none: "txt.shx"
    // for a missing main font, "hztxt.shx" for a missing big font. True.
    bool FixTheWrongTextStyleForOd();
    // Loads a style's font into the process-wide SHX registry: a name without an extension or with
    // ".shx" (any case) is loaded by its file-name part, others not. The context is not used.
    static void LoadShxFile(const KvStringA& name, bool isBigFont, KvOptDatabase* context);
    // Whether a kit text style is a TrueType style: its font has a typeface.
    static bool IsOdTrueTypeStyle(const OdDbTextStyleTableRecord& style);

private:
    // The kit shape file without a name that loads the engine record's file (case ignored) and no
    // other engine record was written into, or a new one added under the engine record's handle.
    OdDbObjectId FindOrAddUnnamedShapeFile(OdDbTextStyleTable* table, TbDbTextStyleTableRecord* own);
};
