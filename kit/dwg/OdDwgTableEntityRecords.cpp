// ACAD_TABLE: its block reference part is the INSERT record, read and written through the INSERT
// type's own reader and writer; the table's own data follow, described here and kept as read (the
// plan writes a table only into the version its data came from).
#include "kit/dwg/OdDwgTableEntityRecords.h"

#include "kit/db/OdDbTable.h"
#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"
#include "kit/dwg/OdDwgObjectTypes.h"

namespace {

struct TableRecord {
    OdDbOpaqueData data;
};

template <class Io> void fields(Io& io, TableRecord& r)
{
    io.rest(r.data);
}

// The reader and the writer of the INSERT record.
void ReadBlockReference(OdDwgObjectIn& in, OdDbObject* object)
{
    static const OdDwgObjectType* const insert = odDwgTypeByNumber(odDwgFixedTypeNumber("INSERT"));
    insert->read(in, object);
}

void WriteBlockReference(OdDwgObjectOut& out, const OdDbObject* object)
{
    static const OdDwgWriterType* const insert = odDwgWriterOf(OdDbBlockReference::desc());
    insert->write(out, object);
}

} // namespace

namespace OdDwgTableEntityRecords {

void readTable(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbTable* table = static_cast<OdDbTable*>(object);
    ReadBlockReference(in, table);
    TableRecord r;
    OdDwgFieldIn io(in);
    fields(io, r);
    table->setTableData(r.data);
}

void writeTable(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbTable* table = static_cast<const OdDbTable*>(object);
    WriteBlockReference(out, table);
    TableRecord r { table->tableData() };
    OdDwgFieldOut io(out);
    fields(io, r);
}

} // namespace OdDwgTableEntityRecords
