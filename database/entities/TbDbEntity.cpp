/*
 * Implements the properties, stored record and default operations shared by drawing entities. The
 * state lives in the implementation object behind entityImp(): accessors go through it, and
 * several setters pass the value on to it after declaring the write. dwgOutFields and dwgInFields
 * are a matched pair that put the same state into three record layouts chosen by filer type. Flags
 * for highlighting and suspended display updates sit on the id's entry in KvIdList instead. The
 * geometric operations near the end are fallbacks for kinds that do not override them.
 */
#include "database/entities/TbDbEntity.h"

#include "database/core/ArxData.h"
#include "database/core/KvArx.h"
#include "database/core/KvFilerStatus.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbEntityIntersetWith.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "foundation/KvFloat.h"

#include <cmath>

TB_DEFINE_MEMBERS(TbDbEntity)

namespace {

// The application whose extended data says that the properties window shows the entity's page.
const char* const kPropertiesWindowApp = "RaZorIvoVezUvirez";

// The name of the record of id when it is of kind cls (opened for read); empty otherwise.
KvStringA nameOfRecord(TbDbObjectId id, TbRxClass* cls)
{
    KvStringA name;
    TbDbObject* object = nullptr;
    // A record that cannot be opened for read gives an empty name, just as a missing one does.
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false) != Kcad::eOk || object == nullptr)
        return name;
    // The id can name an object of another kind, so the kind is checked before the cast.
    if (object->isKindOf(cls))
        static_cast<TbDbSymbolTableRecord*>(object)->getName(name);
    // Runs for a wrong kind too, so that the successful open above is balanced.
    object->close();
    return name;
}

} // namespace

TbRxObject* makeTbDbEntity()
{
    return new TbDbEntity();
}

// The implementation is created before the TbDbObject base exists, so its constructor may keep the
// pointer to this entity but must not call through it.
TbDbEntity::TbDbEntity()
    : TbDbObject(new TbDbEntityImp(this))
{
}

// A null argument falls back to a plain TbDbEntityImp, so the base is handed an implementation in
// either case.
TbDbEntity::TbDbEntity(TbDbEntityImp* imp)
    : TbDbObject(imp != nullptr ? imp : new TbDbEntityImp(this))
{
}

TbDbEntity::~TbDbEntity() = default;

TbDbEntityImp* TbDbEntity::entityImp() const
{
    // The cast is unchecked. It relies on both constructors giving the base a TbDbEntityImp or a
    // type derived from it.
    return static_cast<TbDbEntityImp*>(m_pImp);
}

// ---- Properties ---------------------------------------------------------------------------------

TbCmColor TbDbEntity::color() const
{
    assertReadEnabled();
    return entityImp()->m_color;
}

Kcad::ErrorStatus TbDbEntity::setColor(const TbCmColor& colour, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setColor(colour, doSubents);
}

unsigned short TbDbEntity::colorIndex() const
{
    assertReadEnabled();
    return entityImp()->m_color.colorIndex();
}

Kcad::ErrorStatus TbDbEntity::setColorIndex(unsigned short index, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setColorIndex(index, doSubents);
}

TbDbObjectId TbDbEntity::layerId() const
{
    assertReadEnabled();
    return entityImp()->m_layer;
}

KvStringA TbDbEntity::layer() const
{
    assertReadEnabled();
    // An empty answer does not prove that no layer is set: the id may be there while its record
    // cannot be opened for read.
    return nameOfRecord(entityImp()->m_layer, TbDbLayerTableRecord::desc());
}

Kcad::ErrorStatus TbDbEntity::setLayer(TbDbObjectId layer, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setLayer(layer, doSubents);
}

Kcad::ErrorStatus TbDbEntity::setLayer(const char* name, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setLayer(name, doSubents);
}

TbDbObjectId TbDbEntity::linetypeId() const
{
    assertReadEnabled();
    return entityImp()->m_linetype;
}

KvStringA TbDbEntity::linetype() const
{
    assertReadEnabled();
    return nameOfRecord(entityImp()->m_linetype, TbDbLinetypeTableRecord::desc());
}

Kcad::ErrorStatus TbDbEntity::setLinetype(TbDbObjectId linetype, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setLinetype(linetype, doSubents);
}

Kcad::ErrorStatus TbDbEntity::setLinetype(const char* name, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setLinetype(name, doSubents);
}

TbDbObjectId TbDbEntity::textStyle() const
{
    assertReadEnabled();
    return entityImp()->m_textStyle;
}

Kcad::ErrorStatus TbDbEntity::setTextStyle(TbDbObjectId style)
{
    assertWriteEnabled();
    // Stored straight into the field, without checking that the id names a text style.
    entityImp()->m_textStyle = style;
    return Kcad::eOk;
}

double TbDbEntity::linetypeScale() const
{
    assertReadEnabled();
    return entityImp()->m_linetypeScale;
}

Kcad::ErrorStatus TbDbEntity::setLinetypeScale(double scale, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setLinetypeScale(scale, doSubents);
}

TbDb::Visibility TbDbEntity::visibility() const
{
    assertReadEnabled();
    return entityImp()->getStateFlag(TbDbEntityImp::kInvisible) ? TbDb::kInvisible : TbDb::kVisible;
}

Kcad::ErrorStatus TbDbEntity::setVisibility(TbDb::Visibility visibility, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setVisibility(visibility, doSubents);
}

TbDb::LineWeight TbDbEntity::lineWeight() const
{
    assertReadEnabled();
    return static_cast<TbDb::LineWeight>(entityImp()->m_lineWeight);
}

Kcad::ErrorStatus TbDbEntity::setLineWeight(TbDb::LineWeight weight, bool doSubents)
{
    assertWriteEnabled();
    return entityImp()->setLineWeight(weight, doSubents);
}

TbGeVector3d TbDbEntity::normal() const
{
    assertReadEnabled();
    const float* n = entityImp()->m_normal;
    // The components are held as floats and widened here, so a value such as 0.1, which no float
    // holds exactly, comes back slightly changed. Compare with a tolerance.
    return TbGeVector3d(n[0], n[1], n[2]);
}

Kcad::ErrorStatus TbDbEntity::setNormal(const TbGeVector3d& normal)
{
    assertWriteEnabled();
    float* n = entityImp()->m_normal;
    n[0] = KvNarrowToFloat(normal.x);
    n[1] = KvNarrowToFloat(normal.y);
    n[2] = KvNarrowToFloat(normal.z);
    return Kcad::eOk;
}

bool TbDbEntity::is2d() const
{
    const float* n = entityImp()->m_normal;
    constexpr double kTol = 1e-10;
    // The length is not tested, only the direction: (0, 0, -5) passes, (0, 0.001, 1) fails on y,
    // and the zero vector fails because z must lie outside the tolerance.
    return std::fabs(n[0]) <= kTol && std::fabs(n[1]) <= kTol && std::fabs(n[2]) > kTol;
}

long TbDbEntity::DrawOrder() const
{
    assertReadEnabled();
    return static_cast<long>(entityImp()->m_drawOrder);
}

void TbDbEntity::SetDrawOrder(long order)
{
    assertWriteEnabled();
    entityImp()->m_drawOrder = order;
}

void TbDbEntity::applyDatabaseCurrentyProperties(TbDbDatabase* db)
{
    assertWriteEnabled();
    TbDbDatabase* own = database();
    if (db == nullptr)
        db = own;
    // An entity that is in no database yet may take its values from any db. One that already has a
    // database accepts only that one, because the layer, linetype and text style ids stored below
    // belong to the database they come from.
    if (db == nullptr || (own != nullptr && own != db))
        return;
    TbDbEntityImp* imp = entityImp();
    // Calls the implementation directly, so overrides of the virtual setters in derived entity
    // classes do not run. Linetype scale, visibility, normal and draw order keep their values.
    imp->setLayer(db->clayer(), true);
    imp->setLinetype(db->celtype(), true);
    imp->m_textStyle = db->textstyle();
    imp->setColor(db->cecolor(), true);
    imp->setLineWeight(db->celweight(), true);
}

void TbDbEntity::startTempDisableUpdateGraphics()
{
    // This is a single flag and not a count: after several starts, the first end resumes the
    // updates.
    KvIdList::SetFlag(objectId(), KvIdList::kGraphicsUpdateDisabled, true);
}

void TbDbEntity::endTempDisableUpdateGraphics()
{
    assertWriteEnabled();
    KvIdList::SetFlag(objectId(), KvIdList::kGraphicsUpdateDisabled, false);
}

void TbDbEntity::callUpdateGraphics()
{
    if (!objectId().isNull())
        entityImp()->UpDisplay();
}

bool TbDbEntity::isPropertiesWindowCustom() const
{
    const resbuf* chain = getConstXData(kPropertiesWindowApp);
    // The chain begins with the application name (1001), so the flag is the item behind it. No
    // chain means that the application has no data on this entity.
    const resbuf* flag = chain != nullptr ? chain->next : nullptr;
    return flag != nullptr && flag->restype == 1071 && flag->value.rlong != 0;
}

void TbDbEntity::setPropertiesWindowCustom(bool custom)
{
    if (custom) {
        // Builds the two items in the order isPropertiesWindowCustom expects: 1001 with the name,
        // then 1071 with 1. RTNONE ends the argument list.
        resbuf* chain = Kv::tbutBuildList(1001, kPropertiesWindowApp, 1071, 1, RTNONE);
        setXData(chain);
        // The built list still belongs to this method after setXData and has to be released here.
        Kv::tbutRelRb(chain);
    } else if (isPropertiesWindowCustom()) {
        // Reached only when the flag reads as set, so data whose second item is not a non-zero
        // 1071 is left in place.
        delXData(KvStringA(kPropertiesWindowApp));
    }
}

// ---- Operations of the object base ----------------------------------------------------------------

// Erases the entity and, when it lies in a block record that no iterator walks, deletes it through
// that block's id list: 0, and the entity is gone. 124 without id, database or owner; 3 when the
// owner is not a block record; 291 while an iterator over the block is open. The entity stays
// erased in every case.
Kcad::ErrorStatus TbDbEntity::clear()
{
    m_pImp->erase(true);
    if (objectId().isNull() || database() == nullptr || ownerId().isNull())
        return Kcad::eNotInDatabase;
    KvIdListDirectReadObject owner(ownerId());
    TbDbObject* block = owner.GetObject();
    if (block == nullptr || !block->isKindOf(TbDbBlockTableRecord::desc()))
        return Kcad::eInvalidInput;
    TbDbBlockTableRecordImp* blockImp = static_cast<TbDbBlockTableRecord*>(block)->blockImp();
    // Deleting takes the entity out of the list an open iterator is walking, hence the refusal.
    if (blockImp->openIteratorCount() > 0)
        return Kcad::eNotApplicable;
    // Has to come before the close, which does the deleting. The return value after it is a
    // constant, since no member can be read any more.
    KvIdList::SetCanEraseFlag(objectId(), true);
    // Closing deletes the entity: nothing of it may be touched afterwards.
    m_pImp->close(blockImp->GetIdList());
    return Kcad::eOk;
}

namespace {

// The extension block of an entity record that flags its colour as a true colour: its kind, then
// the flags (bit 0).
constexpr unsigned char kColorExtension = 1;

} // namespace

// Writes the object base's fields, then the entity's. The field order and the conditions here are
// the record format: a change must be made in dwgInFields at the same place, or the fields after
// it are read out of step.
Kcad::ErrorStatus TbDbEntity::dwgOutFields(TbDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Kcad::ErrorStatus base = TbDbObject::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const TbDbEntityImp* imp = entityImp();
    const float* n = imp->m_normal;
    const TbGeVector3d normal(n[0], n[1], n[2]);
    // Despite its name this is 1 for an invisible entity and 0 for a visible one; dwgInFields
    // tests for 1 accordingly.
    const long visible = getImp()->getStateFlag(TbDbEntityImp::kInvisible) ? 1 : 0;
    // Gathers the results of the writes. The chains below need the C++17 rule that the left
    // operand of << is evaluated before the right one, which keeps the fields in the order
    // written. A failed write does not stop the later ones, as each call is made before its result
    // reaches the status.
    KvFilerStatus status;
    switch (filer->filerType()) {
    case TbDb::kWebFileFiler:
        // The web file carries layer, linetype and text style in the record around the fields.
        status << filer->writeColor(imp->m_color) << filer->writeReal(imp->m_linetypeScale) << filer->writeLong(visible)
               << filer->writeLong(imp->m_lineWeight) << filer->writeVector3d(normal)
               << filer->writeLong(static_cast<long>(imp->m_drawOrder));
        // A version 10 record ends with the draw order, and dwgInFields stops there, so alpha and
        // extension blocks may only follow in later versions.
        if (filer->getEntityFileVersion() > TbDb::kKvEntityFileVersion10) {
            status << filer->writeUInt8(imp->m_color.alpha);
            // A true colour says so in an extension block, which readers that do not know it skip.
            if (imp->m_color.trueColor)
                status << filer->writeUInt8(2) << filer->writeUInt8(kColorExtension) << filer->writeUInt8(1);
            // A zero length ends the blocks and is written even when there are none. After the
            // alpha, a true colour gives the bytes 2, 1, 1, 0 (length, kind, flags, end), any
            // other colour just 0.
            status << filer->writeUInt8(0);
        }
        break;
    case TbDb::kCustomEntityFiler:
        // This layout has no layer, linetype, text style or draw order, and its alpha does not
        // depend on a version.
        status << filer->writeColor(imp->m_color) << filer->writeReal(imp->m_linetypeScale) << filer->writeLong(visible)
               << filer->writeLong(imp->m_lineWeight) << filer->writeVector3d(normal)
               << filer->writeUInt8(imp->m_color.alpha);
        break;
    default:
        // For the remaining filer types the ids travel among the fields: layer and linetype right
        // after the colour, text style after the normal.
        status << filer->writeColor(imp->m_color) << filer->writeHardPointerId(imp->m_layer)
               << filer->writeHardPointerId(imp->m_linetype) << filer->writeReal(imp->m_linetypeScale)
               << filer->writeLong(visible) << filer->writeLong(imp->m_lineWeight) << filer->writeVector3d(normal)
               << filer->writeHardPointerId(imp->m_textStyle) << filer->writeLong(static_cast<long>(imp->m_drawOrder))
               << filer->writeUInt8(imp->m_color.alpha);
        break;
    }
    return status;
}

// Reads what dwgOutFields wrote, field by field in the same order. Values are stored as they are
// read, so a failing status can leave the entity partly updated.
Kcad::ErrorStatus TbDbEntity::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbObject::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    TbDbEntityImp* imp = entityImp();
    const TbDb::FilerType type = filer->filerType();
    KvFilerStatus status;
    // These starting values matter on failure: the fields are stored without looking at the
    // status, so a read that leaves its variable alone yields scale 1, visible, lineweight 0 and
    // draw order 0.
    double scale = 1.0;
    long visible = 0;
    long weight = 0;
    TbGeVector3d normal;
    long drawOrder = 0;

    status << filer->readColor(imp->m_color);
    // For the other two types the layer and linetype ids are not in this part of the record, so
    // the members keep what they already hold.
    if (type != TbDb::kWebFileFiler && type != TbDb::kCustomEntityFiler) {
        TbDbHardPointerId layer;
        TbDbHardPointerId linetype;
        status << filer->readHardPointerId(&layer) << filer->readHardPointerId(&linetype);
        imp->m_layer = layer;
        imp->m_linetype = linetype;
    }
    status << filer->readReal(&scale) << filer->readLong(&visible) << filer->readLong(&weight)
           << filer->readVector3d(&normal);
    imp->m_linetypeScale = KvNarrowToFloat(scale);
    // Only 1 hides the entity; any other number read makes it visible.
    imp->setStateFlag(TbDbEntityImp::kInvisible, visible == 1);
    imp->m_lineWeight = static_cast<int16_t>(weight);
    imp->m_normal[0] = KvNarrowToFloat(normal.x);
    imp->m_normal[1] = KvNarrowToFloat(normal.y);
    imp->m_normal[2] = KvNarrowToFloat(normal.z);
    // A custom entity record goes from the normal straight to the alpha, with no text style or
    // draw order between them.
    if (type != TbDb::kCustomEntityFiler) {
        if (type != TbDb::kWebFileFiler) {
            TbDbHardPointerId style;
            status << filer->readHardPointerId(&style);
            imp->m_textStyle = style;
        }
        status << filer->readLong(&drawOrder);
        imp->m_drawOrder = drawOrder;
        // Web files of version 10 end here: the alpha keeps its value.
        if (type == TbDb::kWebFileFiler && filer->getEntityFileVersion() <= TbDb::kKvEntityFileVersion10)
            return status;
    }
    unsigned char alpha = 255;
    const Kcad::ErrorStatus alphaRead = filer->readUInt8(&alpha);
    status << alphaRead;
    // A failed read gives 255, the constructor's default, whatever the read left in the variable.
    // The failure still shows in the returned status.
    imp->m_color.alpha = alphaRead == Kcad::eOk ? alpha : 255;
    if (type == TbDb::kWebFileFiler) {
        // The callback picks out the colour block by length and kind and ignores other blocks. The
        // block 1, 1 sets trueColor; without such a block the flag stays as it was after
        // readColor.
        status << TbDbObject::readExtensionBlocks(filer, [imp](const unsigned char* bytes, unsigned char length) {
            if (length == 2 && bytes[0] == kColorExtension)
                imp->m_color.trueColor = (bytes[1] & 1) != 0;
        });
    }
    return status;
}

void TbDbEntity::OnObjectCloseEvent()
{
    entityImp()->OnObjectCloseEvent();
}

void TbDbEntity::OnObjectAttributeModiftEvent(unsigned flags)
{
    entityImp()->OnObjectAttributeModiftEvent(flags);
}

void TbDbEntity::objectClose(const TbDbObject*)
{
    TbDbDatabase* db = database();
    // Only a close after writing can have changed the extents, so a read-only close leaves them
    // valid. The closeProcessing switch turns this step off altogether.
    if (objectId().isNull() || db == nullptr || !ArxData::Instance()->closeProcessing || !isWriteEnabled())
        return;
    const TbDbObjectId space = db->currentSpaceId();
    // An entity owned by any block other than the current space does not touch the cached extents.
    if (space.isNull() || ownerId() != space)
        return;
    KvIdListDirectReadObject block(space);
    // Only the flag is cleared, with no recalculation, which keeps closing many entities in a row
    // cheap.
    if (block.GetObject() != nullptr)
        block.GetObject()->getImp()->setStateFlag(TbDbObjectImp::kExtentsValid, false);
}

// ---- Entity operations ----------------------------------------------------------------------------

Kcad::ErrorStatus TbDbEntity::getGripPoints(TbArray<TbGePoint3d>&, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntity::moveGripPointsAt(const TbArray<int>&, const TbGeVector3d&)
{
    assertWriteEnabled();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntity::getGeomExtents(TbDbExtents&, bool) const
{
    assertReadEnabled();
    return Kcad::eNotAvailable;
}

bool TbDbEntity::cloneMeForDragging()
{
    assertReadEnabled();
    return true;
}

Kcad::ErrorStatus TbDbEntity::highlight(const TbDbFullSubentPath&, bool)
{
    // Highlighting changes flags on the id's entry and no stored field, so the declaration is cut
    // down to the open check. The path and the second argument are ignored: the entity is
    // highlighted as a whole.
    assertWriteEnabled(false, false, false, false, false);
    KvIdList::SetFlag(objectId(), KvIdList::kHighlightChanged, true);
    KvIdList::SetFlag(objectId(), KvIdList::kHighlighted, true);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntity::unhighlight(const TbDbFullSubentPath&, bool)
{
    assertWriteEnabled(false, false, false, false, false);
    // Removing the highlight is a change to show as well, so the pending flag is set here just as
    // in highlight.
    KvIdList::SetFlag(objectId(), KvIdList::kHighlightChanged, true);
    KvIdList::SetFlag(objectId(), KvIdList::kHighlighted, false);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbEntity::intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
    int thisMarker, int otherMarker, int flags) const
{
    assertReadEnabled();
    return TbDbEntityIntersetWith::intersectWith(this, other, type, points, thisMarker, otherMarker, flags);
}

Kcad::ErrorStatus TbDbEntity::intersectWith(const TbDbEntity* other, TbDb::Intersect type, const TbGePlane&,
    TbArray<TbGePoint3d>& points, int thisMarker, int otherMarker, int flags) const
{
    // Goes through the virtual plain form, so a kind that overrides that one also answers for
    // calls with a plane.
    return intersectWith(other, type, points, thisMarker, otherMarker, flags);
}

Kcad::ErrorStatus TbDbEntity::transformBy(const TbGeMatrix3d&)
{
    assertWriteEnabled();
    // A kind with geometry has to override this; the failure tells the caller that nothing was
    // moved.
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEntity::explode(TbArray<void*>&) const
{
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEntity::getOsnapPoints(TbDb::OsnapMode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>&, TbArray<int>&) const
{
    return Kcad::eInvalidInput;
}

Kcad::ErrorStatus TbDbEntity::Mirror(TbGePoint3d, TbGePoint3d)
{
    assertWriteEnabled();
    return Kcad::eInvalidInput;
}

TbDbObjectId TbDbEntity::GetInnerId() const
{
    return TbDbObjectId::kNull;
}

void TbDbEntity::SetInnerId(TbDbObjectId)
{
}

std::list<TbDbObjectId>* TbDbEntity::GetInnerListId() const
{
    // Null stands for no list, which is not the same as an empty one: test the pointer before
    // walking it.
    return nullptr;
}

void TbDbEntity::SetInnerListId(std::list<TbDbObjectId>*)
{
}

std::list<TbDbObjectId>* TbDbEntity::GetInnerFileListId() const
{
    return nullptr;
}

void TbDbEntity::SetInnerFileListId(std::list<TbDbObjectId>*)
{
}

const std::list<TbDbObjectId>* TbDbEntity::getPreViewEntity() const
{
    return nullptr;
}
