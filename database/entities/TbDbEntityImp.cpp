/*
 * Holds the stored side of the entity properties: setters write the fields directly, and
 * name-based ones first turn the name into an id through a symbol table of the entity's database.
 * clear() erases the entity and releases its handle when nothing stands in the way. The
 * display-list methods are the answers of an implementation that holds no list.
 */
#include "database/entities/TbDbEntityImp.h"

#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDirectRead.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "foundation/KvFloat.h"

namespace {

// The name of the symbol-table record of id, read without the open protocol; empty when the id
// gives no record.
KvStringA recordName(TbDbObjectId id)
{
    TbDbDirectRead read(id);
    TbDbObject* object = read.GetObject();
    KvStringA name;
    // Any symbol-table record is accepted, so the name is not proof that the id is of the kind the
    // caller expects.
    if (object != nullptr && object->isKindOf(TbDbSymbolTableRecord::desc()))
        static_cast<TbDbSymbolTableRecord*>(object)->getName(name);
    return name;
}

// The id of the record called name in the table of kind Table of db; 3 when there is none.
template <class Table> Kcad::ErrorStatus lookUp(TbDbDatabase* db, const char* name, TbDbObjectId& id)
{
    if (name == nullptr || db == nullptr)
        return Kcad::eInvalidInput;
    Table* table = nullptr;
    if (db->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return Kcad::eInvalidInput;
    const Kcad::ErrorStatus found = table->getAt(name, id);
    // The result of the search is kept in a variable so that the table is closed whether or not
    // the name was found.
    table->close();
    // Every failed search becomes the same code; the table's own reason is not passed on.
    return found == Kcad::eOk ? Kcad::eOk : Kcad::eInvalidInput;
}

} // namespace

TbDbEntityImp::TbDbEntityImp(TbDbEntity* entity)
    : KvEntityDisplayDataControl(entity)
{
    // Index 7's colour with the method byte "not set": adding the entity to a database replaces it.
    m_color.setColorIndex(7);
    // Keeps the low 24 bits and replaces the top byte: 0xC3000007 would become 0x09000007. It must
    // follow setColorIndex, which would otherwise overwrite the mark.
    m_color.value = (m_color.value & 0x00FFFFFFu) | 0x09000000u;
    m_color.alpha = 255;
}

TbDbEntityImp::~TbDbEntityImp() = default;

Kcad::ErrorStatus TbDbEntityImp::clear()
{
    // Erasing comes first, so the entity stays erased on each of the failure returns below.
    erase(true);
    TbDbDatabase* db = database();
    if (objectId().isNull() || db == nullptr)
        return Kcad::eNotInDatabase;
    // With undo enabled the entity is erased only; its handle stays registered.
    if (db->IsEnableUndo())
        return Kcad::eInvalidInput;
    // Without an owner there is no block or iterator to check, and the release goes ahead.
    if (!ownerId().isNull()) {
        KvIdListDirectReadObject owner(ownerId());
        TbDbObject* block = owner.GetObject();
        if (block == nullptr || !block->isKindOf(TbDbBlockTableRecord::desc())
            || static_cast<TbDbBlockTableRecord*>(block)->blockImp()->openIteratorCount() > 0)
            return Kcad::eNotApplicable;
    }
    KvIdList::SetCanEraseFlag(objectId(), true);
    TbDbHandle handle;
    getAcDbHandle(handle);
    // The handle is fetched from the entity just before, because it is the key for the removal.
    // Unlike TbDbEntity::clear, this method does not close the entity.
    db->GetInteriorData()->EraseHandle(handle);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setColor(const TbCmColor& colour, bool)
{
    m_color = colour;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setColorIndex(unsigned short index, bool)
{
    m_color.setColorIndex(index);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setLayer(const char* name, bool doSubents)
{
    TbDbObjectId id;
    // An entity in no database has no table to search, so setting by name fails there while
    // setting by id still works.
    const Kcad::ErrorStatus status = lookUp<TbDbLayerTable>(database(), name, id);
    return status != Kcad::eOk ? status : setLayer(id, doSubents);
}

Kcad::ErrorStatus TbDbEntityImp::setLayer(TbDbObjectId layer, bool)
{
    m_layer = layer;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setLinetype(const char* name, bool doSubents)
{
    TbDbObjectId id;
    const Kcad::ErrorStatus status = lookUp<TbDbLinetypeTable>(database(), name, id);
    return status != Kcad::eOk ? status : setLinetype(id, doSubents);
}

Kcad::ErrorStatus TbDbEntityImp::setLinetype(TbDbObjectId linetype, bool)
{
    m_linetype = linetype;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setLinetypeScale(double scale, bool)
{
    m_linetypeScale = KvNarrowToFloat(scale);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setVisibility(TbDb::Visibility visibility, bool)
{
    setStateFlag(kInvisible, visibility == TbDb::kInvisible);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntityImp::setLineWeight(TbDb::LineWeight weight, bool)
{
    m_lineWeight = static_cast<int16_t>(weight);
    return Kcad::eOk;
}

void TbDbEntityImp::internalSetOpenGLData(KvODDrawingList* list)
{
    // The list belongs to this object from the call on. As none is kept here it is freed at once,
    // and the caller must not use the pointer again.
    KvFreeODDrawingList(list);
}

void TbDbEntityImp::internalSetOpenSimplifyData2d(KvODDrawingSimplifyList* list)
{
    KvFreeODDrawingList(list);
}

void TbDbEntityImp::convertToSimplifyData2d()
{
}

void TbDbEntityImp::clearODDrawingOpenGLData()
{
}

KvODDrawingList* TbDbEntityImp::getInternalOpenGLData() const
{
    // Matches the setter above, which keeps nothing: callers must take null as no list held.
    return nullptr;
}

KvODDrawingSimplifyList* TbDbEntityImp::getInternalOpenGLSimplifyData2d() const
{
    return nullptr;
}

KvStringA TbDbEntityImp::linetypeEx() const
{
    // Reads the record without opening it, so unlike TbDbEntity::linetype the answer does not
    // depend on an open for read succeeding.
    return recordName(m_linetype);
}

KvStringA TbDbEntityImp::textStyleEx() const
{
    return recordName(m_textStyle);
}
