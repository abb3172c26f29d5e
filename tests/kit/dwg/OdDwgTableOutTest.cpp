// The symbol table records as written, bit by bit where their own fields start: before 2007 a
// record begins with the referenced bit, the external reference index + 1 and the external
// dependence bit; from 2007 on with the index + 1 alone. Read from there, the first field of a
// linetype, an active viewport and a view is what the drawing holds. (Two lone bits in 2007 and
// later files shifted every field after them for other readers: linetype dashes of garbage, bit
// doubles with the code no double has, view sizes out of bounds.)
#include "DwgReadSupport.h"

#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewTableRecord.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgContainer.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgObjectMap.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <gtest/gtest.h>

namespace {

template <class T> OdSmartPtr<T> Open(const OdDbObjectId& id)
{
    return OdSmartPtr<T>(T::cast(id.openObject(OdDb::kForWrite).get()));
}

// A record in a written file, read up to its common fields: the object's size (and, from 2010 on,
// the size of its references), type, handle, extended data, reactors, from 2004 on the dictionary
// bit, from 2013 on the binary data bit; before 2007 its name (text in the data, from 2007 on in the
// strings at the end).
struct WrittenRecord {
    std::string bytes;
    OdDbDatabasePtr scratch = OdDbDatabase::createObject();
    OdDwgFile file;
    OdDwgBitReader bits;

    WrittenRecord(const std::string& written, OdDb::DwgVersion version, OdUInt64 handle)
        : bytes(written)
    {
        OdDwgReadContext ctx(*scratch);
        odDwgOpenContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
        const OdDwgSlice& objects = file.objects.whole();
        for (const OdDwgObjectMap::Entry& e : OdDwgObjectMap::read(file.handles, objects.size, ctx)) {
            if (e.handle != handle) {
                continue;
            }
            const std::uint8_t* at = objects.data + e.offset;
            bits = OdDwgBitReader(at, objects.size - static_cast<std::size_t>(e.offset), version);
            bits.ms();
            if (version >= OdDb::kDHL_1024) {
                bits.umc();
                bits.ot();
            } else {
                bits.bs();
                bits.rl();
            }
            bits.h();
            for (OdInt16 size = bits.bs(); size != 0; size = bits.bs()) {
                bits.h();
                for (OdInt16 i = 0; i < size; ++i) {
                    bits.rc();
                }
            }
            bits.bl();
            if (version >= OdDb::kDHL_1018) {
                bits.b();
            }
            if (version >= OdDb::kDHL_1027) {
                bits.b();
            }
            if (version < OdDb::kDHL_1021) {
                for (OdInt16 n = bits.bs(); n > 0; --n) {
                    bits.rc();
                }
            }
            return;
        }
        ADD_FAILURE() << "no object " << handle;
    }

    // The common fields of a record: each version's, all zero for a record of the drawing's own.
    void expectCommonFields(OdDb::DwgVersion version)
    {
        if (version < OdDb::kDHL_1021) {
            EXPECT_FALSE(bits.b()) << "referenced";
            EXPECT_EQ(bits.bs(), 0) << "external reference index + 1";
            EXPECT_FALSE(bits.b()) << "depends on an external reference";
        } else {
            EXPECT_EQ(bits.bb(), 2u) << "external reference index + 1 (the code of 0)";
        }
    }

    // Text before 2007: its length and characters in the data.
    void skipText(OdDb::DwgVersion version)
    {
        if (version < OdDb::kDHL_1021) {
            for (OdInt16 n = bits.bs(); n > 0; --n) {
                bits.rc();
            }
        }
    }
};

const OdDb::DwgVersion kVersions[]
    = { OdDb::kDHL_1015, OdDb::kDHL_1018, OdDb::kDHL_1021, OdDb::kDHL_1024, OdDb::kDHL_1027, OdDb::kDHL_1032 };

// "Invalid LTYPE.dashes": the pattern length and the dashes of a linetype.
TEST(OdDwgTableOut, LinetypeFieldsStartAfterTheCommonFields)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(L"DASHED2");
    dashed->setComments(L"__ __");
    dashed->setPatternLength(1.25);
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 0.75);
    dashed->setDashLengthAt(1, -0.5);
    const OdDbObjectId id = Open<OdDbLinetypeTable>(db->getLinetypeTableId())->add(dashed);
    for (const OdDb::DwgVersion version : kVersions) {
        SCOPED_TRACE(int(version));
        WrittenRecord record(dwgtest::writeDwg(db, version), version, id.getHandle().value());
        record.expectCommonFields(version);
        record.skipText(version); // the description
        EXPECT_EQ(record.bits.bd(), 1.25) << "pattern length";
        EXPECT_EQ(record.bits.rc(), 'A') << "alignment";
        EXPECT_EQ(record.bits.rc(), 2) << "dashes";
        EXPECT_EQ(record.bits.bd(), 0.75) << "first dash";
    }
}

// "Invalid BD VIEWSIZE", "bit_read_BD: unexpected 2-bit code": the view height, width and centre
// of the active viewport and of a named view, their first fields.
TEST(OdDwgTableOut, ViewFieldsStartAfterTheCommonFields)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    const OdDbObjectId activeId = Open<OdDbViewportTable>(db->getViewportTableId())->getAt(L"*Active");
    ASSERT_FALSE(activeId.isNull());
    OdDbViewportTableRecordPtr active = Open<OdDbViewportTableRecord>(activeId);
    active->setHeight(20.5);
    active->setWidth(41.0);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(L"FRONT");
    view->setHeight(7.5);
    view->setWidth(12.0);
    const OdDbObjectId viewId = Open<OdDbViewTable>(db->getViewTableId())->add(view);
    for (const OdDb::DwgVersion version : kVersions) {
        SCOPED_TRACE(int(version));
        const std::string bytes = dwgtest::writeDwg(db, version);
        WrittenRecord vport(bytes, version, activeId.getHandle().value());
        vport.expectCommonFields(version);
        EXPECT_EQ(vport.bits.bd(), 20.5) << "viewport height";
        EXPECT_EQ(vport.bits.bd(), 41.0) << "viewport width";
        WrittenRecord named(bytes, version, viewId.getHandle().value());
        named.expectCommonFields(version);
        EXPECT_EQ(named.bits.bd(), 7.5) << "view height";
        EXPECT_EQ(named.bits.bd(), 12.0) << "view width";
    }
}

} // namespace
