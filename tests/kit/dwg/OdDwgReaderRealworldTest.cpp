// The DWG reader on whole drawings saved by the authoring program (the shared "realworld" folder):
// every drawing reads without a skipped object or a dropped reference, and every entity an
// independent reader finds (reference-census.json) is read under its handle, with its type, in
// a block with the entities the census puts beside it.
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The DXF type of an entity as a DXF file names it.
std::string DxfType(OdDbEntity* entity)
{
    if (OdDbOpaqueEntity* opaque = OdDbOpaqueEntity::cast(entity).get()) {
        return Narrow(opaque->originalDxfName());
    }
    if (OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get()) {
        return Narrow(proxy->originalDxfName());
    }
    return Narrow(entity->isA()->dxfName());
}

// Lines of the reader's log that tell of a loss: skipped objects, dropped references, check values.
std::vector<std::string> LossLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.find("skipped") != std::string::npos || line.find("dropped") != std::string::npos
            || line.find("does not match") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

// What the census misses in the database read from the drawing, one entry per entity.
std::string MissingFromCensus(OdDbDatabase* db, const rapidjson::Value& blocks)
{
    std::ostringstream why;
    std::map<std::string, std::set<std::string>> blockOf;
    for (auto block = blocks.MemberBegin(); block != blocks.MemberEnd(); ++block) {
        const std::string blockName = block->name.GetString();
        for (auto e = block->value.MemberBegin(); e != block->value.MemberEnd(); ++e) {
            const std::string handle = e->name.GetString();
            const std::string type = e->value.GetString();
            OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(handle.c_str())).openObject(OdDb::kForRead, true);
            OdDbEntity* entity = OdDbEntity::cast(object).get();
            if (entity == nullptr) {
                why << blockName << " " << handle << " " << type << ": no entity; ";
                continue;
            }
            if (DxfType(entity) != type) {
                why << blockName << " " << handle << ": " << DxfType(entity) << " instead of " << type << "; ";
            }
            OdDbObjectPtr owner = entity->ownerId().openObject(OdDb::kForRead, true);
            if (OdDbBlockTableRecord::cast(owner).get() == nullptr) {
                why << handle << " " << type << ": in no block; ";
            } else {
                blockOf[blockName].insert(Narrow(OdDbBlockTableRecord::cast(owner)->getName()));
            }
        }
    }
    // The census names some anonymous blocks by the dynamic block they come from, so the blocks
    // are compared by what they hold: the entities of one census block lie in one block of the
    // read, and those of two in two.
    std::map<std::string, std::string> censusOf;
    for (const auto& [census, names] : blockOf) {
        if (names.size() != 1) {
            why << "the entities of block " << census << " lie in " << names.size() << " blocks; ";
        } else if (!censusOf.emplace(*names.begin(), census).second) {
            why << "blocks " << census << " and " << censusOf[*names.begin()] << " are one; ";
        }
    }
    return why.str();
}

} // namespace

TEST(OdDwgReaderRealworld, EveryCensusEntityIsReadWithoutLoss)
{
    const std::string census = dwgtest::corpusBytes("realworld/reference-census.json");
    if (census.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    rapidjson::Document doc;
    doc.Parse(census.data(), census.size());
    ASSERT_TRUE(doc.IsObject());
    int drawings = 0;
    for (auto file = doc.MemberBegin(); file != doc.MemberEnd(); ++file) {
        const std::string name = file->name.GetString();
        SCOPED_TRACE(name);
        OdStaticRxObject<dxftest::LogServices> services;
        try {
            OdDbDatabasePtr db = dwgtest::readDwg(dwgtest::corpusBytes("realworld/" + name), &services);
            EXPECT_EQ(MissingFromCensus(db, file->value["blocks"]), "");
        } catch (const OdError& e) {
            ADD_FAILURE() << Narrow(e.description());
        }
        EXPECT_EQ(LossLines(services.lines), std::vector<std::string>());
        ++drawings;
    }
    EXPECT_EQ(drawings, 8);
}
