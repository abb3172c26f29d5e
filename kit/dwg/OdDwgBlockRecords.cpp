// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgBlockRecords.h"

#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/dwg/OdDwgOwnedEntities.h"
#include "kit/dwg/OdDwgRecordIo.h"

#include <cstring>

namespace {

// --- BLOCK ------------------------------------------------------------------------------------

struct BlockBeginRecord {
    OdString name; // the name of the block record the BLOCK opens
};

template <class Io> void fields(Io& io, BlockBeginRecord& r)
{
    io.tv(r.name);
}

// --- INSERT and MINSERT -----------------------------------------------------------------------

struct InsertRecord {
    OdGePoint3d position;
    OdGeScale3d scale = OdGeScale3d(1, 1, 1);
    double rotation = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    bool hasAttributes = false;
    OdUInt32 owned = 0; // 2004 and later, when there are attributes
    // MINSERT only.
    OdInt16 columns = 1;
    OdInt16 rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    OdDbObjectId block;
};

// The scale: three reals before 2000, then a form that leaves out ones and repeated values.
template <class Io> void scaleFields(Io& io, OdGeScale3d& s)
{
    if (!io.since(OdDb::vAC15)) {
        io.bd(s.sx);
        io.bd(s.sy);
        io.bd(s.sz);
        return;
    }
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    unsigned form = 0;
    if (same(s.sx, 1.0) && same(s.sy, 1.0) && same(s.sz, 1.0)) {
        form = 3;
    } else if (same(s.sx, 1.0)) {
        form = 1;
    } else if (same(s.sy, s.sx) && same(s.sz, s.sx)) {
        form = 2;
    }
    io.bb(form);
    switch (form) {
    case 3:
        break;
    case 1:
        io.dd(s.sy, 1.0);
        io.dd(s.sz, 1.0);
        break;
    case 2:
        io.rd(s.sx);
        s.sy = s.sx;
        s.sz = s.sx;
        break;
    default:
        io.rd(s.sx);
        io.dd(s.sy, s.sx);
        io.dd(s.sz, s.sx);
        break;
    }
}

template <class Io> void fields(Io& io, InsertRecord& r, bool minsert)
{
    io.bd3(r.position);
    scaleFields(io, r.scale);
    io.bd(r.rotation);
    io.normal3(r.normal);
    io.b(r.hasAttributes);
    // The count of owned attributes follows only when there are attributes.
    if (io.since(OdDb::vAC18) && r.hasAttributes) {
        io.blRefCount(r.owned);
    }
    if (minsert) {
        io.bs(r.columns);
        io.bs(r.rows);
        io.bd(r.columnSpacing);
        io.bd(r.rowSpacing);
    }
    io.ref(kDwgHardPointer, r.block);
    // The owned attributes and the SEQEND follow among the references when there are attributes.
}

void ReadInsert(OdDwgObjectIn& in, OdDbBlockReference* ref, bool minsert)
{
    InsertRecord r = odDwgReadRecord<InsertRecord>(in, minsert);
    if (minsert) {
        OdDbMInsertBlock* m = static_cast<OdDbMInsertBlock*>(ref);
        m->setColumns(static_cast<OdUInt16>(r.columns));
        m->setRows(static_cast<OdUInt16>(r.rows));
        m->setColumnSpacing(r.columnSpacing);
        m->setRowSpacing(r.rowSpacing);
    }
    ref->setNormal(r.normal);
    ref->setPosition(r.position);
    ref->setRotation(r.rotation);
    ref->setScaleFactors(r.scale);
    ref->setBlockTableRecord(r.block);
    if (r.hasAttributes) {
        odDwgReadOwnedEntities(in, r.owned);
    }
}

void WriteInsert(OdDwgObjectOut& out, const OdDbBlockReference* ref, bool minsert)
{
    const OdDwgOwnedList owned = odDwgOwnedList(out, ref);
    InsertRecord r;
    r.position = ref->position();
    r.scale = ref->scaleFactors();
    r.rotation = ref->rotation();
    r.normal = ref->normal();
    r.hasAttributes = !owned.members.empty();
    r.owned = static_cast<OdUInt32>(owned.members.size());
    if (minsert) {
        const OdDbMInsertBlock* m = static_cast<const OdDbMInsertBlock*>(ref);
        r.columns = static_cast<OdInt16>(m->columns());
        r.rows = static_cast<OdInt16>(m->rows());
        r.columnSpacing = m->columnSpacing();
        r.rowSpacing = m->rowSpacing();
    }
    r.block = ref->blockTableRecord();
    odDwgWriteRecord(out, r, minsert);
    if (r.hasAttributes) {
        odDwgWriteOwnedEntities(out, owned);
    }
}

} // namespace

namespace OdDwgBlockRecords {

void readBlockBegin(OdDwgObjectIn& in, OdDbObject*)
{
    BlockBeginRecord r = odDwgReadRecord<BlockBeginRecord>(in);
    // The block record keeps the name; anonymous records keep it without its number, which only
    // this name gives.
    in.links.blockName = r.name;
}

void writeBlockBegin(OdDwgObjectOut& out, const OdDbObject* object)
{
    OdDbBlockTableRecordPtr block
        = OdDbBlockTableRecord::cast(object->ownerId().openObject(OdDb::kForRead, true).get());
    BlockBeginRecord r { block.isNull() ? OdString() : block->getName() };
    odDwgWriteRecord(out, r);
}

void readNothing(OdDwgObjectIn&, OdDbObject*)
{
}

void writeNothing(OdDwgObjectOut&, const OdDbObject*)
{
}

void readInsert(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadInsert(in, static_cast<OdDbBlockReference*>(object), false);
}

void writeInsert(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteInsert(out, static_cast<const OdDbBlockReference*>(object), false);
}

void readMInsert(OdDwgObjectIn& in, OdDbObject* object)
{
    ReadInsert(in, static_cast<OdDbBlockReference*>(object), true);
}

void writeMInsert(OdDwgObjectOut& out, const OdDbObject* object)
{
    WriteInsert(out, static_cast<const OdDbBlockReference*>(object), true);
}

} // namespace OdDwgBlockRecords
