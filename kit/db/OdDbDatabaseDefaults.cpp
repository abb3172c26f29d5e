// The default content of a new drawing.
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <cwchar>
#include <random>
#include <type_traits>

namespace {

// Gives a header value its default; ids are set once their records exist.
template <class T, class A, class B> void setDefault(T& target, bool metric, const A& english, const B& metricValue)
{
    // The branch is dropped at compile time for ids, so the default arguments of an id variable
    // need not convert to OdDbObjectId. For the other types both defaults are converted to T,
    // which gives the conditional one type.
    if constexpr (!std::is_same_v<T, OdDbObjectId>)
        target = metric ? T(metricValue) : T(english);
}

} // namespace

// Expands both variable lists into one setDefault call per entry, so a variable added to a list
// gets its default with no change here. Id fields keep the value they had; initialize fills the
// ones it has records for.
void odDbSetHeaderDefaults(OdDbHeaderValues& header, OdDb::MeasurementValue measurement)
{
    // Any measurement other than kMetric takes the English column.
    const bool metric = measurement == OdDb::kMetric;
#define KV_HV(NAME, KIND, DXF, ENGLISH, METRIC, CHECK) setDefault(header.v_##NAME, metric, ENGLISH, METRIC);
#include "kit/db/OdDbHeaderVars.h"
#undef KV_HV
// The dimension list has more columns than the header list, so it needs a macro of its own; only
// NAME, ENGLISH and METRIC matter for defaults.
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    setDefault(header.v_##NAME, metric, ENGLISH, METRIC);
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
}

namespace {

// A new globally unique identifier in its usual text form.
OdString newGuidText()
{
    // The device is shared by all calls, but each call seeds its own generator from it.
    static std::random_device device;
    std::mt19937_64 random(device());
    const OdUInt64 a = random();
    const OdUInt64 b = random();
    // The text takes 38 characters, 32 digits with four hyphens and two braces, plus the
    // terminating null.
    wchar_t text[40];
    // The masks set the version and variant bits of a random (version 4) identifier. With 1ABC as
    // the low 16 bits of a, the third group is 4ABC; with FFFF as the high 16 bits of b, the
    // fourth is BFFF.
    std::swprintf(text, 40, L"{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
        static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>((a & 0x0FFF) | 0x4000),
        static_cast<unsigned>(((b >> 48) & 0x3FFF) | 0x8000), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return OdString(text);
}

// Adds a new table without an owner under the given handle and records its id for the kind. The
// returned pointer lets the caller go on to add records.
template <class Table> OdSmartPtr<Table> addTable(OdDbDatabase& db, OdDbDatabase::TableKind kind, OdUInt64 handle)
{
    OdSmartPtr<Table> table = Table::createObject();
    db.setWellKnownId(kind, db.addOdDbObject(table, OdDbObjectId::kNull, OdDbHandle(handle)));
    return table;
}

// The record is only created and named here; it has no id until the caller adds it to its table.
template <class Record> OdSmartPtr<Record> newRecord(const OdChar* name)
{
    OdSmartPtr<Record> record = Record::createObject();
    record->setName(OdString(name));
    return record;
}

} // namespace

// Fills an empty database in an order that matters: header defaults, tables, records,
// dictionaries, layouts, and last the header ids, which need the records to exist.
void OdDbDatabase::initialize(OdDb::MeasurementValue measurement)
{
    // The tables and the dictionary take fixed handles from 0x1 to 0xC, so a handle already in use
    // could collide. The test comes before any change.
    if (m_impl->handles.size() != 0)
        throw OdError(eInvalidInput);
    const bool metric = measurement == OdDb::kMetric;
    // Must come before the viewport and the layouts, which take their limits from the header.
    odDbSetHeaderDefaults(m_impl->header, measurement);

    // The tables and the named-objects dictionary under their conventional handles.
    OdDbBlockTablePtr blocks = addTable<OdDbBlockTable>(*this, kBlockTable, 0x1);
    OdDbLayerTablePtr layers = addTable<OdDbLayerTable>(*this, kLayerTable, 0x2);
    OdDbTextStyleTablePtr styles = addTable<OdDbTextStyleTable>(*this, kTextStyleTable, 0x3);
    OdDbLinetypeTablePtr linetypes = addTable<OdDbLinetypeTable>(*this, kLinetypeTable, 0x5);
    // No records are added to the view and UCS tables, so their pointers are not kept.
    addTable<OdDbViewTable>(*this, kViewTable, 0x6);
    addTable<OdDbUCSTable>(*this, kUCSTable, 0x7);
    OdDbViewportTablePtr viewports = addTable<OdDbViewportTable>(*this, kViewportTable, 0x8);
    OdDbRegAppTablePtr regApps = addTable<OdDbRegAppTable>(*this, kRegAppTable, 0x9);
    OdDbDimStyleTablePtr dimStyles = addTable<OdDbDimStyleTable>(*this, kDimStyleTable, 0xA);
    OdDbDictionaryPtr nod = OdDbDictionary::createObject();
    setWellKnownId(kNamedObjectsDictionary, addOdDbObject(nod, OdDbObjectId::kNull, OdDbHandle(0xC)));

    // Linetypes.
    OdDbLinetypeTableRecordPtr byBlock = newRecord<OdDbLinetypeTableRecord>(L"ByBlock");
    linetypes->add(byBlock);
    OdDbLinetypeTableRecordPtr byLayer = newRecord<OdDbLinetypeTableRecord>(L"ByLayer");
    // Of the three linetypes only this id is kept, because CELTYPE starts as ByLayer.
    const OdDbObjectId byLayerId = linetypes->add(byLayer);
    OdDbLinetypeTableRecordPtr continuous = newRecord<OdDbLinetypeTableRecord>(L"Continuous");
    continuous->setComments(L"Solid line");
    linetypes->add(continuous);

    // Layer "0": white, continuous.
    OdDbLayerTableRecordPtr layer0 = newRecord<OdDbLayerTableRecord>(L"0");
    const OdDbObjectId layer0Id = layers->add(layer0);

    // Text style "Standard".
    OdDbTextStyleTableRecordPtr standard = newRecord<OdDbTextStyleTableRecord>(L"Standard");
    standard->setFileName(L"txt");
    standard->setPriorSize(metric ? 2.5 : 0.2);
    const OdDbObjectId standardId = styles->add(standard);

    // Registered application "ACAD".
    regApps->add(newRecord<OdDbRegAppTableRecord>(L"ACAD"));

    // Dimension style "Standard".
    OdDbDimStyleTableRecordPtr dimStandard = newRecord<OdDbDimStyleTableRecord>(L"Standard");
    dimStandard->setDefaults(measurement);
    const OdDbObjectId dimStandardId = dimStyles->add(dimStandard);
    // Set after setDefaults, so the defaults cannot replace it.
    dimStandard->setDimtxsty(standardId);

    // Model and paper space.
    OdDbBlockTableRecordPtr modelSpace = newRecord<OdDbBlockTableRecord>(L"*Model_Space");
    const OdDbObjectId modelSpaceId = blocks->add(modelSpace);
    OdDbBlockTableRecordPtr paperSpace = newRecord<OdDbBlockTableRecord>(L"*Paper_Space");
    const OdDbObjectId paperSpaceId = blocks->add(paperSpace);

    // Viewport "*Active": the limits in view.
    const OdGePoint2d limMin = m_impl->header.v_LIMMIN;
    const OdGePoint2d limMax = m_impl->header.v_LIMMAX;
    OdDbViewportTableRecordPtr active = newRecord<OdDbViewportTableRecord>(L"*Active");
    // The centre is the midpoint of the limits: limits from (0,0) to (12,9) give centre (6,4.5),
    // height 9 and width 12.
    active->setCenterPoint(OdGePoint2d((limMin.x + limMax.x) / 2, (limMin.y + limMax.y) / 2));
    active->setHeight(limMax.y - limMin.y);
    active->setWidth(limMax.x - limMin.x);
    active->setSnapIncrements(OdGeVector2d(metric ? 10.0 : 0.5, metric ? 10.0 : 0.5));
    active->setGridIncrements(OdGeVector2d(metric ? 10.0 : 0.5, metric ? 10.0 : 0.5));
    viewports->add(active);

    // Named-objects dictionary.
    getGroupDictionaryId(true);
    OdDbDictionaryPtr layoutDict = OdDbDictionary::cast(getLayoutDictionaryId(true).openObject(OdDb::kForWrite).get());
    OdDbDictionaryPtr mlineStyles
        = OdDbDictionary::cast(getMLStyleDictionaryId(true).openObject(OdDb::kForWrite).get());
    getPlotSettingsDictionaryId(true);
    OdDbDictionaryWithDefaultPtr plotStyleNames
        = OdDbDictionaryWithDefault::cast(getPlotStyleNameDictionaryId(true).openObject(OdDb::kForWrite).get());

    OdDbMlineStylePtr mlineStandard = OdDbMlineStyle::createObject();
    const OdDbObjectId mlineStandardId = mlineStyles->setAt(L"Standard", mlineStandard);
    mlineStandard->setDefaultStandard();

    OdDbPlaceHolderPtr normal = OdDbPlaceHolder::createObject();
    const OdDbObjectId normalId = plotStyleNames->setAt(L"Normal", normal);
    // The default is given by id, so the entry has to be stored first. The same id becomes CEPSNID
    // below.
    plotStyleNames->setDefaultId(normalId);

    // Layouts of model and paper space.
    struct Space {
        const OdChar* name;
        OdDbObjectId block;
        int tab;
    };
    // Tab 0 also marks model space: the loop derives the model type from it, so the numbers are
    // more than a display order.
    const Space spaces[] = { { L"Model", modelSpaceId, 0 }, { L"Layout1", paperSpaceId, 1 } };
    // A local validator is used here, so setting the paper units does not go through the host
    // services' validator hook.
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    for (const Space& space : spaces) {
        OdDbLayoutPtr layout = OdDbLayout::createObject();
        layout->setLayoutName(space.name);
        layout->setTabOrder(space.tab);
        layout->setBlockTableRecordId(space.block);
        layout->setModelType(space.tab == 0);
        layout->setLIMMIN(limMin);
        layout->setLIMMAX(limMax);
        validator.setPlotPaperUnits(layout, metric ? OdDbPlotSettings::kMillimeters : OdDbPlotSettings::kInches);
        const OdDbObjectId layoutId = layoutDict->setAt(space.name, layout);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.block.openObject(OdDb::kForWrite).get());
        // Layout and block refer to each other. The layout has an id only once it is in the
        // dictionary, so the block's side of the link is set second.
        block->setLayoutId(layoutId);
    }

    // Header variables that name records, and the drawing's dates and identity.
    OdDbHeaderValues& h = m_impl->header;
    // These are written straight to the fields, so the checks of the typed setters do not run.
    h.v_CLAYER = layer0Id;
    h.v_CELTYPE = byLayerId;
    h.v_TEXTSTYLE = standardId;
    h.v_DIMSTYLE = dimStandardId;
    h.v_DIMTXSTY = standardId;
    h.v_CMLSTYLE = mlineStandardId;
    h.v_CEPSNID = normalId;
    OdDbDate now(OdDbDate::kInitLocalTime);
    h.v_TDCREATE = now;
    h.v_TDUPDATE = now;
    // Converts now in place, so the local dates must be stored before this line and the universal
    // ones after it.
    now.localToUniversal();
    h.v_TDUCREATE = now;
    h.v_TDUUPDATE = now;
    h.v_FINGERPRINTGUID = newGuidText();
    h.v_VERSIONGUID = newGuidText();
}
