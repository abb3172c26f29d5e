#include "tests/kit/db/GiRecorder.h"
#include "tests/kit/db/ProxyStream.h"

#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbOle2Frame.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyGraphics.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbViewport.h"
#include "kit/dxf/OdDxfReader.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

using gitest::Primitive;
using gitest::Recorder;

namespace {

std::string corpusRoot()
{
    return KV_CORPUS_DIR;
}

// Host services that find support files (shape files) by their name anywhere in the shared drawings,
// as a host finds them in its support folders.
class CorpusHost : public ExHostAppServices {
public:
    OdString findFile(const OdString& fileName, OdRxObject*, FindFileHint) override
    {
        std::string name = OdAnsiString(fileName, CP_UTF_8).c_str();
        const std::size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        if (corpusRoot().empty() || name.empty())
            return OdString();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(corpusRoot()))
            if (entry.is_regular_file() && entry.path().filename().string() == name)
                return OdString(entry.path().string().c_str(), CP_UTF_8);
        return OdString();
    }
};

// The kit started once for the program.
class Kit : public testing::Environment {
public:
    void SetUp() override
    {
        OdDxfReader::install();
        odInitialize(&system);
    }
    void TearDown() override { odUninitialize(); }
    static OdStaticRxObject<CorpusHost>& services()
    {
        static OdStaticRxObject<CorpusHost> host;
        return host;
    }

private:
    OdStaticRxObject<RxSystemServicesImpl> system;
};

const testing::Environment* const g_kit = testing::AddGlobalTestEnvironment(new Kit);

std::vector<std::string> corpusDrawings()
{
    std::vector<std::string> files;
    const std::string root = corpusRoot();
    if (root.empty() || !std::filesystem::is_directory(root))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && (ext == ".dxf" || ext == ".dwg"))
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The drawing read through the installed readers; null (with the test skipped) when the program has
// no reader for its format.
OdDbDatabasePtr readDrawing(const std::string& relative)
{
    const std::string path = corpusRoot() + "/" + relative;
    try {
        return Kit::services().readFile(OdString(path.c_str(), CP_UTF_8));
    } catch (const OdError& e) {
        if (e.code() == eNotImplementedYet)
            return OdDbDatabasePtr();
        throw;
    }
}

#define READ_OR_SKIP(db, relative)                                                                                     \
    if (corpusRoot().empty())                                                                                          \
        GTEST_SKIP() << "shared drawings not present";                                                                 \
    OdDbDatabasePtr db = readDrawing(relative);                                                                        \
    if (db.isNull())                                                                                                   \
        GTEST_SKIP() << "no reader of " << (relative) << " in this program";

// The same inside a loop over files: a file whose format has no reader is passed over (and counted).
#define READ_OR_CONTINUE(db, relative, skipped)                                                                        \
    OdDbDatabasePtr db = readDrawing(relative);                                                                        \
    if (db.isNull()) {                                                                                                 \
        ++(skipped);                                                                                                   \
        continue;                                                                                                      \
    }

// Every entity of every block of the drawing.
std::vector<OdDbEntityPtr> allEntities(OdDbDatabase* db, bool layoutsOnly = false)
{
    std::vector<OdDbEntityPtr> entities;
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = it->getRecordId().safeOpenObject();
        if (layoutsOnly && !block->isLayout())
            continue;
        for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step())
            entities.push_back(e->entity());
    }
    return entities;
}

template <class T> std::vector<OdSmartPtr<T>> entitiesOf(OdDbDatabase* db)
{
    std::vector<OdSmartPtr<T>> result;
    for (const OdDbEntityPtr& entity : allEntities(db, true)) {
        OdSmartPtr<T> typed = T::cast(entity.get());
        if (!typed.isNull())
            result.push_back(typed);
    }
    return result;
}

// Classes that draw nothing of their own: viewports (the drawing session draws them) and the
// entities the kit keeps unmodelled (solids, surfaces, OLE frames, lights, cameras, underlays), which
// draw only the graphics a file stores with them; and leaders without a path.
bool drawsNothingOfItsOwn(const OdDbEntity& entity)
{
    if (entity.isKindOf(OdDbViewport::desc()))
        return true;
    // A leader of fewer than two vertices has no path, and its arrowhead no direction (the two
    // leaders of realworld/dimstyle-vars.dwg have one vertex each in the file).
    if (const OdDbLeader* leader = OdDbLeader::cast(&entity).get())
        return leader->numVertices() < 2;
    return entity.isKindOf(OdDbOpaqueEntity::desc()) && !entity.isKindOf(OdDbMLeader::desc());
}

// A shape given by name only can be drawn when the host finds a shape file of the drawing.
bool shapeFileFound(OdDbDatabase* db)
{
    OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) {
        OdDbTextStyleTableRecordPtr style = it->getRecordId().safeOpenObject();
        if (style->isShapeFile() && !Kit::services().findFile(style->fileName(), db, OdDbBaseHostAppServices::kCompiledShapeFile).isEmpty())
            return true;
    }
    return false;
}

class CorpusDrawing : public testing::TestWithParam<std::string> { };

} // namespace

TEST(ProxyGraphicsWithDwgReader, LightweightPolylinesInTheirBitLayout)
{
    // The layout is the DWG reader's; without one the polyline is passed over.
#ifndef KV_HAVE_DWG_READER
    GTEST_SKIP() << "no DWG reader in this program";
#endif
    // Closed, with bulges: three points (the first raw, the others as full doubles), bulges 1, 0, 0.
    proxytest::Bits bits;
    bits.put(0, 2).put(0x10, 8).put(0x02, 8); // BS flag 512 + 16 as a 16-bit value, low byte first
    bits.put(1, 2).put(3, 8); // BL 3 points
    bits.put(1, 2).put(3, 8); // BL 3 bulges
    bits.rawDouble(0).rawDouble(0);
    bits.put(3, 2).rawDouble(2).put(0, 2); // x 2, y as the previous
    bits.put(3, 2).rawDouble(2).put(3, 2).rawDouble(2);
    bits.put(1, 2).put(2, 2).put(2, 2); // bulges 1, 0, 0
    const proxytest::Bytes packed = bits.bytes();
    proxytest::Bytes chunk;
    chunk.u32(static_cast<OdUInt32>(packed.data.size()));
    chunk.data.insert(chunk.data.end(), packed.data.begin(), packed.data.end());
    chunk.pad();
    proxytest::Stream s;
    s.add(33, chunk);
    Recorder r;
    OdDbProxyGraphics::replay(s.bytes(), r.worldDraw(), nullptr);
    ASSERT_EQ(r.primitives.size(), 1u);
    const Primitive& p = r.primitives[0];
    EXPECT_EQ(p.kind, "pline");
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.points, (std::vector<OdGePoint3d> { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 } }));
    EXPECT_EQ(p.bulges, (std::vector<double> { 1, 0, 0 }));
}

TEST_P(CorpusDrawing, EveryEntityDrawsWithoutExceptionAndEachClassEmits)
{
    READ_OR_SKIP(db, GetParam());
    std::map<std::string, int> emitting;
    std::set<std::string> present;
    for (const OdDbEntityPtr& entity : allEntities(db)) {
        const std::string name = OdAnsiString(entity->isA()->name(), CP_UTF_8).c_str();
        OdDbBlockTableRecordPtr owner = entity->ownerId().safeOpenObject();
        Recorder recorder;
        try {
            entity->worldDraw(recorder.worldDraw());
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " " << std::hex << entity->getDbHandle().value() << ": " << e.what();
        } catch (const OdError& e) {
            ADD_FAILURE() << name << " " << std::hex << entity->getDbHandle().value() << ": "
                          << OdAnsiString(e.description(), CP_UTF_8).c_str();
        }
        // Attribute definitions inside blocks show through the references' attributes.
        const bool definitionInBlock = entity->isKindOf(OdDbAttributeDefinition::desc()) && !owner->isLayout();
        // A shape given by name only needs its shape file.
        const OdDbShape* shape = OdDbShape::cast(entity.get()).get();
        const bool shapeWithoutFile = shape != nullptr && shape->shapeNumber() <= 0 && !shapeFileFound(db);
        // A dimension draws its block; one a file gives without a block needs the engine's
        // dimension generator, which the kit alone has not.
        const OdDbDimension* dimension = OdDbDimension::cast(entity.get()).get();
        const bool dimensionWithoutBlock = dimension != nullptr && dimension->dimBlockId().isNull();
        if (drawsNothingOfItsOwn(*entity) || entity->visibility() == OdDb::kInvisible || definitionInBlock
            || shapeWithoutFile || dimensionWithoutBlock)
            continue;
        present.insert(name);
        if (!recorder.primitives.empty())
            ++emitting[name];
    }
    for (const std::string& name : present)
        EXPECT_GT(emitting[name], 0) << name << " drew nothing";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusDrawing, testing::ValuesIn(corpusDrawings()),
    [](const testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusDrawing);

TEST(CorpusProxy, LeaderGraphicsReplayAndExplode)
{
    if (corpusRoot().empty())
        GTEST_SKIP() << "shared drawings not present";
    int skipped = 0;
    for (const char* file : { "libredwg/r14/Leader.dxf", "libredwg/r14/Leader.dwg" }) {
        SCOPED_TRACE(file);
        READ_OR_CONTINUE(db, file, skipped);
        // The DXF drawing keeps a proxy entity; the DWG one the multileader it stands for, with the
        // graphics stored with it.
        OdDbEntityPtr carrier;
        OdBinaryData stream;
        for (const OdDbEntityPtr& entity : allEntities(db, true)) {
            if (const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity.get()).get()) {
                carrier = entity;
                stream = proxy->proxyData().graphics;
            } else if (entity->isKindOf(OdDbMLeader::desc()) && !entity->proxyGraphics().isEmpty()) {
                carrier = entity;
                stream = entity->proxyGraphics();
            }
        }
        ASSERT_FALSE(carrier.isNull());
        Recorder recorder;
        recorder.run(carrier.get());
        const std::vector<Primitive> texts = recorder.of("text");
        ASSERT_FALSE(texts.empty());
        for (const Primitive& text : texts)
            EXPECT_EQ(text.style->fileName(), OdString(L"Arial"));
        EXPECT_FALSE(recorder.of("polyline").empty());
        EXPECT_EQ(recorder.of("polygon").size(), 1u);

        OdRxObjectPtrArray pieces;
        if (carrier->isKindOf(OdDbProxyEntity::desc()))
            ASSERT_EQ(carrier->explode(pieces), eOk);
        else
            ASSERT_EQ(carrier->explodeGeometry(pieces), eOk);
        std::multiset<std::string> kinds;
        for (const OdRxObjectPtr& piece : pieces)
            kinds.insert(OdAnsiString(piece->isA()->name(), CP_UTF_8).c_str());
        EXPECT_EQ(kinds.count("AcDbText"), texts.size());
        EXPECT_GE(kinds.count("AcDbLine") + kinds.count("AcDbPolyline"), 2u);
        EXPECT_EQ(kinds.count("AcDbSolid"), 1u);

        // The stream cut at every length and changed at 1,000 seeded places replays cleanly.
        for (unsigned length = 0; length <= stream.size(); ++length) {
            OdBinaryData cut(stream);
            cut.resize(length);
            Recorder damaged;
            OdDbProxyGraphics::replay(cut, damaged.worldDraw(), db);
        }
        std::mt19937 random(20240611);
        for (int round = 0; round < 1000; ++round) {
            OdBinaryData changed(stream);
            const unsigned changes = 1 + random() % 4;
            for (unsigned i = 0; i < changes; ++i)
                changed[random() % changed.size()] = static_cast<OdUInt8>(random());
            Recorder damaged;
            OdDbProxyGraphics::replay(changed, damaged.worldDraw(), db);
        }
    }
    if (skipped > 0)
        std::cout << "[   NOTE   ] " << skipped << " DWG drawing(s) passed over: no reader of their version in this program\n";
}

TEST(CorpusLeaders, LeadersAndMultileadersExplodeIntoTheirPathAndArrowhead)
{
    if (corpusRoot().empty())
        GTEST_SKIP() << "shared drawings not present";
    int skipped = 0;
    for (const char* year : { "2000", "2004", "2007", "2010", "2013", "2018" }) {
        for (const char* ext : { ".dxf", ".dwg" }) {
            const std::string file = std::string("libredwg/") + year + "/Leader" + ext;
            SCOPED_TRACE(file);
            if (!std::filesystem::exists(corpusRoot() + "/" + file))
                continue;
            READ_OR_CONTINUE(db, file, skipped);
            // The leader of these drawings is splined and has its arrowhead off (its release 12 copy
            // shows the curve without an arrow): one spline. The multileader has straight leader lines
            // and an arrowhead.
            const std::vector<OdDbLeaderPtr> leaders = entitiesOf<OdDbLeader>(db);
            ASSERT_FALSE(leaders.empty());
            for (const OdDbLeaderPtr& leader : leaders) {
                OdRxObjectPtrArray pieces;
                ASSERT_EQ(leader->explode(pieces), eOk);
                int paths = 0;
                int arrows = 0;
                for (const OdRxObjectPtr& piece : pieces) {
                    paths += OdDbLine::cast(piece.get()).get() != nullptr || OdDbSpline::cast(piece.get()).get() != nullptr;
                    arrows += OdDbSolid::cast(piece.get()).get() != nullptr
                        || OdDbBlockReference::cast(piece.get()).get() != nullptr;
                }
                EXPECT_EQ(paths, leader->isSplined() ? 1 : leader->numVertices() - 1);
                EXPECT_EQ(arrows, leader->hasArrowHead() ? 1 : 0);
            }
            // The multileader explodes from its record in either form; a DWG drawing also stores the
            // authoring program's graphics of it, which show as many lines and arrowheads.
            const std::vector<OdDbMLeaderPtr> mleaders = entitiesOf<OdDbMLeader>(db);
            ASSERT_EQ(mleaders.size(), 1u);
            const auto count = [](const OdRxObjectPtrArray& pieces, int& lines, int& arrows) {
                for (const OdRxObjectPtr& piece : pieces) {
                    lines += OdDbLine::cast(piece.get()).get() != nullptr;
                    arrows += OdDbSolid::cast(piece.get()).get() != nullptr;
                }
            };
            OdRxObjectPtrArray pieces;
            ASSERT_EQ(mleaders[0]->explode(pieces), eOk);
            int lines = 0;
            int arrows = 0;
            count(pieces, lines, arrows);
            EXPECT_GE(lines, 1);
            EXPECT_EQ(arrows, 1);
            OdRxObjectPtrArray stored;
            if (!mleaders[0]->opaqueData().hasDxfData() && mleaders[0]->explodeGeometry(stored) == eOk) {
                int storedLines = 0;
                int storedArrows = 0;
                count(stored, storedLines, storedArrows);
                EXPECT_EQ(storedLines, lines);
                EXPECT_EQ(storedArrows, arrows);
            }
        }
    }
    if (skipped > 0)
        std::cout << "[   NOTE   ] " << skipped << " DWG drawing(s) passed over: no reader of their version in this program\n";
}

TEST(CorpusTolerance, FrameAndTextsOfTheToleranceOf2010)
{
    if (corpusRoot().empty())
        GTEST_SKIP() << "shared drawings not present";
    int skipped = 0;
    for (const char* file : { "libredwg/2010/Leader.dxf", "libredwg/2010/Leader.dwg" }) {
        SCOPED_TRACE(file);
        READ_OR_CONTINUE(db, file, skipped);
        const std::vector<OdDbFcfPtr> frames = entitiesOf<OdDbFcf>(db);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->text(), OdString(L"{\\Fgdt;j}%%v1%%v%%v%%v%%v"));
        Recorder recorder;
        recorder.run(frames[0].get());
        std::vector<OdString> texts;
        for (const Primitive& text : recorder.of("text")) {
            texts.push_back(text.text);
            EXPECT_GT(text.height, 0.0);
            EXPECT_TRUE(text.transform.isEqualTo(OdGeMatrix3d::kIdentity));
            // The symbol in the symbol font, the value in the frame's text style.
            ASSERT_TRUE(text.style.has_value());
            EXPECT_EQ(text.style->fileName().iCompare(L"gdt.shx") == 0, text.text == OdString(L"j"));
        }
        EXPECT_EQ(texts, (std::vector<OdString> { L"j", L"1" }));
        // A row of two cells: top, bottom and three cell boundaries.
        EXPECT_EQ(recorder.of("polyline").size(), 5u);
    }
    if (skipped > 0)
        std::cout << "[   NOTE   ] " << skipped << " DWG drawing(s) passed over: no reader of their version in this program\n";
}

