#include "kit/dwg/OdDwgWriter.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbOpaqueData.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgFileWriterR15.h"
#include "kit/dwg/OdDwgFileWriterR18.h"
#include "kit/dwg/OdDwgFileWriterR21.h"
#include "kit/dwg/OdDwgHeaderWriter.h"
#include "kit/dwg/OdDwgModelerFields.h"
#include "kit/dwg/OdDwgObjectWriter.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/dwg/OdDwgWriteContext.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStreamBuf.h"

#include <string>
#include <unordered_set>

namespace {

// The versions the writer writes.
bool IsWritten(OdDb::DwgVersion version)
{
    return version == OdDb::kDHL_1015 || version == OdDb::kDHL_1018 || version == OdDb::kDHL_1021
        || version == OdDb::kDHL_1024 || version == OdDb::kDHL_1027 || version == OdDb::kDHL_1032;
}

// The DWG format's decisions for the write plan: opaque records go back only into a file of the
// version their bits were read from, solids, regions and bodies also as SAT text into the versions
// that keep that form; the class list lists the kit classes without a fixed type number.
class DwgFormat : public OdDbWritePlan::Format {
public:
    OdString opaqueReason(const OdDbObject* object, const OdDbOpaqueData& data, OdDb::DwgVersion version) const override
    {
        if (data.hasDwgData() && data.dwgVersion == static_cast<int>(version))
            return OdString();
        // The viewport entity header control and its headers keep their layout up to 2000, and
        // files of 2004 and later have none.
        if (data.hasDwgData()
            && (data.dwgType == kDwgViewportEntityHeaderControl || data.dwgType == kDwgViewportEntityHeader)) {
            if (version >= OdDb::vAC18)
                return L"files of 2004 and later have no viewport entity headers";
            if (data.dwgVersion <= static_cast<int>(OdDb::vAC15))
                return OdString();
        }
        // A solid, region or body goes in with its model as SAT text where the version keeps that form.
        if (const OdDbModelerGeometry* model = OdDbModelerGeometry::cast(object).get())
            return model->satReason(odDwgWritesSat(version));
        return L"their data is not from a DWG file of that version";
    }
    // Proxy entities have a form of their own (ACAD_PROXY_ENTITY).
    OdString classReason(const OdRxClass* written, OdDb::DwgVersion) const override
    {
        if (written->isDerivedFrom(OdDbProxyEntity::desc()))
            return OdString();
        return odDwgWriterOf(written) == nullptr ? OdString(L"the DWG writer has no form for this class") : OdString();
    }
    // A proxy goes into the file when its references are DWG references (a DXF file gives group
    // codes instead); its data goes in either form, the file says which.
    OdString proxyReason(const OdDbObject* object, OdDb::DwgVersion) const override
    {
        const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(object).get();
        if (proxy == nullptr)
            return OdString();
        const OdDbProxyData& data = proxy->proxyData();
        for (const OdDbOpaqueData::Reference& reference : data.references) {
            if (reference.code < 0 || reference.code > 0xF)
                return L"its references are in DXF form";
        }
        return OdString();
    }
    // An opaque entity of another program that no block owns (an object of its owner, as a DWG file
    // can keep it).
    bool keepsUnlisted(const OdDbObject* object) const override
    {
        if (!object->isKindOf(OdDbOpaqueEntity::desc()))
            return false;
        const OdDbObjectId owner = object->ownerId();
        const OdRxClass* cls = owner.isNull() ? nullptr : owner.objectClass();
        return cls != nullptr && !cls->isDerivedFrom(OdDbBlockTableRecord::desc())
            && !cls->isDerivedFrom(OdDbEntity::desc());
    }
    bool listsClass(const OdString& dxfName, OdDb::DwgVersion) const override
    {
        static const std::unordered_set<std::wstring> listed = [] {
            std::unordered_set<std::wstring> names;
            auto add = [&names](const OdDwgWriterType* types, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i)
                    if (odDwgFixedTypeNumber(types[i].typeName) == 0)
                        names.insert(types[i].desc()->dxfName().c_str());
            };
            add(OdDwgEntityOut::kTypes, OdDwgEntityOut::kTypeCount);
            add(OdDwgTableOut::kTypes, OdDwgTableOut::kTypeCount);
            add(OdDwgObjectFieldsOut::kTypes, OdDwgObjectFieldsOut::kTypeCount);
            return names;
        }();
        return listed.count(dxfName.c_str()) != 0;
    }
};

const DwgFormat& TheDwgFormat()
{
    static const DwgFormat format;
    return format;
}

OdUInt64 NamedObject(const OdDwgWriteContext& ctx, const wchar_t* name)
{
    OdDbDictionaryPtr root = OdDbDictionary::cast(ctx.db().getNamedObjectsDictionaryId().openObject().get());
    return root.isNull() ? 0 : ctx.handleOf(root->getAt(name));
}

void WriteDwgFile(
    OdDbDatabase& database, OdStreamBuf& stream, OdDb::SaveType, OdDb::DwgVersion version, bool saveThumbnailImage, int)
{
    OdDwgWriter::write(database, stream, version, saveThumbnailImage);
}

// The writer joins every program that holds it, and every kit start.
const bool g_installed = [] {
    OdDwgWriter::install();
    odrxAddLayerHooks(&OdDwgWriter::install, nullptr);
    return true;
}();

} // namespace

// Every program that links this library asks the linker for this symbol (see the library's
// CMakeLists.txt), so this file, and with it the registration above, is always linked in.
extern "C" const int kvKitDwgWriterLinked = 1;

void OdDwgWriter::write(OdDbDatabase& database, OdStreamBuf& stream, OdDb::DwgVersion version, bool saveThumbnailImage)
{
    if (!IsWritten(version)) {
        throw OdError(eNotImplementedYet,
            OdString(L"DWG files of version " + std::to_wstring(static_cast<int>(version))
                + L" are not written (2000: 23, 2004: 25, 2007: 27, 2010: 29, 2013: 31, 2018: 33)"));
    }
    OdDbWritePlan plan(database, version, TheDwgFormat());
    OdDwgWriteContext ctx(database, version, plan);
    OdDwgObjectWriter objects(ctx);
    OdDwgWriteSections sections;
    sections.objects = objects.writeAll();
    sections.header = odDwgWriteHeaderVariables(ctx, objects.viewportEntityControl());
    sections.classes = odDwgWriteClasses(ctx);
    if (saveThumbnailImage) {
        sections.preview = database.thumbnailBitmap();
    }
    sections.measurement = static_cast<int>(database.getMEASUREMENT());
    // A drawing read from a file of the version keeps its maintenance release; others get release 0,
    // 2013 files release 8, as the authoring program's own (other readers misread the class list of a
    // 2013 file of an early release).
    if (database.originalFileVersion() == version) {
        sections.maintenance = database.maintenanceReleaseVersion();
    } else {
        sections.maintenance = version == OdDb::kDHL_1027 ? 8 : 0;
    }
    sections.knownHandles = { plan.nextHandle(), ctx.handleOf(database.getBlockTableId()),
        ctx.handleOf(database.getLayerTableId()), ctx.handleOf(database.getTextStyleTableId()),
        ctx.handleOf(database.getLinetypeTableId()), ctx.handleOf(database.getViewTableId()),
        ctx.handleOf(database.getUCSTableId()), ctx.handleOf(database.getViewportTableId()),
        ctx.handleOf(database.getRegAppTableId()), ctx.handleOf(database.getDimStyleTableId()),
        objects.viewportEntityControl(), ctx.handleOf(database.getNamedObjectsDictionaryId()),
        NamedObject(ctx, L"ACAD_MLINESTYLE"), NamedObject(ctx, L"ACAD_GROUP") };
    const std::vector<std::uint8_t> file = version <= OdDb::kDHL_1015 ? odDwgWriteFileR15(ctx, sections)
        : version == OdDb::kDHL_1021                                  ? odDwgWriteFileR21(ctx, sections)
                                                                      : odDwgWriteFileR18(ctx, sections);
    // The file is whole before its first byte reaches the stream.
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    for (std::size_t at = 0; at < file.size(); at += kPiece) {
        const std::size_t count = std::min(kPiece, file.size() - at);
        stream.putBytes(file.data() + at, static_cast<OdUInt32>(count));
    }
    plan.logLeftOut("DWG");
}

OdDbProxyEntityPtr OdDwgWriter::standIn(const OdDbObject* object, OdDb::DwgVersion version)
{
    if (!OdDbWritePlan::standsIn(object, version, TheDwgFormat()))
        return OdDbProxyEntityPtr();
    return OdDbWritePlan::makeStandIn(*OdDbEntity::cast(object).get(), version);
}

OdString OdDwgWriter::recordName(const OdDbObject* object, OdDb::DwgVersion version)
{
    if (OdDbWritePlan::standsIn(object, version, TheDwgFormat()))
        return OdDbProxyEntity::desc()->dxfName();
    if (object == nullptr || !OdDbWritePlan::leftOutReason(object, version, TheDwgFormat()).isEmpty())
        return OdString();
    return OdDbWritePlan::recordName(object, OdDbWritePlan::writtenClass(object, version));
}

void OdDwgWriter::install()
{
    (void)g_installed;
    OdDbDatabase::setFileWriter(OdDb::kDwg, &WriteDwgFile);
}
