#pragma once

#include "kit/db/OdDbObjectId.h"

#include <cstddef>
#include <string>

class OdDbSymbolTableRecord;
class OdDxfFields;
class OdDxfReadContext;

// The TABLES section: each TABLE record makes its symbol table (under the file's handle) and the
// records up to its ENDTAB are added to it. A table without ENDTAB ends at the next TABLE or with
// the section, with one log line. Record kinds: VPORT, LTYPE, LAYER, STYLE, VIEW, UCS,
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
    // An ENDTAB record (at the position); one outside a table is ignored with one log line.
    void endTable(std::size_t position);
    // The end of the TABLES section: a table still open (no ENDTAB) ends there, with one log line.
    void endSection();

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
    // The table between its TABLE and ENDTAB records (unknown tables too): its name and position.
    bool m_open = false;
    std::string m_openName;
    std::size_t m_openStart = 0;
};
