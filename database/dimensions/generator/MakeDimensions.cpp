#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/CKvSysVar.h"
#include "database/core/KrxDbgRbList.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/resbuf.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "foundation/KvT.h"

#include <cctype>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The generator's record of each variable: its index, name, group code and value type.
struct RecordRow {
    int index;
    const char* name;
    int code;
    int valueType;
};

#define TB_GENERATOR_TYPE_REAL RTREAL
#define TB_GENERATOR_TYPE_SHORT RTSHORT
#define TB_GENERATOR_TYPE_STRING RTSTR
#define TB_GENERATOR_TYPE_NONE 0

// The variables a style holds that have a record (GENERATOR of TbDbDimVars.h not -1), then those
// only the generator keeps.
const RecordRow kRecordRows[] = {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, GENERATOR, GENERATOR_TYPE)                                        \
    { GENERATOR, #NAME, CODE, TB_GENERATOR_TYPE_##GENERATOR_TYPE },
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    { 9, "DIMASO", 61, RTSHORT },
    { 38, "DIMSHO", 89, RTSHORT },
    { 40, "DIMSTYLE", 2, RTSTR },
    { 12, "DIMBLK", 5, RTSTR },
    { 13, "DIMBLK1", 6, RTSTR },
    { 14, "DIMBLK2", 7, RTSTR },
    { 27, "DIMLDRBLK", 341, RTSTR },
    { 24, "DIMFIT", 287, RTSHORT },
    { 57, "DIMUNIT", 270, RTSHORT },
};

// The numbers of the records: 35659 on for the first sixty (DIMLDRBLK apart), then those of the
// variables added later.
int32_t varIdOf(int index)
{
    constexpr int kLdrblk = 27;
    static const int32_t kLater[] = { 50209, 50211, 50206, 50214, 50207, 50205, 50208, 50212, 50213 };
    if (index == kLdrblk)
        return 50210;
    if (index < kLdrblk)
        return 35659 + index;
    if (index < 60)
        return 35659 + index - 1;
    return kLater[index - 60];
}

// Record indexes the generator reads by name.
constexpr int kDimscale = 33;
constexpr int kDimtxt = 55;
constexpr int kDimtfac = 43;
constexpr int kDimatfit = 62;
constexpr int kDimtmove = 63;
constexpr int kDimlunit = 61;
constexpr int kDimfrac = 60;
constexpr int kDimfit = 24;
constexpr int kDimunit = 57;

// The arrow records by the style's block ids, and the codes overrides give them by handle.
constexpr int kTextStyleCode = 340;
constexpr int kLeaderArrowCode = 341;

KvStringA upper(const char* name)
{
    KvStringA text(name);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void deriveFitAndUnit(cmd_dimvars* records)
{
    records[kDimfit].intValue = MakeDimensions::makeDimfit(records[kDimatfit].intValue, records[kDimtmove].intValue);
    records[kDimunit].intValue = MakeDimensions::makeDimunit(records[kDimlunit].intValue, records[kDimfrac].intValue);
}

// The style's values into the records.
void copyStyle(const TbDbDimStyleTableRecord& style, cmd_dimvars* records)
{
    for (const RecordRow& row : kRecordRows) {
        if (row.index < 0)
            continue;
        cmd_dimvars& record = records[row.index];
        if (row.code == kTextStyleCode) {
            record.objectId = style.dimtxsty();
            record.stringValue = MakeDimensions::GetTextStyleNameFromId(record.objectId);
        } else if (row.valueType == RTREAL) {
            record.realValue = style.GetDimVarDouble(row.code);
        } else if (row.valueType == RTSHORT) {
            record.intValue = style.GetDimVarInt(row.code);
        } else if (row.code == 3 || row.code == 4) {
            record.stringValue = style.GetDimVarString(row.code);
        }
    }
    const struct {
        int index;
        TbDbObjectId id;
        const char* name;
    } arrows[] = {
        { 12, style.dimblk(), style.getDimblk() },
        { 13, style.dimblk1(), style.getDimblk1() },
        { 14, style.dimblk2(), style.getDimblk2() },
        { 27, style.dimldrblk(), style.getDimldrblk() },
    };
    for (const auto& arrow : arrows)
        records[arrow.index].stringValue
            = !arrow.id.isNull() ? MakeDimensions::GetBlockNameFromId(arrow.id) : KvStringA(arrow.name ? arrow.name : "");
}

} // namespace

MakeDimensions::MakeDimensions(int generatorMode)
    : mode(static_cast<int16_t>(generatorMode))
{
}

MakeDimensions::~MakeDimensions() = default;

cmd_dimvars* MakeDimensions::var(int code) const
{
    const auto found = varsByCode.find(code);
    return found != varsByCode.end() ? found->second : nullptr;
}

// ---- Entry ---------------------------------------------------------------------------------------

TbDbObjectId MakeDimensions::Do(TbDbObjectId block, TbDbDatabase* db, TbDbDimension* entity, TbDbDatabase*)
{
    DrawingScope generating(db);
    dimension = entity;
    blockId = block;
    database = db;
    handleDatabase = db;
    lastResult = MakeDimensionData();
    if (lastResult != kSuccess)
        KvT::BugEx("dimension generation failed (%d)", lastResult);
    eparlink.reset();
    dimvars = nullptr;
    varsByCode.clear();
    if (blockRecord != nullptr) {
        blockRecord->close();
        blockRecord = nullptr;
    }
    return blockId;
}

int MakeDimensions::MakeDimensionData()
{
    if (dimension == nullptr)
        return kSuccess;
    CDisableAssertWrite storeOnly;
    std::unique_ptr<cmd_dimvars[]> records(new cmd_dimvars[kVariableCount]);
    dimvars = records.get();
    InitData();
    layerName = KrxDbgUtils::getSymbolTableRecordName(dimension->layerId(), true);
    GetEntityDimData(dimension, dimvars, varsByCode, database, database);
    short kind = 0;
    int result = kSuccess;
    if (ReadDimData(dimension, eparlink.get(), dimvars, mode, kind) != kSuccess) {
        dimvars = nullptr;
        return result;
    }
    cmd_dimeparlink& link = *eparlink;
    const bool resident = !dimension->objectId().isNull();
    switch (kind) {
    case 0:
    case 1:
        link.userOption = true;
        if (!cmd_defaultdim(eparlink.get(), mode, dimvars, database)) {
            result = kFailure;
            break;
        }
        if (resident)
            break;
        dimension->setDimensionText(link.dimensionText.c_str());
        dimension->setTextPosition(link.textPosition);
        if (std::fabs(link.horizontalRotation) > 0.0 && kind == 0)
            link.rotation = link.rotation - link.horizontalRotation + kTwoPi;
        if (auto* aligned = dynamic_cast<TbDbAlignedDimension*>(dimension)) {
            aligned->setDimLinePoint(link.defPoint);
            aligned->setXLine1Point(link.extLine1Point);
            aligned->setXLine2Point(link.extLine2Point);
            aligned->setOblique(link.oblique);
        } else if (auto* rotated = dynamic_cast<TbDbRotatedDimension*>(dimension)) {
            rotated->setDimLinePoint(link.defPoint);
            rotated->setXLine1Point(link.extLine1Point);
            rotated->setXLine2Point(link.extLine2Point);
            rotated->setOblique(link.oblique);
            rotated->setRotation(link.rotation);
        }
        dimension->setHorizontalRotation(link.horizontalRotation);
        dimension->setTextRotation(link.textRotation);
        break;
    case 2:
    case 5:
        link.userOption = true;
        if (!cmd_Angular_A3P(eparlink.get(), database, mode)) {
            result = 0;
            break;
        }
        link.standalone = mode == 0;
        if (!resident) {
            dimension->setDimensionText(link.dimensionText.c_str());
            dimension->setTextPosition(link.textPosition);
            dimension->setHorizontalRotation(link.horizontalRotation);
            dimension->setTextRotation(link.textRotation);
        }
        break;
    case 3:
    case 4:
        if (!cmd_Diam_Radius(eparlink.get(), database, mode)) {
            result = 0;
            break;
        }
        link.standalone = mode == 0;
        if (auto* radial = dynamic_cast<TbDbRadialDimension*>(dimension)) {
            if (!resident) {
                radial->setCenter(link.defPoint);
                radial->setLeaderLength(link.leaderLength);
            }
            radial->setChordPoint(link.chordPoint);
        }
        break;
    default:
        break;
    }
    dimvars = nullptr;
    return result;
}

void MakeDimensions::InitData()
{
    eparlink = std::make_unique<cmd_dimeparlink>();
    layerName = "0";
    varsByCode.clear();
    if (dimvars == nullptr)
        return;
    for (const RecordRow& row : kRecordRows) {
        if (row.index < 0)
            continue;
        cmd_dimvars& record = dimvars[row.index];
        record.name = upper(row.name);
        record.code = static_cast<int16_t>(row.code);
        record.varId = varIdOf(row.index);
        record.valueType = static_cast<int16_t>(row.valueType);
    }
    for (int i = 0; i < kVariableCount; ++i)
        varsByCode[dimvars[i].code] = &dimvars[i];
}

// ---- Variables in force --------------------------------------------------------------------------

int MakeDimensions::GetEntityDimData(TbDbDimension* entity, cmd_dimvars* records, std::map<int, cmd_dimvars*>& byCode,
    TbDbDatabase*, TbDbDatabase* handles)
{
    TbDbObject* object = nullptr;
    const Kcad::ErrorStatus opened = Kv::tbdbOpenTbDbObject(object, entity->dimensionStyle(), TbDb::kForRead);
    if (opened != Kcad::eOk || object == nullptr)
        return opened;
    if (!object->isKindOf(TbDbDimStyleTableRecord::desc()))
        return object->close();
    copyStyle(*static_cast<TbDbDimStyleTableRecord*>(object), records);
    const int status = object->close();
    deriveFitAndUnit(records);

    KrxDbgRbList chain(entity->xData("ACAD"));
    const bool grouped = TbDbDimension::ForEachOverridePair(chain.head(), [&](int code, const resbuf* value) {
        const bool byHandle = code >= 342 && code <= 344;
        const auto found = byCode.find(byHandle ? code - 337 : code);
        if (found == byCode.end() || found->second->fixed)
            return;
        cmd_dimvars& record = *found->second;
        const char* text = TbDbDimension::IsOverrideOfType(RTSTR, value) ? value->value.rstring : nullptr;
        if (code == kTextStyleCode) {
            if (text == nullptr)
                return;
            if (value->restype == 1005) {
                if (handles != nullptr && KrxDbgUtils::handleStrToObjId(handles, text, record.objectId) != Kcad::eOk)
                    record.objectId = TbDbObjectId();
            } else {
                record.stringValue = text;
                record.objectId = TbDbObjectId();
            }
        } else if (code == kLeaderArrowCode || byHandle) {
            if (text == nullptr || value->restype != 1005)
                return;
            const KvStringA name = GetBlockNameFromHandle(KvStringA(text), handles);
            if (!name.empty())
                record.stringValue = name;
        } else if (record.valueType == RTSHORT) {
            if (TbDbDimension::IsOverrideOfType(RTSHORT, value))
                record.intValue = Kv::DXFToType(value->restype) == RTLONG ? static_cast<int16_t>(value->value.rlong)
                                                                           : value->value.rint;
        } else if (record.valueType == RTREAL) {
            if (!TbDbDimension::IsOverrideOfType(RTREAL, value))
                return;
            record.realValue = value->value.rreal;
            if (code == 40 && std::fabs(record.realValue) <= 1e-11)
                record.realValue = 1.0;
        }
    });
    if (!grouped)
        return status;
    deriveFitAndUnit(records);
    const struct {
        int index;
        const char* pending;
    } arrows[] = {
        { 12, entity->getDimblk() },
        { 13, entity->getDimblk1() },
        { 14, entity->getDimblk2() },
        { 27, entity->getDimldrblk() },
    };
    for (const auto& arrow : arrows)
        if (arrow.pending != nullptr && arrow.pending[0] != '\0')
            records[arrow.index].stringValue = arrow.pending;
    return status;
}

// ---- Defining points -----------------------------------------------------------------------------

int MakeDimensions::ReadDimData(
    TbDbDimension* entity, cmd_dimeparlink* record, cmd_dimvars* records, short generatorMode, short& kind)
{
    cmd_dimeparlink& r = *record;
    TbGePoint3d defPoint, ext1, ext2, chord, arc;
    double rotation = 0.0;
    double oblique = 0.0;
    short found = 0;
    int flags = 0;
    if (auto* aligned = dynamic_cast<TbDbAlignedDimension*>(entity)) {
        found = 1;
        flags = 33;
        defPoint = aligned->dimLinePoint();
        ext1 = aligned->xLine1Point();
        ext2 = aligned->xLine2Point();
        oblique = aligned->oblique();
    } else if (auto* rotated = dynamic_cast<TbDbRotatedDimension*>(entity)) {
        found = 0;
        flags = 32;
        defPoint = rotated->dimLinePoint();
        ext1 = rotated->xLine1Point();
        ext2 = rotated->xLine2Point();
        rotation = rotated->rotation();
        oblique = rotated->oblique();
    } else if (auto* threePoint = dynamic_cast<TbDb3PointAngularDimension*>(entity)) {
        found = 5;
        flags = 37;
        defPoint = threePoint->arcPoint();
        ext1 = threePoint->xLine1Point();
        ext2 = threePoint->xLine2Point();
        chord = threePoint->centerPoint();
    } else if (auto* twoLine = dynamic_cast<TbDb2LineAngularDimension*>(entity)) {
        found = 2;
        flags = 34;
        defPoint = twoLine->xLine2End();
        ext1 = twoLine->xLine1Start();
        ext2 = twoLine->xLine1End();
        chord = twoLine->xLine2Start();
        arc = twoLine->arcPoint();
        r.line1Start = twoLine->xLine1Start();
        r.line1End = twoLine->xLine1End();
        r.line2Start = twoLine->xLine2Start();
        r.line2End = twoLine->xLine2End();
    } else if (auto* diametric = dynamic_cast<TbDbDiametricDimension*>(entity)) {
        found = 3;
        flags = 35;
        defPoint = diametric->farChordPoint();
        ext1 = diametric->chordPoint() + (diametric->farChordPoint() - diametric->chordPoint()) * 0.5;
        ext2 = entity->textPosition();
        chord = diametric->chordPoint();
        r.radius = diametric->chordPoint().distanceTo(diametric->farChordPoint()) / 2.0;
        r.extArcStartAngle = diametric->extArcStartAngle();
        r.extArcEndAngle = diametric->extArcEndAngle();
    } else if (auto* ordinate = dynamic_cast<TbDbOrdinateDimension*>(entity)) {
        found = ordinate->isUsingXAxis() ? 70 : 6;
        flags = 38 + (ordinate->isUsingXAxis() ? 64 : 0);
        defPoint = ordinate->origin();
        ext1 = ordinate->definingPoint();
        ext2 = ordinate->leaderEndPoint();
    } else if (auto* radial = dynamic_cast<TbDbRadialDimension*>(entity)) {
        found = 4;
        flags = 36;
        defPoint = radial->center();
        ext1 = radial->center();
        ext2 = entity->textPosition();
        chord = radial->chordPoint();
        r.radius = radial->chordPoint().distanceTo(radial->center());
        r.extArcStartAngle = radial->extArcStartAngle();
        r.extArcEndAngle = radial->extArcEndAngle();
    } else {
        return kFailure;
    }
    kind = found;
    r.normal = entity->normal();
    r.layerName = entity->layer();
    r.horizontalRotation = entity->horizontalRotation();
    r.dimTypeFlags = flags + (entity->isUsingDefaultTextPosition() ? 0 : 128);
    r.lineWeight = entity->lineWeight();
    const char* text = entity->dimensionText();
    r.dimensionText = text != nullptr ? text : "";
    r.textPosition = entity->textPosition();
    r.blockPosition = entity->dimBlockPosition();
    r.defPoint = defPoint;
    if (generatorMode != 0 || (kind != 3 && kind != 4)) {
        r.extLine1Point = ext1;
        r.extLine2Point = ext2;
    }
    r.leaderLength = 0.0;
    r.chordPoint = chord;
    r.arcPoint = arc;
    r.rotation = rotation;
    if (std::fabs(r.horizontalRotation) > 1e-7 && kind == 0)
        r.rotation = r.horizontalRotation + rotation - kTwoPi;
    r.oblique = oblique;
    r.textRotation = entity->textRotation();
    r.textRotated = kind != 0 && std::fabs(r.textRotation) > 1e-10;
    r.fontHeight = 0.0;
    r.textHeight = calculateDIMTFAC(r.fontHeight, records);
    return kSuccess;
}

// ---- Helpers -------------------------------------------------------------------------------------

int MakeDimensions::makeDimfit(int atfit, int tmove)
{
    if (tmove == 1)
        return 4;
    if (tmove == 2)
        return 5;
    return atfit;
}

int MakeDimensions::makeDimunit(int lunit, int frac)
{
    if (lunit == 4 || lunit == 5)
        return frac == 2 ? lunit + 2 : lunit;
    if (lunit == 6)
        return 8;
    return lunit;
}

double MakeDimensions::calculateDIMTFAC(double fontHeight, const cmd_dimvars* records)
{
    const double scale = records[kDimscale].realValue;
    const double factor = records[kDimtfac].realValue;
    if (std::fabs(fontHeight) <= 1e-11)
        return scale * records[kDimtxt].realValue * factor;
    return fontHeight * scale * factor;
}

namespace {

TbDbDatabase* generatedDrawing = nullptr;
MakeDimensions::SysVarReader sysVarReader = nullptr;

} // namespace

MakeDimensions::DrawingScope::DrawingScope(TbDbDatabase* db)
    : previous(generatedDrawing)
{
    generatedDrawing = db;
}

MakeDimensions::DrawingScope::~DrawingScope()
{
    generatedDrawing = previous;
}

TbDbDatabase* MakeDimensions::drawing()
{
    return generatedDrawing != nullptr ? generatedDrawing : Kv::tbdbCurDwg();
}

void MakeDimensions::setSysVarReader(SysVarReader reader)
{
    sysVarReader = reader;
}

int MakeDimensions::GetSysVar(const char* name, resbuf* value)
{
    if (value == nullptr)
        return kFailure;
    value->restype = RTSHORT;
    value->value.rint = 0;
    if (sysVarReader != nullptr)
        return sysVarReader(name, value);
    return Kv::tbedGetVar(name, value, drawing());
}

bool MakeDimensions::GetSysVarInt(const char* name, int& value)
{
    resbuf result {};
    if (GetSysVar(name, &result) != kSuccess)
        return false;
    switch (Kv::DXFToType(result.restype)) {
    case RTSHORT:
        value = result.value.rint;
        return true;
    case RTLONG:
        value = static_cast<int>(result.value.rlong);
        return true;
    default:
        return false;
    }
}

bool MakeDimensions::GetSysVarInt(const char* name, short& value)
{
    int read = 0;
    if (!GetSysVarInt(name, read))
        return false;
    value = static_cast<short>(read);
    return true;
}

bool MakeDimensions::GetSysVarReal(const char* name, double& value)
{
    resbuf result {};
    if (GetSysVar(name, &result) != kSuccess || Kv::DXFToType(result.restype) != RTREAL)
        return false;
    value = result.value.rreal;
    return true;
}

namespace {

// The name of the symbol-table record of the id when it opens as a record of the class.
KvStringA recordNameOf(TbDbObjectId id, TbRxClass* cls)
{
    if (id.isNull())
        return KvStringA();
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return KvStringA();
    KvStringA name;
    if (object->isKindOf(cls))
        name = KrxDbgUtils::getSymbolTableRecordName(id, true);
    object->close();
    return name;
}

} // namespace

KvStringA MakeDimensions::GetBlockNameFromId(TbDbObjectId id)
{
    return recordNameOf(id, TbDbBlockTableRecord::desc());
}

KvStringA MakeDimensions::GetBlockNameFromHandle(const KvStringA& handle, TbDbDatabase* db)
{
    TbDbObjectId id;
    if (db == nullptr || handle.empty() || KrxDbgUtils::handleStrToObjId(db, handle.c_str(), id) != Kcad::eOk)
        return KvStringA();
    return GetBlockNameFromId(id);
}

KvStringA MakeDimensions::GetTextStyleNameFromId(TbDbObjectId id)
{
    return recordNameOf(id, TbDbTextStyleTableRecord::desc());
}

bool MakeDimensions::IsValidTextStyleName(const KvStringA& name, TbDbDatabase* db)
{
    if (name.empty() || db == nullptr)
        return false;
    TbDbSymbolTablePointer<TbDbTextStyleTable> table(db, TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    TbDbTextStyleTableRecord* style = nullptr;
    if (table->getAt(name.c_str(), style, TbDb::kForRead) != Kcad::eOk || style == nullptr)
        return false;
    style->close();
    return true;
}

TbDbBlockTableRecord* MakeDimensions::CreateAnonymityBlock(double* origin, TbDbDatabase* db)
{
    if (db == nullptr)
        return nullptr;
    TbDbBlockTable* table = nullptr;
    if (db->getSymbolTable(table, TbDb::kForWrite) != Kcad::eOk || table == nullptr)
        return nullptr;
    auto* block = new TbDbBlockTableRecord();
    if (origin != nullptr)
        block->setOrigin(TbGePoint3d(origin[0], origin[1], origin[2]));
    if (table->add(block) != Kcad::eOk) {
        delete block;
        block = nullptr;
    }
    table->close();
    return block;
}

void MakeDimensions::cmd_initialrbcs(resbuf* fromSpace, resbuf* wcs, resbuf* ucs, const double* normal)
{
    if (wcs != nullptr) {
        wcs->restype = RTSHORT;
        wcs->value.rint = 0;
    }
    if (ucs != nullptr) {
        ucs->restype = RTSHORT;
        ucs->value.rint = 1;
    }
    if (fromSpace != nullptr && normal != nullptr) {
        fromSpace->restype = RT3DPOINT;
        for (int i = 0; i < 3; ++i)
            fromSpace->value.rpoint[i] = normal[i];
    }
}

// ---- Kind generators -----------------------------------------------------------------------------

