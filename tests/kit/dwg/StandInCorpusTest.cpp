// A whole drawing with multileaders, tables and 3D solids written as 2000 files (DXF and DWG): every
// entity comes back at its handle, as itself or as a proxy of its class with its graphics, and no
// entity is missing without a log line naming its class.
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/dxf/OdDxfWriter.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The record name of an entity: its class's, an opaque record's or a proxy's own.
std::string RecordName(const OdDbEntity* entity)
{
    if (const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get())
        return Narrow(proxy->originalDxfName());
    if (const OdDbOpaqueEntity* opaque = OdDbOpaqueEntity::cast(entity).get())
        return Narrow(opaque->originalDxfName());
    return Narrow(entity->isA()->dxfName());
}

// Every entity of every block, by handle.
std::map<OdUInt64, OdDbEntityPtr> Entities(OdDbDatabase* db)
{
    std::map<OdUInt64, OdDbEntityPtr> out;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject().get());
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
        for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step())
            out[e->entity()->getDbHandle().value()] = e->entity();
    }
    return out;
}

} // namespace

TEST(StandInCorpus, MultileadersTablesAndSolidsShowInFilesOf2000)
{
    const std::string bytes = dwgtest::corpusBytes("realworld/sample_AC1018_ascii.dxf");
    if (bytes.empty())
        GTEST_SKIP() << "no shared drawings";
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(bytes, &log);
    db->setAppServices(&log);
    const std::map<OdUInt64, OdDbEntityPtr> before = Entities(db);
    for (const bool dwg : { false, true }) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        log.lines.clear();
        OdDbDatabasePtr back = dwg ? dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015))
                                   : dxftest::readDxf(dxftest::writeDxf(db, OdDb::kDHL_1015));
        const std::map<OdUInt64, OdDbEntityPtr> after = Entities(back);
        std::map<std::string, int> asProxies;
        std::map<std::string, int> asThemselves;
        for (const auto& [handle, entity] : before) {
            const std::string name = RecordName(entity);
            const auto found = after.find(handle);
            if (found == after.end()) {
                // Left out: a log line names the class.
                bool logged = false;
                for (const std::string& line : log.lines)
                    logged = logged || line.find(" " + name + " record") != std::string::npos;
                EXPECT_TRUE(logged) << name << " " << std::hex << handle << " is gone without a log line";
                continue;
            }
            EXPECT_EQ(RecordName(found->second), name) << std::hex << handle;
            const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(found->second).get();
            if (proxy != nullptr && OdDbProxyEntity::cast(entity).get() == nullptr) {
                ++asProxies[name];
                EXPECT_TRUE(proxy->hasGraphics() || name == "PDFUNDERLAY") << name << " " << std::hex << handle;
            } else {
                ++asThemselves[name];
            }
        }
        EXPECT_EQ(asProxies["MULTILEADER"], 15);
        EXPECT_EQ(asProxies["ACAD_TABLE"], 2);
        EXPECT_EQ(asThemselves["3DSOLID"], 2);
        EXPECT_EQ(asThemselves["REGION"], 1);
        // One line for each class written as proxies, with their count.
        int proxyLines = 0;
        for (const std::string& line : log.lines)
            proxyLines += line.find(" written as ") != std::string::npos && line.find(" proxy entit") != std::string::npos;
        EXPECT_EQ(proxyLines, static_cast<int>(asProxies.size()));
        for (const std::string& line : log.lines) {
            if (line.find("MULTILEADER") != std::string::npos) {
                EXPECT_NE(line.find("AC1015: MULTILEADER entities written as proxy entities with their graphics"),
                    std::string::npos)
                    << line;
                EXPECT_EQ(line.rfind("[15] ", 0), 0u) << line;
            }
        }
        OdDb3dSolidPtr solid = OdDb3dSolid::cast(after.at(0xD65));
        ASSERT_FALSE(solid.isNull());
        EXPECT_EQ(solid->satText(), OdDb3dSolid::cast(before.at(0xD65))->satText());
    }
}
