// The DWG reader against the shared drawings: every drawing reads without a damage line, entities
// agree with the property dumps beside the drawings and with the DXF files of the same drawings,
// and cut or changed files fail cleanly.
#include "DumpCheck.h"
#include "DwgReadSupport.h"
#include "DxfDatabaseDigest.h"
#include "DxfTestFiles.h"

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/dwg/OdDwgClassReader.h"
#include "kit/dwg/OdDwgContainer.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectReader.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The folders of the shared drawings whose versions the reader reads, and the drawings outside them.
const char* const kFolders[] = { "libredwg/r14", "libredwg/2000", "libredwg/2004", "libredwg/2007", "libredwg/2010",
    "libredwg/2013", "libredwg/2018" };
const char* const kSingles[] = { "libredwg/sample_2000.dwg", "libredwg/sample_2018.dwg", "acadsharp/empty.dwg" };

std::vector<std::string> CorpusDwgFiles()
{
    std::vector<std::string> files;
    for (const char* folder : kFolders) {
        const std::string path = dxftest::corpusPath(folder);
        if (path.empty() || !std::filesystem::is_directory(path)) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(path)) {
            if (file.path().extension() == ".dwg") {
                files.push_back(file.path().string());
            }
        }
    }
    for (const char* single : kSingles) {
        const std::string path = dxftest::corpusPath(single);
        if (!path.empty() && std::filesystem::exists(path)) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Log lines that report damage: check values, sentinels, corrected bytes and skipped objects (the
// summary of a read counts, when it names any; references to objects the file lacks, which some of
// these drawings hold, are not damage).
std::vector<std::string> DamageLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind("the DWG read left out:", 0) == 0) {
            if (line.find(": 0 objects skipped") == std::string::npos
                || line.find(" 0 check values failed") == std::string::npos) {
                out.push_back(line);
            }
            continue;
        }
        if (line.find("does not match") != std::string::npos || line.find("skipped") != std::string::npos
            || line.find("corrected") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace

TEST(OdDwgReaderCorpus, EveryDrawingReadsWithoutDamage)
{
    const auto files = CorpusDwgFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        OdStaticRxObject<dxftest::LogServices> services;
        try {
            OdDbDatabasePtr db = dwgtest::readDwg(dxftest::readFile(path), &services);
            EXPECT_TRUE(db->getModelSpaceId().isValid());
            EXPECT_TRUE(db->getPaperSpaceId().isValid());
            EXPECT_TRUE(db->getLayerZeroId().isValid());
            EXPECT_TRUE(db->getLinetypeByLayerId().isValid());
            EXPECT_TRUE(db->getNamedObjectsDictionaryId().isValid());
        } catch (const OdError& e) {
            ADD_FAILURE() << Narrow(e.description());
        }
        EXPECT_EQ(DamageLines(services.lines), std::vector<std::string>());
    }
}

// The drawings with the authoring program's dump of one entity beside them: that entity is found
// under the dump's handle, on its layer, of the dump's class, with its geometry and text at the
// dump's precision. One table over the version folders the reader reads.
TEST(OdDwgReaderCorpus, EntitiesAgreeWithThePropertyDumps)
{
    int checked = 0;
    for (const char* folder : kFolders) {
        const std::string root = dxftest::corpusPath(folder);
        if (root.empty() || !std::filesystem::is_directory(root)) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(root)) {
            if (file.path().extension() != ".txt") {
                continue;
            }
            std::filesystem::path dwg = file.path();
            dwg.replace_extension(".dwg");
            if (!std::filesystem::exists(dwg)) {
                continue;
            }
            SCOPED_TRACE(dwg.string());
            const dxftest::PropertyDump dump = dxftest::readPropertyDump(file.path().string());
            OdDbDatabasePtr db = dwgtest::readDwg(dxftest::readFile(dwg.string()));
            const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(dump.text("Handle").c_str()));
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            ASSERT_FALSE(entity.isNull()) << "no entity under handle " << dump.text("Handle");
            EXPECT_EQ(Narrow(entity->layer()), dump.text("Layer"));
            EXPECT_EQ(Narrow(entity->isA()->name()), dump.text("ObjectName"));
            if (dxftest::checkAgainstDump(entity, dump)) {
                ++checked;
            }
        }
    }
    if (checked == 0) {
        GTEST_SKIP() << "no shared drawings";
    }
    EXPECT_GE(checked, 15);
}

namespace {

// What a DWG file and the DXF file of the same drawing hold alike: every entity under the same
// handle, of the same class, with the same owner, layer and data (the DXF reader's view of the
// entity, numbers within 1e-9). Known differences of the files are left out:
//  - extension dictionaries (360), which the authoring program renumbers at each save;
//  - the name of a shape, which a DWG file does not store (it names the shape by number only);
//  - viewport entities, whose view the program recomputes at each save;
//  - objects the DXF file keeps among the non-graphical objects although their class is an
//    entity class (the DXF reader makes them objects);
//  - the groups of the entity's own subclasses (after its second subclass marker, up to the
//    extended data), where the two files of one drawing differ in what each keeps (a block's path
//    group, a shape's name, the closing point of an image's clip boundary, the data of records
//    the kit keeps unmodelled): the entity's geometry is compared through the facts the digest
//    names.
std::string CompareEntities(OdDbDatabase* dwg, OdDbDatabase* dxf, const std::set<std::uint64_t>& resaved)
{
    const auto a = dxftest::digest(dwg);
    const auto b = dxftest::digest(dxf);
    std::map<std::uint64_t, const dxftest::ObjectDigest*> byHandle;
    for (const dxftest::ObjectDigest& d : b) {
        byHandle[d.handle] = &d;
    }
    std::map<std::uint64_t, int> seen;
    for (OdDbDatabase* db : { dwg, dxf }) {
        for (const OdDbObjectId& id : db->allObjectIds()) {
            OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
            if (!object.isNull() && object->isKindOf(OdDbEntity::desc())
                && Narrow(object->isA()->name()) != "AcDbViewport") {
                ++seen[id.getHandle().value()];
            }
        }
    }
    // Entities of either file; those the other file has as an object are left out.
    std::set<std::uint64_t> entities;
    for (const auto& [handle, count] : seen) {
        const bool inBoth
            = !dwg->getOdDbObjectId(OdDbHandle(handle)).isNull() && !dxf->getOdDbObjectId(OdDbHandle(handle)).isNull();
        if (count == 2 || !inBoth) {
            entities.insert(handle);
        }
    }
    std::ostringstream why;
    for (const dxftest::ObjectDigest& x : a) {
        if (entities.count(x.handle) == 0 || resaved.count(x.handle) != 0) {
            continue;
        }
        const auto it = byHandle.find(x.handle);
        if (it == byHandle.end()) {
            why << std::hex << x.handle << std::dec << " " << x.className << " is not in the DXF file; ";
            continue;
        }
        const dxftest::ObjectDigest& y = *it->second;
        if (x.className != y.className) {
            why << std::hex << x.handle << std::dec << " class " << x.className << " against " << y.className << "; ";
            continue;
        }
        auto kept = [&](const std::vector<dxftest::Fact>& facts) {
            std::vector<dxftest::Fact> out;
            int markers = 0;
            for (const dxftest::Fact& f : facts) {
                // The extended data (from -3 on) is compared again.
                markers = f.key == "-3" ? 0 : markers + (f.key == "100" ? 1 : 0);
                const bool group
                    = !f.key.empty() && (std::isdigit(static_cast<unsigned char>(f.key[0])) || f.key[0] == '-');
                if (f.key == "360" || (x.className == "AcDbShape" && f.key == "name") || (group && markers >= 2)) {
                    continue;
                }
                out.push_back(f);
            }
            return out;
        };
        const auto p = kept(x.facts);
        const auto q = kept(y.facts);
        if (p.size() != q.size()) {
            why << std::hex << x.handle << std::dec << " " << p.size() << " facts against " << q.size() << "; ";
            continue;
        }
        for (std::size_t k = 0; k < p.size(); ++k) {
            const bool same = p[k].key == q[k].key && p[k].kind == q[k].kind && p[k].text == q[k].text
                && p[k].handle == q[k].handle
                && std::fabs(p[k].number - q[k].number) <= 1e-9 * std::max(1.0, std::fabs(p[k].number));
            if (!same) {
                why << std::hex << x.handle << std::dec << " " << x.className << " " << p[k].key << ": " << p[k].text
                    << p[k].number << " against " << q[k].key << " " << q[k].text << q[k].number << "; ";
                break;
            }
        }
    }
    for (const dxftest::ObjectDigest& y : b) {
        if (entities.count(y.handle) != 0 && resaved.count(y.handle) == 0
            && dwg->getOdDbObjectId(OdDbHandle(y.handle)).isNull()) {
            why << std::hex << y.handle << std::dec << " " << y.className << " is not in the DWG file; ";
        }
    }
    return why.str();
}

// The records the reader keeps opaque that belong to multileaders (the entities and their context
// data) and are missing from the DXF file under their handle.
std::string MissingOpaqueRecords(OdDbDatabase* dwg, OdDbDatabase* dxf, int& found)
{
    std::ostringstream why;
    for (const OdDbObjectId& id : dwg->allObjectIds()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        std::string name;
        if (OdDbOpaqueEntity* e = OdDbOpaqueEntity::cast(object).get()) {
            name = Narrow(e->originalDxfName());
        } else if (OdDbOpaqueObject* o = OdDbOpaqueObject::cast(object).get()) {
            name = Narrow(o->originalDxfName());
        }
        if (name != "MULTILEADER" && name.find("OBJECTCONTEXTDATA") == std::string::npos) {
            continue;
        }
        ++found;
        OdDbObjectPtr other = dxf->getOdDbObjectId(id.getHandle()).openObject(OdDb::kForRead, true);
        if (other.isNull() || std::string(Narrow(other->isA()->name())) != Narrow(object->isA()->name())) {
            why << name << " " << Narrow(id.getHandle().ascii()) << "; ";
        }
    }
    return why.str();
}

} // namespace

// DWG and DXF files of one drawing, saved by the authoring program.
TEST(OdDwgReaderCorpus, DwgAndDxfOfOneDrawingAgree)
{
    struct Pair {
        const char* name;
        // Header variables the two files give differently: the times of the session that saved
        // each file, and values the program recomputed when it saved the DXF file later.
        std::set<std::string> differing;
        // Entities the DXF file holds as a later save changed them.
        std::set<std::uint64_t> resaved;
        // What the DXF file's name adds to the drawing's.
        const char* dxfSuffix = "";
    };
    const std::set<std::string> times = { "TDCREATE", "TDINDWG", "TDUCREATE", "TDUPDATE", "TDUSRTIMER", "TDUUPDATE" };
    auto with = [&times](std::initializer_list<std::string> more) {
        std::set<std::string> s = times;
        s.insert(more);
        return s;
    };
    const std::set<std::string> with2007
        = with({ "EXTMIN", "EXTMAX", "INTERFEREOBJVS", "INTERFEREVPVS", "XCLIPFRAME" });
    const Pair pairs[] = {
        { "libredwg/sample_2000", with({ "EXTMIN", "EXTMAX" }), {} },
        { "libredwg/2000/Leader", times, {} },
        { "libredwg/2000/PolyLine2D", times, {} },
        { "libredwg/2000/PolyLine3D", times, {} },
        { "libredwg/2000/entities-2d", times, {} },
        { "libredwg/2000/entities-3d", times, {} },
        { "libredwg/r14/Leader", times, {} },
        { "libredwg/2004/Leader", with({ "XCLIPFRAME" }), {} },
        // The DWG files of these two drawings leave the interference visual styles empty, which
        // the DXF files, saved at another time, name.
        { "libredwg/2010/Leader", with({ "INTERFEREOBJVS", "INTERFEREVPVS" }), {} },
        { "libredwg/sample_2018", with({ "INTERFEREOBJVS", "INTERFEREVPVS" }), {} },
        { "libredwg/2013/Leader", times, {} },
        // The DXF files of 2007 were saved years after the DWG files: the extents are recomputed
        // and the interference visual styles, empty in the DWG files, named.
        { "libredwg/2007/Arc", with2007, {} },
        { "libredwg/2007/ConstructionLine", with2007, {} },
        { "libredwg/2007/Donut", with2007, {} },
        { "libredwg/2007/Ellipse", with2007, {} },
        { "libredwg/2007/Helix", with2007, {} },
        { "libredwg/2007/Leader", with2007, {} },
        { "libredwg/2007/Line", with2007, {} },
        { "libredwg/2007/Polygon", with2007, {} },
        { "libredwg/2007/Polyline", with2007, {} },
        { "libredwg/2007/RAY", with2007, {} },
        { "libredwg/2007/Text", with2007, {} },
        { "libredwg/2007/circle", with2007, {} },
        // The DXF file puts the leader on a layer "0 @ 1" that the DWG file does not have.
        { "libredwg/2018/Leader", times, { 0x72E } },
        // A whole drawing of 2004 with its ASCII DXF file, which the program saved otherwise: it
        // names another version, draws its frames of clipped references otherwise, leaves out the
        // render-material extended data of five entities (298, E00 - E03) and the solids'
        // extension dictionaries and extended data (D65, D6A, whose modeller data only it holds),
        // gives a spline its plane (434) and made the anonymous block of one reference anew
        // (A44 and the block's entities F75 - F79 in the DWG file, 13EA - 13EE in the DXF file).
        { "realworld/sample_AC1018", with({ "VERSIONGUID", "XCLIPFRAME" }),
            { 0x298, 0xE00, 0xE01, 0xE02, 0xE03, 0xD65, 0xD6A, 0x434, 0xA44, 0xF75, 0xF76, 0xF77, 0xF78, 0xF79, 0x13EA,
                0x13EB, 0x13EC, 0x13ED, 0x13EE },
            "_ascii" },
    };
    int compared = 0;
    int opaque = 0;
    for (const Pair& pair : pairs) {
        const std::string dwgBytes = dwgtest::corpusBytes(std::string(pair.name) + ".dwg");
        const std::string dxfBytes = dwgtest::corpusBytes(std::string(pair.name) + pair.dxfSuffix + ".dxf");
        if (dwgBytes.empty() || dxfBytes.empty()) {
            continue;
        }
        SCOPED_TRACE(pair.name);
        ++compared;
        OdDbDatabasePtr dwg = dwgtest::readDwg(dwgBytes);
        OdDbDatabasePtr dxf = dxftest::readDxf(dxfBytes);
        // The R14 DXF file of the Leader drawing does not keep the objects of later releases and
        // numbers its objects otherwise; only its header variables are compared.
        if (std::string(pair.name) != "libredwg/r14/Leader") {
            EXPECT_EQ(CompareEntities(dwg, dxf, pair.resaved), "");
            EXPECT_EQ(MissingOpaqueRecords(dwg, dxf, opaque), "");
        }
        for (const OdString& name : OdDbDatabase::sysVarNames()) {
            if (pair.differing.count(Narrow(name)) != 0) {
                continue;
            }
            SCOPED_TRACE(Narrow(name));
            OdResBufPtr x = dwg->getSysVar(name);
            OdResBufPtr y = dxf->getSysVar(name);
            ASSERT_EQ(x->restype(), y->restype());
            switch (OdDxfCode::_getType(x->restype())) {
            case OdDxfCode::Double:
            case OdDxfCode::Angle:
                // The DXF files print reals the DWG files keep in single precision (DIMALTF) to
                // fewer digits.
                EXPECT_NEAR(x->getDouble(), y->getDouble(), 1e-7 * std::max(1.0, std::fabs(x->getDouble())));
                break;
            case OdDxfCode::Point:
                EXPECT_TRUE(x->getPoint3d().isEqualTo(y->getPoint3d(), OdGeTol(1e-9)));
                break;
            case OdDxfCode::Name:
            case OdDxfCode::String:
                EXPECT_EQ(Narrow(x->getString()), Narrow(y->getString()));
                break;
            case OdDxfCode::Integer8:
            case OdDxfCode::Integer16:
            case OdDxfCode::Integer32:
            case OdDxfCode::Integer64:
            case OdDxfCode::Bool:
                EXPECT_EQ(x->getInt64(), y->getInt64());
                break;
            default:
                EXPECT_EQ(x->getHandle().value(), y->getHandle().value());
                break;
            }
        }
    }
    if (compared == 0) {
        GTEST_SKIP() << "no shared drawings";
    }
    EXPECT_GE(opaque, 8);
}

namespace {

// Each layer of a database by name: whether it is off.
std::map<std::string, bool> LayersOff(OdDbDatabase* db)
{
    std::map<std::string, bool> off;
    OdDbLayerTablePtr table = OdDbLayerTable::cast(db->getLayerTableId().openObject().get());
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecord().get());
        off[Narrow(layer->getName())] = layer->isOff();
    }
    return off;
}

} // namespace

// Layers of R14 drawings are on or off as the DXF file of the same drawing has them, and a
// drawing whose layers are all on reads with all of them on.
TEST(OdDwgReaderCorpus, LayersOfR14DrawingsAreOnOrOffAsSaved)
{
    const std::string leader = dwgtest::corpusBytes("libredwg/r14/Leader.dwg");
    const std::string leaderDxf = dwgtest::corpusBytes("libredwg/r14/Leader.dxf");
    const std::string v = dwgtest::corpusBytes("libredwg/r14/v.dwg");
    if (leader.empty() || leaderDxf.empty() || v.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    const std::map<std::string, bool> fromDxf = LayersOff(dxftest::readDxf(leaderDxf));
    ASSERT_FALSE(fromDxf.empty());
    EXPECT_EQ(LayersOff(dwgtest::readDwg(leader)), fromDxf);
    const std::map<std::string, bool> all = LayersOff(dwgtest::readDwg(v));
    ASSERT_FALSE(all.empty());
    for (const auto& [name, off] : all) {
        EXPECT_FALSE(off) << name;
    }
}

// Every drawing cut at 16 lengths and changed at 16 seeded random places either reads or fails with
// an OdError; each input sits in a buffer of exactly its length, so that the address sanitizer
// catches a read past it, and each read must end (a watchdog of 30 seconds, not a speed check).
class OdDwgReaderDamaged : public ::testing::TestWithParam<std::string> { };

TEST_P(OdDwgReaderDamaged, FailsCleanlyOrReads)
{
    const std::string path = GetParam();
    const std::string data = dxftest::readFile(path);
    auto run = [&](const std::string& input) {
        std::unique_ptr<char[]> buffer(new char[input.size() + 1]);
        std::memcpy(buffer.get(), input.data(), input.size());
        auto read = std::async(std::launch::async, [&]() {
            try {
                dwgtest::readDwg(std::string_view(buffer.get(), input.size()));
            } catch (const OdError& e) {
                return e.code() == eInvalidDrawing || e.code() == eNotImplementedYet;
            }
            return true;
        });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "a read does not end";
        EXPECT_TRUE(read.get());
    };
    for (const std::string& input : dxftest::damagedVariants(data, path)) {
        run(input);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdDwgReaderDamaged, ::testing::ValuesIn(CorpusDwgFiles()),
    [](const ::testing::TestParamInfo<std::string>& info) { return dxftest::testNameOf(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OdDwgReaderDamaged);

namespace {

// The drawing read as the reader reads it, with the objects at the given places of the object data
// (as the log gives them) cut off: their sizes made zero, so that the reader skips them.
OdDbDatabasePtr ReadWithObjectsCut(const std::string& bytes, const std::vector<std::size_t>& places)
{
    static OdStaticRxObject<dxftest::LogServices> quiet;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(&quiet);
    db->setDatabaseLoading(true);
    OdDwgReadContext ctx(*db);
    OdDwgFile file;
    odDwgOpenContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
    const OdDwgSlice& whole = file.objects.whole();
    std::uint8_t* objects = const_cast<std::uint8_t*>(whole.data);
    for (std::size_t at : places) {
        objects[at - whole.fileOffset] = 0;
        objects[at - whole.fileOffset + 1] = 0;
    }
    OdDwgHeaderReader header;
    header.read(file.header, ctx);
    header.readTemplate(file.templateData, file.version);
    OdDwgClassReader::read(file.classes, ctx);
    OdDwgObjectReader reader(ctx, file, header);
    reader.read();
    ctx.runDeferred();
    header.apply(ctx);
    db->setDatabaseLoading(false);
    return db;
}

} // namespace

// One flipped bit at each of 200 places spread over a drawing (one of each of three versions): each
// read fails with an OdError, or gives the database of the undamaged drawing read with the objects
// its log names as skipped cut off. No value changes silently.
class OdDwgReaderFlippedBits : public ::testing::TestWithParam<const char*> { };

TEST_P(OdDwgReaderFlippedBits, FailOrLoseOnlyTheObjectsTheLogNames)
{
    const std::string bytes = dwgtest::corpusBytes(GetParam());
    if (bytes.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    // The expected databases by the places of the objects cut off, none for the undamaged read.
    std::map<std::vector<std::size_t>, std::vector<dxftest::ObjectDigest>> expected;
    int failed = 0;
    for (std::size_t i = 0; i < 200; ++i) {
        const std::size_t at = i * bytes.size() / 200 + i % 7;
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ (1 << (i % 8)));
        OdStaticRxObject<dxftest::LogServices> services;
        OdDbDatabasePtr db;
        try {
            db = dwgtest::readDwg(changed, &services);
        } catch (const OdError& e) {
            EXPECT_TRUE(e.code() == eInvalidDrawing || e.code() == eNotImplementedYet) << e.code();
            ++failed;
            continue;
        }
        std::vector<std::size_t> skipped;
        for (const std::string& line : services.lines) {
            const std::size_t is = line.find(" is skipped");
            const std::size_t offset = line.find(" at byte offset ");
            if (line.rfind("object ", 0) == 0 && is != std::string::npos && offset < is) {
                skipped.push_back(std::stoull(line.substr(offset + 16)));
            }
        }
        auto it = expected.find(skipped);
        if (it == expected.end()) {
            it = expected.emplace(skipped, dxftest::digest(ReadWithObjectsCut(bytes, skipped))).first;
        }
        EXPECT_EQ(dxftest::compareDigests(it->second, dxftest::digest(db), 0.0), "")
            << ::testing::PrintToString(services.lines);
    }
    // Some flips hit data a check value of the structure covers.
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdDwgReaderFlippedBits,
    ::testing::Values("libredwg/r14/v.dwg", "libredwg/2004/Line.dwg", "realworld/LiveSection1_2018.dwg"),
    [](const ::testing::TestParamInfo<const char*>& info) { return dxftest::testNameOf(info.param); });

// A 2007 drawing with a byte changed inside each kind of Reed-Solomon coded part (the file header,
// the page map, a data page of the header variables, a data page of the objects) reads as the
// unchanged drawing, with one line for the corrected bytes.
TEST(OdDwgReaderCorpus, CorrectedBytesOf2007FilesReadAsTheUnchanged)
{
    const std::string bytes = dwgtest::corpusBytes("libredwg/2007/Line.dwg");
    if (bytes.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    const auto unchanged = dxftest::digest(dwgtest::readDwg(bytes));
    // Places in this drawing: the file header at 0x80, the page map at 0x480, the page of the
    // header variables at 0xF780, the first page of the objects at 0x85C0.
    for (std::size_t at : { 0x80u + 10, 0x480u + 7, 0xF780u + 50, 0x85C0u + 1000 }) {
        SCOPED_TRACE(at);
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0xA5);
        OdStaticRxObject<dxftest::LogServices> services;
        OdDbDatabasePtr db = dwgtest::readDwg(changed, &services);
        EXPECT_EQ(dxftest::compareDigests(dxftest::digest(db), unchanged, 0.0), "");
        ASSERT_EQ(DamageLines(services.lines).size(), 1u);
        EXPECT_NE(services.lines[0].find("1 damaged bytes corrected"), std::string::npos) << services.lines[0];
    }
}
