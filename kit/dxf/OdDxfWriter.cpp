/*
 * Writes a drawing database as an ASCII DXF file. OdDxfWriter::write refuses versions outside
 * kVersions, then a Writer sends HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS and, if
 * wanted, THUMBNAILIMAGE through one filer. What goes in, under which class and with which fresh
 * handles, comes from a write plan built before the first group; DxfFormat gives that plan the
 * decisions peculiar to DXF. Tables, their records, block boundaries, entities and objects all
 * pass through Writer::record, which writes the common groups and lets the object write its own.
 * The static calls standIn and recordName ask the same rules without writing a file.
 */
#include "kit/dxf/OdDxfWriter.h"

#include "foundation/KvLossKind.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbVersionNames.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dxf/OdDxfWriteFiler.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The versions the writer writes.
constexpr OdDb::DwgVersion kVersions[]
    = { OdDb::kDHL_1015, OdDb::kDHL_1018, OdDb::kDHL_1021, OdDb::kDHL_1024, OdDb::kDHL_1027, OdDb::kDHL_1032 };

// Null for a version outside kVersions. OdDxfWriter::write uses that as its test for a version it
// can write, so later callers in the Writer can rely on getting a text.
const char* VersionText(OdDb::DwgVersion version)
{
    return std::find(std::begin(kVersions), std::end(kVersions), version) != std::end(kVersions)
        ? odDbVersionName(version)
        : nullptr;
}

// Classes of the kit that DXF files list in their CLASSES section (others have fixed numbers);
// the first two only in files of 2000.
bool IsListedClass(const OdString& dxfName, OdDb::DwgVersion version)
{
    static const wchar_t* const kListed[]
        = { L"ACDBDICTIONARYWDFLT", L"IMAGE", L"IMAGEDEF", L"WIPEOUT", L"WIPEOUTVARIABLES", L"RASTERVARIABLES", L"SORTENTSTABLE",
              L"SPATIAL_FILTER", L"ARC_DIMENSION", L"LARGE_RADIAL_DIMENSION", L"HELIX", L"ACAD_TABLE", L"DBCOLOR" };
    // The answer for these two is final here, so they need no place in kListed: LAYOUT is listed
    // for kDHL_1015 and not for kDHL_1018.
    if (dxfName == L"ACDBPLACEHOLDER" || dxfName == L"LAYOUT")
        return version == OdDb::kDHL_1015;
    for (const wchar_t* listed : kListed)
        if (dxfName == listed)
            return true;
    return false;
}

// The DXF format's decisions for the write plan: opaque records go back only into a file of the
// version their groups were read from, solids, regions and bodies also as SAT text into the versions
// that keep that form; the CLASSES section lists the kit's listed classes.
class DxfFormat : public OdDbWritePlan::Format {
public:
    // An empty result means the object can be written; any other text is the reason it cannot. The
    // test for unknown tables comes first, so such a record is refused even when its data was read
    // from a DXF file of the same version.
    OdString opaqueReason(const OdDbObject* object, const OdDbOpaqueData& data, OdDb::DwgVersion version) const override
    {
        const OdDbOpaqueObject* opaque = OdDbOpaqueObject::cast(object).get();
        // Records of a table kind the reader did not know.
        if (opaque != nullptr && opaque->originalDxfName() == L"TABLE")
            return L"tables of unknown kinds are not written";
        if (data.hasDxfDataOf(version))
            return OdString();
        // A solid, region or body goes in with its model as SAT text where the version keeps that form.
        if (const OdDbModelerGeometry* model = OdDbModelerGeometry::cast(object).get())
            return model->satReason(OdDbModelerGeometry::holdsSat(version));
        return L"their data is not from a DXF file of that version";
    }
    bool listsClass(const OdString& dxfName, OdDb::DwgVersion version) const override
    {
        return IsListedClass(dxfName, version);
    }
};

// The one instance is built on the first call and lives until the program ends, so a plan may keep
// the reference it is given.
const DxfFormat& TheDxfFormat()
{
    static const DxfFormat format;
    return format;
}

// Writes one file and is then done with: the plan, the filer's buffer and the count of non-finite
// reals belong to a single run.
class Writer {
public:
    Writer(OdDbDatabase& db, OdStreamBuf& stream, OdDb::DwgVersion version, bool thumbnail, int precision)
        : m_db(db)
        , m_version(version)
        , m_thumbnail(thumbnail)
        , m_filer(db, stream, version, precision)
        , m_plan(db, version, TheDxfFormat())
    {
        // Done in the body because m_plan is declared after m_filer and so is built after it. The
        // filer keeps a bare pointer, so both have to live in the same Writer.
        m_filer.setPlan(&m_plan);
    }

    void run();

private:
    const OdDbWritePlan::Traits& traits(const OdDbObject* object) { return m_plan.traits(object); }
    bool leftOut(OdDbStub* stub) const { return m_plan.leftOut(stub); }

    void header();
    void headerVariable(const OdString& name);
    void classes();
    void tables();
    void blocks();
    void entitiesSection();
    void objects();
    void thumbnail();
    // Each call must be paired with endSection. A section that may be absent has to decide so
    // before calling this, as thumbnail does.
    void section(const char* name)
    {
        m_filer.wrAscii(0, "SECTION");
        m_filer.wrAscii(2, name);
    }
    void endSection() { m_filer.wrAscii(0, "ENDSEC"); }

    void record(const OdDbObject* object, const OdString& name, const OdDbHandle& handle, OdDbObjectId owner,
        const OdString* tableName = nullptr);
    void xdata(const OdDbObject* object);
    void blockEntities(const OdDbBlockTableRecord* block);
    // A BLOCK, ENDBLK or SEQEND record of an owner: the object it has, or, where the plan gave it a
    // fresh handle, one made for the file on the layer given.
    template <class T>
    void boundary(const std::unordered_map<OdDbStub*, OdDbHandle>& fresh, OdDbObjectId ownerId, OdDbObjectId existing,
        OdDbObjectId layerId, const wchar_t* name)
    {
        // The plan's entry is looked up by the owner, not by the boundary object. An owner that
        // lacks the object must therefore have an entry in fresh; without one, existing is opened
        // and used as it is.
        if (const auto made = fresh.find(ownerId); made != fresh.end()) {
            // This object is not added to the database, so writing leaves the drawing unchanged.
            // Its handle is the one the plan set aside, which is why record takes the handle as a
            // separate argument.
            OdSmartPtr<T> object = T::createObject();
            object->setLayer(layerId, false);
            object->setOwnerId(ownerId);
            record(object.get(), name, made->second, ownerId);
            return;
        }
        OdDbObjectPtr object = existing.openObject();
        record(object.get(), name, object->getDbHandle(), ownerId);
    }
    void entity(OdDbEntity* entity);
    void logLeftOut();

    OdDbDatabase& m_db;
    OdDb::DwgVersion m_version;
    bool m_thumbnail;
    OdDxfWriteFiler m_filer;
    OdDbWritePlan m_plan;
};

// The filer's code page, left-out set and class numbers must be set before header, since the
// sections that follow depend on them for texts, references and class numbers.
void Writer::run()
{
    OdCodePageId codePage = m_db.getDWGCODEPAGE();
    if (codePage == CP_UNDEFINED)
        codePage = CP_ANSI_1252;
    m_filer.setCodePage(codePage);
    // The filer only points at this set, which stays owned by the plan.
    m_filer.setLeftOut(&m_plan.leftOutSet());
    m_filer.setClassNumbers(m_plan.classNumbers());
    header();
    classes();
    tables();
    blocks();
    entitiesSection();
    objects();
    thumbnail();
    m_filer.wrAscii(0, "EOF");
    // The filer does not flush when it is destroyed, so without this call the groups still in its
    // buffer would never reach the stream.
    m_filer.flushBuffer();
    // Comes last because the number of non-finite reals is complete only after all sections are
    // written.
    logLeftOut();
}

void Writer::header()
{
    section("HEADER");
    m_filer.wrAscii(9, "$ACADVER");
    m_filer.wrAscii(1, VersionText(m_version));
    m_filer.wrAscii(9, "$ACADMAINTVER");
    // The group depends on the version: kDHL_1032 takes a 32-bit value under 90, while kDHL_1027
    // and older take a 16-bit value under 70.
    if (m_version >= OdDb::kDHL_1032)
        m_filer.wrInt32(90, m_db.maintenanceReleaseVersion());
    else
        m_filer.wrInt16(70, static_cast<OdInt16>(m_db.maintenanceReleaseVersion()));
    OdString codePage;
    // An id without a description is written as ANSI_1252, the same page that run gives the filer
    // when the drawing's page is undefined.
    if (OdCharMapper::codepageIdToDesc(m_db.getDWGCODEPAGE(), codePage) != eOk)
        codePage = L"ANSI_1252";
    m_filer.wrAscii(9, "$DWGCODEPAGE");
    m_filer.wrString(3, codePage);
    for (const OdString& name : OdDbDatabase::sysVarNames())
        headerVariable(name);
    // Above every handle of the file, also those the writer gives.
    m_filer.wrAscii(9, "$HANDSEED");
    m_filer.wrHandle(5, OdDbHandle(m_plan.nextHandle()));
    endSection();
}

// Writes the variable's name and value, or neither: all the tests that can skip it come before
// group 9, because a name without a value would break the pairing of the header.
void Writer::headerVariable(const OdString& name)
{
    OdDbDatabase::SysVarDxfForm form;
    // The order matters, as form is filled by sysVarDxfForm and read only after that call
    // succeeds. A since of 0 keeps a variable out of all files; a since of kDHL_1021 keeps it out
    // of a kDHL_1018 file. DWGCODEPAGE is skipped because header has already written it.
    if (name == L"DWGCODEPAGE" || !OdDbDatabase::sysVarDxfForm(name, form) || form.since == 0 || m_version < form.since)
        return;
    // The plot style of new objects only when they take one by handle.
    if (name == L"CEPSNID" && m_db.getCEPSNTYPE() != OdDb::kPlotStyleNameById)
        return;
    OdResBufPtr value = m_db.getSysVar(name);
    if (value.isNull())
        return;
    m_filer.wrString(9, L"$" + form.name);
    const int code = form.groupCode;
    const OdDxfCode::Type type = OdDxfCode::_getType(code);
    if (value->valueForm() == OdResBuf::kPoint) {
        // Some points are two-dimensional in the header although the database holds three
        // coordinates: (1, 2, 3) is then written as (1, 2) and z is dropped.
        if (form.coordinates == 2) {
            const OdGePoint3d p = value->getPoint3d();
            m_filer.wrPoint2d(code, OdGePoint2d(p.x, p.y));
        } else {
            m_filer.wrPoint3d(code, value->getPoint3d());
        }
    } else if (value->valueForm() == OdResBuf::kHandle) {
        // Records by name where the format names them; other objects by handle.
        const OdDbObjectId id = m_db.getOdDbObjectId(value->getHandle());
        // The type of the group code decides. A code for names or strings gets the record's name,
        // and any other code gets the object's id as a reference.
        if (type == OdDxfCode::Name || type == OdDxfCode::String || type == OdDxfCode::LayerName)
            m_filer.wrString(code, OdDbDxfUtil::recordName(id));
        else
            m_filer.wrObjectId(code, id);
    } else {
        // wrResBuf takes the group code from the buffer itself, so the buffer must first carry the
        // header's code in place of the one it came with.
        value->setRestype(code);
        m_filer.wrResBuf(value.get());
    }
}

void Writer::classes()
{
    section("CLASSES");
    for (const OdDbWritePlan::ClassEntry& c : m_plan.classes()) {
        m_filer.wrAscii(0, "CLASS");
        m_filer.wrString(1, c.dxfName);
        m_filer.wrString(2, c.className);
        m_filer.wrString(3, c.appName);
        m_filer.wrInt32(90, c.proxyFlags);
        // The instance count exists only from kDHL_1018 on; a kDHL_1015 file goes straight from
        // group 90 to 280.
        if (m_version >= OdDb::kDHL_1018)
            m_filer.wrInt32(91, c.count);
        // The was-a-proxy flag, 0 for each class listed here.
        m_filer.wrInt8(280, 0);
        m_filer.wrInt8(281, c.entity ? 1 : 0);
    }
    endSection();
}

void Writer::record(const OdDbObject* object, const OdString& name, const OdDbHandle& handle, OdDbObjectId owner,
    const OdString* tableName)
{
    m_filer.wrString(0, name);
    if (tableName != nullptr)
        m_filer.wrString(2, *tableName);
    // Dimension styles carry their handle under 105; all other records use 5.
    m_filer.wrHandle(traits(object).dimStyle ? 105 : 5, handle);
    bool reactors = false;
    for (const OdDbObjectId& reactor : object->getPersistentReactors()) {
        if (reactor.isNull() || !m_filer.includesObject(reactor))
            continue;
        // The group is opened only at the first reactor that is kept, so an object whose reactors
        // are all left out gets no empty pair of braces. With three reactors of which two are left
        // out, a single 330 stands between them.
        if (!reactors)
            m_filer.wrAscii(102, "{ACAD_REACTORS");
        reactors = true;
        m_filer.wrObjectId(330, reactor);
    }
    if (reactors)
        m_filer.wrAscii(102, "}");
    const OdDbObjectId dictionary = object->extensionDictionary();
    // An erased or left-out dictionary is skipped with its braces, rather than written as a null
    // reference.
    if (!dictionary.isNull() && m_filer.includesObject(dictionary) && !dictionary.isErased()) {
        m_filer.wrAscii(102, "{ACAD_XDICTIONARY");
        m_filer.wrObjectId(360, dictionary);
        m_filer.wrAscii(102, "}");
    }
    // For the tables themselves the owner passed in is null; their records name the table as
    // owner.
    m_filer.wrObjectId(330, owner);
    object->dxfOutFields(&m_filer);
    xdata(object);
}

void Writer::xdata(const OdDbObject* object)
{
    // Objects with the fieldXData trait take their extended data from the plan's fileXData, others
    // from the object itself. A null chain simply writes nothing.
    OdResBufPtr chain = traits(object).fieldXData ? OdDbWritePlan::fileXData(object) : object->xData();
    for (const OdResBuf* item = chain.get(); item != nullptr; item = item->next().get())
        m_filer.wrResBuf(item);
}

void Writer::tables()
{
    section("TABLES");
    struct Table {
        OdDbObjectId id;
        const wchar_t* name;
    };
    const Table tables[] = { { m_db.getViewportTableId(), L"VPORT" }, { m_db.getLinetypeTableId(), L"LTYPE" },
        { m_db.getLayerTableId(), L"LAYER" }, { m_db.getTextStyleTableId(), L"STYLE" },
        { m_db.getViewTableId(), L"VIEW" }, { m_db.getUCSTableId(), L"UCS" }, { m_db.getRegAppTableId(), L"APPID" },
        { m_db.getDimStyleTableId(), L"DIMSTYLE" }, { m_db.getBlockTableId(), L"BLOCK_RECORD" } };
    const OdString tableRecord(L"TABLE");
    for (const Table& t : tables) {
        // objects tests the same condition and skips what is listed, so a table is not written a
        // second time in OBJECTS.
        if (!m_plan.listed(t.id))
            continue;
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(t.id.openObject().get());
        const OdString name(t.name);
        record(table.get(), tableRecord, t.id.getHandle(), OdDbObjectId(), &name);
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            const OdDbObjectId id = it->getRecordId();
            if (leftOut(id))
                continue;
            OdDbSymbolTableRecordPtr rec = it->getRecord();
            record(rec.get(), rec->isA()->dxfName(), id.getHandle(), t.id);
        }
        // Applications that the plan gave a fresh handle get their records here, inside the APPID
        // table and before its ENDTAB. As with the boundaries, these records are made for the file
        // and the database's own table is not touched.
        if (t.id == m_db.getRegAppTableId()) {
            for (const auto& [app, handle] : m_plan.freshApps()) {
                OdDbRegAppTableRecordPtr rec = OdDbRegAppTableRecord::createObject();
                rec->setName(app);
                record(rec.get(), L"APPID", handle, t.id);
            }
        }
        m_filer.wrAscii(0, "ENDTAB");
    }
    endSection();
}

void Writer::blocks()
{
    section("BLOCKS");
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db.getBlockTableId().openObject().get());
    // Without a block table the iterator stays null and the loop does not run, which leaves an
    // empty but properly closed section.
    for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
         !it.isNull() && !it->done(); it->step()) {
        const OdDbObjectId blockId = it->getRecordId();
        if (leftOut(blockId))
            continue;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
        if (block.isNull())
            continue;
        // The records of a definition that has none are made for the file.
        boundary<OdDbBlockBegin>(m_plan.freshBegin(), blockId, block->blockBeginId(), m_db.getLayerZeroId(), L"BLOCK");
        // Model space and the current paper space keep their entities in the ENTITIES section.
        if (blockId != m_db.getModelSpaceId() && blockId != m_db.getPaperSpaceId())
            blockEntities(block.get());
        boundary<OdDbBlockEnd>(m_plan.freshEnd(), blockId, block->blockEndId(), m_db.getLayerZeroId(), L"ENDBLK");
    }
    endSection();
}

void Writer::entitiesSection()
{
    section("ENTITIES");
    // Only these two spaces are written here. Any other paper space has its entities between its
    // BLOCK and ENDBLK in blocks, so the pair of ids tested there must stay the same as this one.
    for (const OdDbObjectId& space : { m_db.getModelSpaceId(), m_db.getPaperSpaceId() }) {
        if (space.isNull() || leftOut(space))
            continue;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject().get());
        if (!block.isNull())
            blockEntities(block.get());
    }
    endSection();
}

void Writer::blockEntities(const OdDbBlockTableRecord* block)
{
    // The id is tested before the entity is fetched, so left-out entities are not opened for
    // writing.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        if (!leftOut(it->objectId()))
            entity(it->entity().get());
}

// Writes one entity followed by its subentities and, where needed, the SEQEND that closes them.
// Readers attach the records up to SEQEND to the entity before them, so nothing else may come in
// between.
void Writer::entity(OdDbEntity* e)
{
    if (e == nullptr)
        return;
    // An entity the file cannot hold goes in as the proxy that stands in for it.
    if (const OdDbProxyEntity* standIn = m_plan.standIn(e->objectId())) {
        record(standIn, standIn->isA()->dxfName(), e->getDbHandle(), e->ownerId());
        return;
    }
    // This reference is used again after traits has been called for the subentities, so the plan
    // must keep earlier results in place when it adds new ones.
    const OdDbWritePlan::Traits& t = traits(e);
    record(e, t.opaque ? OdDbWritePlan::recordName(e, t.written) : t.written->dxfName(), e->getDbHandle(), e->ownerId());
    if (!t.subentities)
        return;
    OdDbObjectIteratorPtr it = odDbSubentityIterator(e);
    bool any = false;
    for (; !it->done(); it->step()) {
        if (leftOut(it->objectId()))
            continue;
        OdDbEntityPtr sub = it->entity();
        record(sub.get(), traits(sub.get()).written->dxfName(), sub->getDbHandle(), e->objectId());
        any = true;
    }
    // A polyline is closed with SEQEND even when none of its subentities was written. Any other
    // owner whose subentities are all left out gets none, since no sequence was begun.
    if (!any && !t.polyline)
        return;
    // A SEQEND made for the file takes the layer of its owner, whereas a made BLOCK or ENDBLK goes
    // on layer zero.
    boundary<OdDbSequenceEnd>(m_plan.freshSequenceEnd(), e->objectId(), odDbExistingSequenceEnd(e), e->layerId(), L"SEQEND");
}

void Writer::objects()
{
    section("OBJECTS");
    // The named-objects dictionary first: readers take the first dictionary as the root.
    const OdDbObjectId root = m_db.getNamedObjectsDictionaryId();
    if (!root.isNull() && !leftOut(root)) {
        OdDbObjectPtr dictionary = root.openObject();
        record(dictionary.get(), dictionary->isA()->dxfName(), root.getHandle(), dictionary->ownerId());
    }
    for (const OdDbObjectId& id : m_db.allObjectIds()) {
        // The root was written above and must not appear twice under the same handle.
        if (id == root || leftOut(id) || m_plan.listed(id))
            continue;
        // The second argument opens erased objects as well; whether an object belongs in the file
        // has already been decided by leftOut.
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull())
            continue;
        const OdDbWritePlan::Traits& t = traits(object.get());
        record(object.get(), t.opaque ? OdDbWritePlan::recordName(object.get(), t.written) : t.written->dxfName(), id.getHandle(),
            object->ownerId());
    }
    endSection();
}

void Writer::thumbnail()
{
    const OdBinaryData& bitmap = m_db.thumbnailBitmap();
    // Tested before the section is opened, so a file without a preview has no THUMBNAILIMAGE
    // section at all.
    if (!m_thumbnail || bitmap.isEmpty())
        return;
    section("THUMBNAILIMAGE");
    // The size is that of the whole bitmap in bytes and comes before the chunks of group 310 that
    // carry it.
    m_filer.wrInt32(90, static_cast<OdInt32>(bitmap.size()));
    OdDbEntity::wrBinaryChunks(&m_filer, 310, bitmap);
    endSection();
}

// Reports the plan's omissions first, then gives one warning with the total of replaced reals
// instead of one for each. Without host services that second warning is dropped.
void Writer::logLeftOut()
{
    m_plan.logLeftOut("DXF");
    OdDbHostAppServices* services = m_db.appServices();
    if (services == nullptr)
        return;
    const std::wstring version = OdString(VersionText(m_version), CP_ASCII).str();
    if (m_filer.nonFiniteReals() != 0) {
        services->warning(KvLoss::kValuesReplaced,
            OdString(L"DXF " + version + L": reals that are not finite numbers written as 0"),
            m_filer.nonFiniteReals());
    }
}

// Adapts write to the signature that setFileWriter expects. The save type is ignored, so the
// result is ASCII whatever type the caller asks for.
void WriteDxfFile(OdDbDatabase& database, OdStreamBuf& stream, OdDb::SaveType, OdDb::DwgVersion version,
    bool saveThumbnailImage, int precision)
{
    OdDxfWriter::write(database, stream, version, saveThumbnailImage, precision);
}

// The writer joins every program that holds it, and every kit start.
const bool g_installed = [] {
    // Runs while the program's static objects are being initialised, so DXF saving is available
    // before any kit start.
    OdDxfWriter::install();
    odrxAddLayerHooks(&OdDxfWriter::install, nullptr);
    return true;
}();

} // namespace

// Every program that links this library asks the linker for this symbol (see the library's
// CMakeLists.txt), so this file, and with it the registration above, is always linked in.
extern "C" const int kvKitDxfWriterLinked = 1;


void OdDxfWriter::write(
    OdDbDatabase& database, OdStreamBuf& stream, OdDb::DwgVersion version, bool saveThumbnailImage, int precision)
{
    // Refused before a Writer exists, so nothing has gone to the stream when this throws.
    if (VersionText(version) == nullptr) {
        throw OdError(eNotImplementedYet,
            OdString(L"DXF files of version " + std::to_wstring(static_cast<int>(version))
                + L" are not written (2000 to 2018: versions 23, 25, 27, 29, 31 and 33)"));
    }
    Writer writer(database, stream, version, saveThumbnailImage, precision);
    writer.run();
}

OdDbProxyEntityPtr OdDxfWriter::standIn(const OdDbObject* object, OdDb::DwgVersion version)
{
    if (!OdDbWritePlan::standsIn(object, version, TheDxfFormat()))
        return OdDbProxyEntityPtr();
    return OdDbWritePlan::makeStandIn(*OdDbEntity::cast(object).get(), version);
}

OdString OdDxfWriter::recordName(const OdDbObject* object, OdDb::DwgVersion version)
{
    if (OdDbWritePlan::standsIn(object, version, TheDxfFormat()))
        return OdDbProxyEntity::desc()->dxfName();
    if (object == nullptr || !OdDbWritePlan::leftOutReason(object, version, TheDxfFormat()).isEmpty())
        return OdString();
    return OdDbWritePlan::recordName(object, OdDbWritePlan::writtenClass(object, version));
}

OdResBufPtr OdDxfWriter::fileXData(const OdDbObject* object)
{
    return OdDbWritePlan::fileXData(object);
}

// Called from the initialiser of g_installed itself, so it must not depend on that variable's
// value. Repeated calls register the same function.
void OdDxfWriter::install()
{
    (void)g_installed;
    OdDbDatabase::setFileWriter(OdDb::kDxf, &WriteDxfFile);
}
