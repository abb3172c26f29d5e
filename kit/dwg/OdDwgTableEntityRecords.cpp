// ACAD_TABLE: its block reference part is the INSERT record (OdDwgBlockRecords); the table's own
// data follow, described here and kept as read (the plan writes a table only into the version its
// data came from).
#include "kit/dwg/OdDwgTableEntityRecords.h"

#include "kit/db/OdDbTable.h"
#include "kit/dwg/OdDwgBlockRecords.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

struct TableRecord {
    OdDbOpaqueData data;
};

template <class Io> void fields(Io& io, TableRecord& r)
{
    io.rest(r.data);
}

} // namespace

namespace OdDwgTableEntityRecords {

void readTable(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbTable* table = static_cast<OdDbTable*>(object);
    OdDwgBlockRecords::readInsert(in, table);
    TableRecord r = odDwgReadRecord<TableRecord>(in);
    table->setTableData(r.data);
}

void writeTable(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbTable* table = static_cast<const OdDbTable*>(object);
    OdDwgBlockRecords::writeInsert(out, table);
    TableRecord r { table->tableData() };
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgTableEntityRecords
