#include "conversion/KvOptDimStyleTable.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbDbDatabase.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/runtime/OdError.h"

#include <cstring>
#include <iterator>

namespace {

// One style on its way: the two records and the context whose maps give the ids.
struct DimStyleCopy {
    KvOptDatabase* context;
    TbDbDimStyleTableRecord* own;
    OdDbDimStyleTableRecord* od;
};

template <class Map> typename Map::mapped_type mapped(const Map& map, const typename Map::key_type& key)
{
    auto found = map.find(key);
    return found != map.end() ? found->second : typename Map::mapped_type();
}

OdString toOd(const char* text)
{
    return OdString(text != nullptr ? text : "", KvOdStringCodePage::s_cp);
}

// The arrow block name an engine style keeps beside the arrow block id of the variable.
const char* arrowName(const TbDbDimStyleTableRecord* own, const char* variable)
{
    if (std::strcmp(variable, "dimblk") == 0)
        return own->getDimblk();
    if (std::strcmp(variable, "dimblk1") == 0)
        return own->getDimblk1();
    if (std::strcmp(variable, "dimblk2") == 0)
        return own->getDimblk2();
    return own->getDimldrblk();
}

// An arrow block on writing: the mapped id of the engine style's block; without one, the arrow by
// name: the kit resolves a name that has no engine block, a name that has one gives that block's
// mapped id. An empty name sets nothing.
template <class SetId, class SetName>
void writeArrow(DimStyleCopy& copy, TbDbObjectId id, const char* name, SetId setId, SetName setName)
{
    if (!id.isNull()) {
        setId(copy.od, mapped(copy.context->m_blockRecordsTb2Od, id));
        return;
    }
    if (name == nullptr || name[0] == '\0')
        return;
    const TbDbObjectId block = KvOptDimStyleTable::GetBlockRecordId(KvStringA(name), copy.context->GetTbDatabase());
    if (block.isNull())
        setName(copy.od, toOd(name));
    else
        setId(copy.od, mapped(copy.context->m_blockRecordsTb2Od, block));
}

// Reading, kit to engine, by kind.
#define KV_OD2TB_REAL(NAME, SETTER) c.own->SETTER(c.od->NAME());
#define KV_OD2TB_FLAG(NAME, SETTER) c.own->SETTER(c.od->NAME());
#define KV_OD2TB_INT(NAME, SETTER) c.own->SETTER(static_cast<int>(c.od->NAME()));
#define KV_OD2TB_LW(NAME, SETTER) c.own->SETTER(static_cast<TbDb::LineWeight>(c.od->NAME()));
#define KV_OD2TB_COLOR(NAME, SETTER) c.own->SETTER(Tool::OdCmColor2AcCmColor(c.od->NAME()));
#define KV_OD2TB_TEXT(NAME, SETTER) c.own->SETTER(KvOdString(c.od->NAME()).c_str());
#define KV_OD2TB_SEP(NAME, SETTER) c.own->SETTER(static_cast<char>(static_cast<unsigned>(c.od->NAME()) & 0xFFu));
#define KV_OD2TB_BLOCK(NAME, SETTER) c.own->SETTER(mapped(c.context->m_blockRecordsOd2Tb, c.od->NAME()));
#define KV_OD2TB_TXSTY(NAME, SETTER) c.own->SETTER(mapped(c.context->m_textStylesOd2Tb, c.od->NAME()));
#define KV_OD2TB_LTYPE(NAME, SETTER) c.own->SETTER(mapped(c.context->m_linetypesOd2Tb, c.od->NAME()));

// Writing, engine to kit, by kind; integers narrow to the width of the kit's setter.
#define KV_TB2OD_REAL(NAME, SETTER) c.od->SETTER(c.own->NAME());
#define KV_TB2OD_FLAG(NAME, SETTER) c.od->SETTER(c.own->NAME());
#define KV_TB2OD_INT(NAME, SETTER) c.od->SETTER(static_cast<decltype(c.od->NAME())>(c.own->NAME()));
#define KV_TB2OD_LW(NAME, SETTER) c.od->SETTER(static_cast<OdDb::LineWeight>(c.own->NAME()));
#define KV_TB2OD_COLOR(NAME, SETTER) c.od->SETTER(Tool::AcCmColor2OdCmColor(c.own->NAME()));
#define KV_TB2OD_TEXT(NAME, SETTER) c.od->SETTER(toOd(c.own->NAME()));
#define KV_TB2OD_SEP(NAME, SETTER) c.od->SETTER(static_cast<OdChar>(static_cast<unsigned char>(c.own->NAME())));
#define KV_TB2OD_BLOCK(NAME, SETTER)                                                                                   \
    writeArrow(                                                                                                        \
        c, c.own->NAME(), arrowName(c.own, #NAME),                                                                     \
        [](OdDbDimStyleTableRecord* od, OdDbObjectId id) { od->SETTER(id); },                                          \
        [](OdDbDimStyleTableRecord* od, const OdString& name) { od->SETTER(name); });
#define KV_TB2OD_TXSTY(NAME, SETTER) c.od->SETTER(mapped(c.context->m_textStylesTb2Od, c.own->NAME()));
#define KV_TB2OD_LTYPE(NAME, SETTER) c.od->SETTER(mapped(c.context->m_linetypesTb2Od, c.own->NAME()));

// The variables in the order both directions set them.
struct DimVarRow {
    const char* name;
    void (*od2tb)(DimStyleCopy&);
    void (*tb2od)(DimStyleCopy&);
};

const DimVarRow kDimVarRows[] = {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...)                                                                         \
    { #NAME, [](DimStyleCopy& c) { KV_OD2TB_##KIND(NAME, SETTER) },                                                    \
        [](DimStyleCopy& c) { KV_TB2OD_##KIND(NAME, SETTER) } },
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
};

static_assert(std::size(kDimVarRows) == 70, "a dimension style converts seventy variables");

size_t rowOf(const char* name)
{
    for (size_t i = 0; i < std::size(kDimVarRows); ++i)
        if (std::strcmp(kDimVarRows[i].name, name) == 0)
            return i;
    return std::size(kDimVarRows);
}

// Writes the variables from first to last (both included); the kit's refusal leaves the pass.
void writeRun(DimStyleCopy& copy, const char* first, const char* last)
{
    for (size_t i = rowOf(first), end = rowOf(last); i <= end && i < std::size(kDimVarRows); ++i)
        kDimVarRows[i].tb2od(copy);
}

// Writes a guarded group: a variable the kit refuses leaves the rest of the group unset.
bool writeGroup(DimStyleCopy& copy, const char* first, const char* last)
{
    try {
        writeRun(copy, first, last);
        return true;
    } catch (const OdError&) {
        KvConversionReport::Caught("dimension style variable",
            std::string("dimension style variables ") + first + " to " + last
                + ": one was refused, it and those after it keep the kit's defaults");
        return false;
    }
}

} // namespace

KvOptDimStyleTable::KvOptDimStyleTable(KvOptDatabase* context)
    : KvOptSymbolTable(context)
{
}

TbDbObjectId KvOptDimStyleTable::GetBlockRecordId(const KvStringA& name, TbDbDatabase* database)
{
    if (database == nullptr)
        return TbDbObjectId();
    TbDbSymbolTablePointer<TbDbBlockTable> table(database, TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return TbDbObjectId();
    TbDbBlockTableRecord* record = nullptr;
    if (table->getAt(name.c_str(), record, TbDb::kForRead, true) != Kcad::eOk || record == nullptr)
        return TbDbObjectId();
    const TbDbObjectId id = record->objectId();
    record->close();
    return id;
}

bool KvOptDimStyleTable::Od2Tb()
{
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    TbDbSymbolTablePointer<TbDbDimStyleTable> table(m_context->GetTbDatabase(), TbDb::kForWrite);
    if (table.openStatus() != Kcad::eOk)
        return false;
    WalkOdTable(odDatabase->getDimStyleTableId(), [&](OdDbObjectId odId) {
        OdDbDimStyleTableRecordPtr odStyle = odId.safeOpenObject(OdDb::kForRead);
        const KvOdString name(odStyle->getName());
        bool made = false;
        auto* style = static_cast<TbDbDimStyleTableRecord*>(
            OpenOrMakeOwn(table.object(), name.c_str(), TbDbDimStyleTableRecord::desc(), made));
        if (style == nullptr || (made && AddOwn(table.object(), style, odStyle.get()).isNull()))
            return;
        m_context->m_dimStylesOd2Tb.emplace(odId, style->objectId());
        DimStyleCopy copy { m_context, style, odStyle.get() };
        for (const DimVarRow& row : kDimVarRows)
            row.od2tb(copy);
        style->close();
    });
    return true;
}

bool KvOptDimStyleTable::Tb2Od()
{
    OdDbDimStyleTablePtr odTable = m_context->GetOdDatabase()->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    TbDbSymbolTablePointer<TbDbDimStyleTable> table(m_context->GetTbDatabase(), TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    WalkTbTable(table.object(), TbDbDimStyleTableRecord::desc(), [&](TbDbSymbolTableRecord* record) {
        auto* style = static_cast<TbDbDimStyleTableRecord*>(record);
        KvStringA name;
        style->getName(name);
        const OdDbObjectId odId = FindOrAddOd(odTable.get(), style, ToOd(name.c_str()), ToOd(name.c_str()),
            [] { return OdDbDimStyleTableRecord::createObject(); });
        m_context->m_dimStylesTb2Od.emplace(style->objectId(), odId);

        OdDbDimStyleTableRecordPtr odStyle = odId.safeOpenObject(OdDb::kForWrite, true);
        DimStyleCopy copy { m_context, style, odStyle.get() };
        if (!writeGroup(copy, "dimadec", "dimazin"))
            odStyle->setDimadec(0);
        writeRun(copy, "dimblk", "dimblk2");
        writeGroup(copy, "dimcen", "dimjust");
        writeRun(copy, "dimldrblk", "dimsah");
        writeGroup(copy, "dimscale", "dimarcsym");
    });
    return true;
}
