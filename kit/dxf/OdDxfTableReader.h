#pragma once

#include "kit/db/OdDbObjectId.h"

#include <string>

class OdDbSymbolTableRecord;
class OdDxfFields;
class OdDxfReadContext;

// The TABLES section: each TABLE record makes its symbol table (under the file's handle) and the
// records up to its ENDTAB are added to it. Record kinds: VPORT, LTYPE, LAYER, STYLE, VIEW, UCS,
// APPID, DIMSTYLE and BLOCK_RECORD, with or without subclass markers (release 12 has none).
class OdDxfTableReader {
public:
    explicit OdDxfTableReader(OdDxfReadContext& context)
        : m_ctx(context)
    {
    }

    // True for the name of a table this reader knows ("LAYER").
    static bool isTableName(const std::string& name);
    // A TABLE record: the table of the kind its group 2 names, made unless the file gave it before.
    void beginTable(const OdDxfFields& fields);
    // A record inside the table. Records of an unknown kind are kept as opaque objects.
    void readRecord(const OdDxfFields& fields);
    void endTable() { m_table = OdDbObjectId(); }

private:
    void readLayer(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readLinetype(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readTextStyle(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readView(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readViewport(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readUcs(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readDimStyle(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readBlockRecord(const OdDxfFields& f, OdDbSymbolTableRecord* record);
    void readName(const OdDxfFields& f, OdDbSymbolTableRecord* record);

    OdDxfReadContext& m_ctx;
    OdDbObjectId m_table;
};
