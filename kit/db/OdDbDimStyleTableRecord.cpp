#include "kit/db/OdDbDimStyleTableRecord.h"

#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <type_traits>

KV_DB_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, L"AcDbDimStyleTableRecord", L"DIMSTYLE", 0, 0, 0)

// The values of the dimension variables of one style.
struct OdDbDimStyleValues {
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK) KvHvT_##KIND v_##NAME {};
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
};

namespace {

template <class T, class A, class B> void setDefault(T& target, bool metric, const A& english, const B& metricValue)
{
    if constexpr (!std::is_same_v<T, OdDbObjectId>)
        target = metric ? T(metricValue) : T(english);
    else
        target = OdDbObjectId();
}

// The class the ids of a dimension variable name (by the kind's value type and the variable).
template <class T> void checkIdClass(const OdDbObject* record, const T& value, OdRxClass* wanted)
{
    if constexpr (std::is_same_v<T, OdDbObjectId>) {
        if (value.isNull() || wanted == nullptr || odDbIsLoading(record))
            return;
        OdRxClass* actual = value.objectClass();
        if (actual == nullptr || !actual->isDerivedFrom(wanted))
            throw OdError(eWrongObjectType);
    } else {
        (void)record;
        (void)value;
        (void)wanted;
    }
}

OdRxClass* classOfKind(const char* kind)
{
    const std::string k(kind);
    if (k == "IDBLOCK")
        return OdDbBlockTableRecord::desc();
    if (k == "IDLTYPE")
        return OdDbLinetypeTableRecord::desc();
    if (k == "IDSTYLE")
        return OdDbTextStyleTableRecord::desc();
    return nullptr;
}

} // namespace

OdDbObjectId odDbArrowBlockId(OdDbDatabase& db, const OdString& name)
{
    if (name.isEmpty() || name == L".")
        return OdDbObjectId();
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject().get());
    if (blocks.isNull())
        throw OdError(eNoDatabase);
    OdDbObjectId id = blocks->getAt(name);
    const OdString underscored = name.getAt(0) == L'_' ? name : OdString(L"_") + name;
    if (id.isNull())
        id = blocks->getAt(underscored);
    if (!id.isNull() || db.isDatabaseLoading())
        return id;
    if (odDbIsBuiltInArrow(name))
        return odDbResolveArrowBlock(db, name);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    blocks->upgradeOpen();
    return blocks->add(block);
}

OdDbDimStyleTableRecord::OdDbDimStyleTableRecord()
    : m_values(std::make_unique<OdDbDimStyleValues>())
{
    setDefaults(OdDb::kEnglish);
}

OdDbDimStyleTableRecord::~OdDbDimStyleTableRecord() = default;

void OdDbDimStyleTableRecord::setDefaults(OdDb::MeasurementValue measurement)
{
    const bool metric = measurement == OdDb::kMetric;
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    setDefault(m_values->v_##NAME, metric, ENGLISH, METRIC);
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
    // The text style of a style in a database is its "Standard".
    if (database() != nullptr)
        m_values->v_DIMTXSTY = OdDbDxfUtil::findRecord(database()->getTextStyleTableId(), L"Standard");
}

#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    KvHvT_##KIND OdDbDimStyleTableRecord::GETTER() const                                                               \
    {                                                                                                                  \
        return m_values->v_##NAME;                                                                                     \
    }                                                                                                                  \
    void OdDbDimStyleTableRecord::SETTER(KvHvA_##KIND value)                                                           \
    {                                                                                                                  \
        if (!odDbIsLoading(this)) {                                                                                    \
            checkIdClass(this, value, classOfKind(#KIND));                                                             \
            [[maybe_unused]] const KvHvT_##KIND& v = value;                                                            \
            if (!(CHECK))                                                                                              \
                throw OdError(eOutOfRange);                                                                            \
        }                                                                                                              \
        m_values->v_##NAME = value;                                                                                    \
    }
#include "kit/db/OdDbDimVars.h"
#undef KV_DV

namespace {

OdDbDatabase& databaseOf(const OdDbObject* object)
{
    if (object->database() == nullptr)
        throw OdError(eNoDatabase);
    return *object->database();
}

} // namespace

void OdDbDimStyleTableRecord::setDimblk(const OdString& name)
{
    setDimblk(odDbArrowBlockId(databaseOf(this), name));
}
void OdDbDimStyleTableRecord::setDimblk1(const OdString& name)
{
    setDimblk1(odDbArrowBlockId(databaseOf(this), name));
}
void OdDbDimStyleTableRecord::setDimblk2(const OdString& name)
{
    setDimblk2(odDbArrowBlockId(databaseOf(this), name));
}
void OdDbDimStyleTableRecord::setDimldrblk(const OdString& name)
{
    setDimldrblk(odDbArrowBlockId(databaseOf(this), name));
}
OdString OdDbDimStyleTableRecord::getDimblk() const
{
    return OdDbDxfUtil::recordName(dimblk());
}
OdString OdDbDimStyleTableRecord::getDimblk1() const
{
    return OdDbDxfUtil::recordName(dimblk1());
}
OdString OdDbDimStyleTableRecord::getDimblk2() const
{
    return OdDbDxfUtil::recordName(dimblk2());
}
OdString OdDbDimStyleTableRecord::getDimldrblk() const
{
    return OdDbDxfUtil::recordName(dimldrblk());
}

namespace {

// DXF out and in of one dimension variable by its value type.
void wrValue(OdDbDxfFiler* filer, int code, bool v)
{
    filer->wrInt16(code, v ? 1 : 0);
}
void wrValue(OdDbDxfFiler* filer, int code, OdInt16 v)
{
    filer->wrInt16(code, v);
}
void wrValue(OdDbDxfFiler* filer, int code, OdUInt16 v)
{
    filer->wrInt16(code, static_cast<OdInt16>(v));
}
void wrValue(OdDbDxfFiler* filer, int code, OdUInt8 v)
{
    filer->wrInt16(code, v);
}
void wrValue(OdDbDxfFiler* filer, int code, double v)
{
    filer->wrDouble(code, v);
}
void wrValue(OdDbDxfFiler* filer, int code, const OdString& v)
{
    filer->wrString(code, v);
}
void wrValue(OdDbDxfFiler* filer, int code, OdChar v)
{
    filer->wrInt16(code, static_cast<OdInt16>(v));
}
void wrValue(OdDbDxfFiler* filer, int code, OdDb::LineWeight v)
{
    filer->wrInt16(code, static_cast<OdInt16>(v));
}
void wrValue(OdDbDxfFiler* filer, int code, const OdCmColor& v)
{
    filer->wrInt16(code, static_cast<OdInt16>(v.colorIndex()));
}
void wrValue(OdDbDxfFiler* filer, int code, const OdDbObjectId& v)
{
    filer->wrObjectIdOpt(code, v);
}

// True when the version written carries the variable (the variables DIMSTYLE records hold are those
// of the HEADER section).
bool holdsVariable(const OdDbDxfFiler* filer, const OdChar* name)
{
    OdDbDatabase::SysVarDxfForm form;
    return OdDbDatabase::sysVarDxfForm(OdString(name), form) && form.since != 0
        && filer->holds(static_cast<OdDb::DwgVersion>(form.since));
}

void rdValue(OdDbDxfFiler* filer, bool& v, int)
{
    v = filer->rdInt16() != 0;
}
void rdValue(OdDbDxfFiler* filer, OdInt16& v, int)
{
    v = filer->rdInt16();
}
void rdValue(OdDbDxfFiler* filer, OdUInt16& v, int)
{
    v = static_cast<OdUInt16>(filer->rdInt16());
}
void rdValue(OdDbDxfFiler* filer, OdUInt8& v, int)
{
    v = static_cast<OdUInt8>(filer->rdInt16());
}
void rdValue(OdDbDxfFiler* filer, double& v, int)
{
    v = filer->rdDouble();
}
void rdValue(OdDbDxfFiler* filer, OdString& v, int)
{
    v = filer->rdString();
}
void rdValue(OdDbDxfFiler* filer, OdChar& v, int)
{
    v = static_cast<OdChar>(filer->rdInt16());
}
void rdValue(OdDbDxfFiler* filer, OdDb::LineWeight& v, int code)
{
    if (const auto weight = filer->enumValue<OdDb::LineWeight>(code, filer->rdInt16())) {
        v = *weight;
    }
}
void rdValue(OdDbDxfFiler* filer, OdCmColor& v, int)
{
    const OdInt16 index = filer->rdInt16();
    v.setColorIndex(static_cast<OdUInt16>(index < 0 ? -index : index));
}
void rdValue(OdDbDxfFiler* filer, OdDbObjectId& v, int)
{
    v = filer->rdObjectId();
}

} // namespace

void OdDbDimStyleTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbDimStyleTableRecord");
    dxfOutNameAndFlags(filer, 0);
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    if (holdsVariable(filer, L## #NAME))                                                                               \
        wrValue(filer, RECORDDXF, m_values->v_##NAME);
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
}

OdResult OdDbDimStyleTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbDimStyleTableRecord"))
        return eBadDxfSequence;
    // Group 70 is the record flags right after the name, and DIMTFILLCLR among the variables.
    bool flagsRead = false;
    while (!filer->atEndOfSubclass()) {
        const int code = filer->nextItem();
        if (code == 2) {
            setNameRaw(filer->rdString());
            continue;
        }
        if (code == 70 && !flagsRead) {
            flagsRead = true;
            dxfInFlags(filer->rdInt16());
            continue;
        }
        switch (code) {
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    case RECORDDXF:                                                                                                    \
        rdValue(filer, m_values->v_##NAME, code);                                                                      \
        break;
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
        default:
            break;
        }
    }
    return eOk;
}
