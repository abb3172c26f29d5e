/*
 * Holds the fields common to dimensions and keeps them in step with the block that draws them.
 * Accessors work on the implementation object, and a flag there says whether the block still
 * matches the dimension: change notices raise it, while closing inside a read scope, copying and
 * moving lower it where the block can be kept. Extents, explode and uneven transforms borrow a
 * temporary block reference set to the stored placement. Filing writes and reads the fields in one
 * fixed order, so a field added to dwgOutFields needs its partner at the same place in
 * dwgInFields.
 */
#include "database/dimensions/TbDbDimension.h"

#include "database/core/ArxData.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvFilerStatus.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/entities/TbDbExtents.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbBlockReference.h"
#include "foundation/KvFloat.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

TB_DEFINE_MEMBERS(TbDbDimension)

namespace {

// Whether the matrix turns and scales evenly: a positive determinant and three axes of one length.
bool isUniformScaleRotation(const TbGeMatrix3d& transform)
{
    // Written as a negated comparison so that a NaN determinant is refused along with zero
    // (flattened) and negative (mirrored) ones.
    if (!(transform.det() > 0.0))
        return false;
    TbGePoint3d origin;
    TbGeVector3d axes[3];
    transform.getCoordSystem(origin, axes[0], axes[1], axes[2]);
    double shortest = axes[0].length();
    double longest = shortest;
    for (const TbGeVector3d& axis : axes) {
        shortest = std::min(shortest, axis.length());
        longest = std::max(longest, axis.length());
    }
    // The tolerance is relative, so the size of the scale does not matter: axes of 1000 and
    // 1000.0000005 differ by 5e-7, within 1e-6, and pass; axes of 1 and 1.001 do not.
    return longest - shortest <= 1e-9 * longest;
}

} // namespace

// The product acts from right to left: turn about Z, scale, shift within the plane, then plane to
// world. With normal Z, a quarter turn, scale 2 and position (5,0,0), block point (1,0,0) goes to
// (0,1,0), (0,2,0) and at last (5,2,0). Because the turn comes first, the three scales act along
// the plane's axes and not along the turned block's.
TbGeMatrix3d TbDbDimensionImp::dimBlockTransform(const TbGeVector3d& normal) const
{
    double rotation = m_blockRotation;
    if (std::fabs(rotation) > 1e10)
        rotation = 0.0;
    TbGePoint3d position = m_blockPosition;
    // The position is stored in world coordinates, but the shift below happens before
    // planeToWorld, so it has to be expressed in the plane first; otherwise the normal would be
    // applied to it twice.
    position.transformBy(TbGeMatrix3d::worldToPlane(normal));
    return TbGeMatrix3d::planeToWorld(normal) * TbGeMatrix3d::translation(position - TbGePoint3d::kOrigin)
        * TbGeMatrix3d::scaling(m_blockScale[0], m_blockScale[1], m_blockScale[2])
        * TbGeMatrix3d::rotation(rotation, TbGeVector3d::kZAxis, TbGePoint3d::kOrigin);
}

TbDbDimensionImp::TbDbDimensionImp(TbDbDimension* dimension)
    : TbDbEntityImp(dimension)
{
    // The bit is added to the default text position bit the field starts with. While a drawing is
    // read it stays off, since the block comes with the dimension.
    if (!ArxData::Instance()->readCallOption)
        m_flags |= kNeedsRegeneration;
}

// Defined here, where TbDbDatabase is a complete type: the unique_ptr to the private database
// cannot be destroyed where the header only declares the class.
TbDbDimensionImp::~TbDbDimensionImp() = default;

TbRxObject* makeTbDbDimension()
{
    return new TbDbDimension();
}

TbDbDimension::TbDbDimension()
    : TbDbEntity(new TbDbDimensionImp(this))
{
}

TbDbDimension::TbDbDimension(TbDbDimensionImp* imp)
    : TbDbEntity(imp)
{
}

TbDbDimension::~TbDbDimension() = default;

// Both setters answer eOk in every case, so their results carry nothing to pass on.
void TbDbDimension::setTextAndStyle(const char* text, TbDbObjectId style)
{
    setDimensionText(text);
    setDimensionStyle(style);
}

// The cast is unchecked. It holds because both constructors hand the base a TbDbDimensionImp; a
// derived kind must pass its own implementation class derived from that one.
TbDbDimensionImp* TbDbDimension::dimensionImp() const
{
    return static_cast<TbDbDimensionImp*>(m_pImp);
}

// ---- Block placement -----------------------------------------------------------------------------

TbDbObjectId TbDbDimension::dimBlockId() const
{
    assertReadEnabled();
    return dimensionImp()->m_block;
}

void TbDbDimension::setDimBlockId(const TbDbObjectId& block)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_block = block;
}

TbGePoint3d TbDbDimension::dimBlockPosition() const
{
    assertReadEnabled();
    return dimensionImp()->m_blockPosition;
}

void TbDbDimension::setDimBlockPosition(const TbGePoint3d& position)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_blockPosition = position;
}

double TbDbDimension::dimBlockRotation() const
{
    assertReadEnabled();
    return dimensionImp()->m_blockRotation;
}

void TbDbDimension::setDimBlockRotation(double rotation)
{
    assertWriteEnabled(true, true, true, true, true);
    // Stored in single precision: 0.1 reads back as about 0.1000000015, so compare angles with a
    // tolerance.
    dimensionImp()->m_blockRotation = KvNarrowToFloat(rotation);
}

TbGeScale3d TbDbDimension::dimBlockScale() const
{
    assertReadEnabled();
    const float* scale = dimensionImp()->m_blockScale;
    return TbGeScale3d(scale[0], scale[1], scale[2]);
}

void TbDbDimension::setDimBlockScale(const TbGeScale3d& scale)
{
    assertWriteEnabled(true, true, true, true, true);
    float* stored = dimensionImp()->m_blockScale;
    stored[0] = KvNarrowToFloat(scale.sx);
    stored[1] = KvNarrowToFloat(scale.sy);
    stored[2] = KvNarrowToFloat(scale.sz);
}

TbGePoint3d TbDbDimension::textPosition() const
{
    assertReadEnabled();
    return dimensionImp()->m_textPosition;
}

Kcad::ErrorStatus TbDbDimension::setTextPosition(const TbGePoint3d& position)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_textPosition = position;
    return Kcad::eOk;
}

bool TbDbDimension::isUsingDefaultTextPosition() const
{
    assertReadEnabled();
    return (dimensionImp()->m_flags & TbDbDimensionImp::kDefaultTextPosition) != 0;
}

// Only the flag changes. The stored text position stays and is still transformed and filed, so
// useSetTextPosition can bring it back.
Kcad::ErrorStatus TbDbDimension::useDefaultTextPosition()
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_flags |= TbDbDimensionImp::kDefaultTextPosition;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimension::useSetTextPosition()
{
    assertWriteEnabled(true, true, true, true, true);
    // The complement is computed as an int; the cast brings it back to the field's 16 bits,
    // 0xFFFE, which clears this bit and leaves the regeneration bit alone.
    dimensionImp()->m_flags &= static_cast<uint16_t>(~TbDbDimensionImp::kDefaultTextPosition);
    return Kcad::eOk;
}

double TbDbDimension::elevation() const
{
    assertReadEnabled();
    return dimensionImp()->m_elevation;
}

Kcad::ErrorStatus TbDbDimension::setElevation(double elevation)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_elevation = KvNarrowToFloat(elevation);
    return Kcad::eOk;
}

const char* TbDbDimension::dimensionText() const
{
    assertReadEnabled();
    return dimensionImp()->m_dimensionText.GetString();
}

Kcad::ErrorStatus TbDbDimension::setDimensionText(const char* text)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_dimensionText.SetString(text);
    return Kcad::eOk;
}

double TbDbDimension::textRotation() const
{
    assertReadEnabled();
    return dimensionImp()->m_textRotation;
}

Kcad::ErrorStatus TbDbDimension::setTextRotation(double rotation)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_textRotation = KvNarrowToFloat(rotation);
    return Kcad::eOk;
}

TbDbObjectId TbDbDimension::dimensionStyle() const
{
    assertReadEnabled();
    return dimensionImp()->m_dimensionStyle;
}

Kcad::ErrorStatus TbDbDimension::setDimensionStyle(TbDbObjectId style)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_dimensionStyle = style;
    return Kcad::eOk;
}

int TbDbDimension::textAttachment() const
{
    assertReadEnabled();
    return dimensionImp()->m_textAttachment;
}

Kcad::ErrorStatus TbDbDimension::setTextAttachment(int attachment)
{
    assertWriteEnabled(true, true, true, true, true);
    // The range is the caller's duty, as the value is only cut to 8 bits: 9 stays 9, but 265 would
    // also be stored as 9.
    dimensionImp()->m_textAttachment = static_cast<int8_t>(attachment);
    return Kcad::eOk;
}

int TbDbDimension::textLineSpacingStyle() const
{
    assertReadEnabled();
    return dimensionImp()->m_lineSpacingStyle;
}

Kcad::ErrorStatus TbDbDimension::setTextLineSpacingStyle(int style)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_lineSpacingStyle = static_cast<int8_t>(style);
    return Kcad::eOk;
}

double TbDbDimension::textLineSpacingFactor() const
{
    assertReadEnabled();
    return dimensionImp()->m_lineSpacingFactor;
}

Kcad::ErrorStatus TbDbDimension::setTextLineSpacingFactor(double factor)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_lineSpacingFactor = KvNarrowToFloat(factor);
    return Kcad::eOk;
}

double TbDbDimension::horizontalRotation() const
{
    assertReadEnabled();
    return dimensionImp()->m_horizontalRotation;
}

Kcad::ErrorStatus TbDbDimension::setHorizontalRotation(double rotation)
{
    assertWriteEnabled(true, true, true, true, true);
    dimensionImp()->m_horizontalRotation = KvNarrowToFloat(rotation);
    return Kcad::eOk;
}

// Changes its own bit only: flags 0x1 become 0x3 when set and 0x1 again when cleared, so the
// default text position survives. It writes the field directly and sends no change notice, which
// lets callers lower the flag after a change without raising it again.
void TbDbDimension::SetUpDimBlock(bool needsRegeneration)
{
    uint16_t& flags = dimensionImp()->m_flags;
    flags = needsRegeneration ? (flags | TbDbDimensionImp::kNeedsRegeneration)
                              : (flags & ~TbDbDimensionImp::kNeedsRegeneration);
}

bool TbDbDimension::needsRegeneration() const
{
    return (dimensionImp()->m_flags & TbDbDimensionImp::kNeedsRegeneration) != 0;
}

TbGeMatrix3d TbDbDimension::dimBlockTransform() const
{
    assertReadEnabled();
    return dimensionImp()->dimBlockTransform(normal());
}

bool TbDbDimension::IsMoveText() const
{
    assertReadEnabled();
    const TbDbObjectId styleId = dimensionImp()->m_dimensionStyle;
    if (styleId.isNull())
        return false;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, styleId, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return false;
    // The answer is kept in a local so that the close below runs whether or not the object is a
    // dimension style; a style left open for reading would stand in the way of a later open for
    // writing.
    bool moveText = false;
    if (object->isKindOf(TbDbDimStyleTableRecord::desc()))
        moveText = static_cast<TbDbDimStyleTableRecord*>(object)->dimtmove() != 0;
    object->close();
    return moveText;
}

// ---- Life cycle and copies -----------------------------------------------------------------------

void TbDbDimension::modified(const TbDbObject* object)
{
    TbDbEntity::modified(object);
    SetUpDimBlock(true);
}

void TbDbDimension::objectClose(const TbDbObject* object)
{
    TbDbEntity::objectClose(object);
    // Tested after the base has closed, so that a mark raised during the base's close is lowered
    // too.
    if (ArxData::Instance()->readCallOption)
        SetUpDimBlock(false);
}

TbRxObject* TbDbDimension::clone() const
{
    TbRxObject* copy = TbDbEntity::clone();
    // The common fields are filed with a null block id outside a deep clone, so the source's id is
    // put on the copy by hand. Source and copy then share one block record. Without a block the
    // copy's flag is left as it is.
    const TbDbObjectId block = dimensionImp()->m_block;
    if (copy != nullptr && !block.isNull() && copy->isKindOf(TbDbDimension::desc())) {
        auto* dimension = static_cast<TbDbDimension*>(copy);
        dimension->dimensionImp()->m_block = block;
        dimension->SetUpDimBlock(false);
    }
    return copy;
}

Kcad::ErrorStatus TbDbDimension::deepClone(
    TbDbObject* owner, TbDbObject*& clone, TbDbIdMapping& mapping, bool isPrimary) const
{
    const Kcad::ErrorStatus status = TbDbEntity::deepClone(owner, clone, mapping, isPrimary);
    if (status == Kcad::eOk && clone != nullptr && clone->isKindOf(TbDbDimension::desc())) {
        auto* dimension = static_cast<TbDbDimension*>(clone);
        // The clone's own id is tested, not the source's: a block held in a private database is
        // filed as null, and such a clone must keep its mark to get a block built.
        if (!dimension->dimensionImp()->m_block.isNull())
            dimension->SetUpDimBlock(false);
    }
    return status;
}

// ---- The block as a block reference --------------------------------------------------------------

void TbDbDimension::makeBlockReference(TbDbBlockReference& reference) const
{
    // The reference is a working copy: what is done to it reaches the dimension only when
    // placeBlockAsReference reads the values back.
    const TbDbDimensionImp* imp = dimensionImp();
    reference.setBlockTableRecord(imp->m_block);
    reference.setPosition(imp->m_blockPosition);
    reference.setRotation(imp->m_blockRotation);
    reference.setScaleFactors(TbGeScale3d(imp->m_blockScale[0], imp->m_blockScale[1], imp->m_blockScale[2]));
}

Kcad::ErrorStatus TbDbDimension::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    // Without a block there is no box to give, so this is an error, whereas explode treats the
    // same case as success with nothing added.
    if (dimensionImp()->m_block.isNull())
        return Kcad::eInvalidInput;
    TbDbBlockReference reference;
    makeBlockReference(reference);
    return reference.getGeomExtents(box);
}

Kcad::ErrorStatus TbDbDimension::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    if (dimensionImp()->m_block.isNull())
        return Kcad::eOk;
    TbDbBlockReference reference;
    makeBlockReference(reference);
    return reference.explode(pieces);
}

// ---- Transforms ----------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbDimension::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled(true, true, true, true, true);
    // Checked ahead of all the moves below, so that transformByExplode can run a kind's transform
    // without shifting block and text a second time.
    if (ArxData::Instance()->dimTransformSuppressed)
        return Kcad::eOk;
    const bool even = isUniformScaleRotation(transform);
    // Kinds whose block is not generated cannot be marked for a rebuild, so an uneven matrix has
    // to be absorbed in the placement itself.
    if (!even && !isGeneratedKind()) {
        placeBlockAsReference(transform);
        return Kcad::eOk;
    }
    // Two points are transformed and subtracted so that the translation cancels out, leaving the
    // image of the x axis. For a quarter turn with scale 2 and a shift of (5,5,0) they land on
    // (5,5,0) and (5,25,0); v is (0,20,0), its length over 10 gives the factor 2, and the angle
    // added is pi/2.
    TbGePoint3d origin(0, 0, 0);
    TbGePoint3d tip(10, 0, 0);
    origin.transformBy(transform);
    tip.transformBy(transform);
    const TbGeVector3d v = tip - origin;
    TbDbDimensionImp* imp = dimensionImp();
    imp->m_blockPosition.transformBy(transform);
    // Measuring from v to the x axis about -Z equals measuring from the x axis to v about +Z, so
    // counterclockwise turns add. The sum is not brought back into one turn: four quarter turns
    // from 0 leave about 2 pi.
    imp->m_blockRotation
        = KvNarrowToFloat(imp->m_blockRotation + v.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis));
    // After an uneven matrix the placement below is only an approximation, so the block is marked
    // for a rebuild.
    SetUpDimBlock(!even);
    const double factor = v.length() / 10.0;
    for (float& scale : imp->m_blockScale)
        scale = KvNarrowToFloat(scale * factor);
    imp->m_textPosition.transformBy(transform);
    return Kcad::eOk;
}

void TbDbDimension::placeBlockAsReference(const TbGeMatrix3d& transform)
{
    TbDbDimensionImp* imp = dimensionImp();
    TbDbBlockReference reference;
    makeBlockReference(reference);
    reference.transformBy(transform);
    imp->m_blockPosition = reference.position();
    imp->m_blockRotation = KvNarrowToFloat(reference.rotation());
    const TbGeScale3d scale = reference.scaleFactors();
    imp->m_blockScale[0] = KvNarrowToFloat(scale.sx);
    imp->m_blockScale[1] = KvNarrowToFloat(scale.sy);
    imp->m_blockScale[2] = KvNarrowToFloat(scale.sz);
    // The reference knows nothing of the text position, so it is moved separately.
    imp->m_textPosition.transformBy(transform);
    SetUpDimBlock(false);
}

Kcad::ErrorStatus TbDbDimension::transformByExplode(const TbGeMatrix3d& transform)
{
    assertWriteEnabled(true, true, true, true, true);
    // The block is placed first, while the common part is still active for nothing else; the
    // virtual call below is then left with the kind's own points.
    placeBlockAsReference(transform);
    {
        // The inner braces end the suppression right after the call. Without it a shift by
        // (10,0,0) would move block and text by 20.
        CDisabledBrowseAssert_TbDbDimension_transformBy commonPartOff;
        transformBy(transform);
    }
    // The kind's transform declared a change; the block has been placed, not made stale.
    SetUpDimBlock(false);
    return Kcad::eOk;
}

// ---- Filing --------------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbDimension::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbEntity::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbDimensionImp* imp = dimensionImp();
    // The web file takes narrower integers and leaves out the style and block ids, which travel
    // through GetInnerFileListId.
    const bool webFile = filer->filerType() == TbDb::kWebFileFiler;
    filer->writePoint3d(imp->m_textPosition);
    filer->writeInt8((imp->m_flags & TbDbDimensionImp::kDefaultTextPosition) != 0 ? 1 : 0);
    filer->writeReal(imp->m_elevation);
    filer->writeStringVar(imp->m_dimensionText);
    filer->writeReal(imp->m_textRotation);
    if (webFile) {
        filer->writeInt8(imp->m_textAttachment);
        filer->writeInt8(imp->m_lineSpacingStyle);
    } else {
        filer->writeObjectId(imp->m_dimensionStyle);
        filer->writeInt(imp->m_textAttachment);
        filer->writeInt(imp->m_lineSpacingStyle);
    }
    filer->writeReal(imp->m_lineSpacingFactor);
    filer->writeReal(imp->m_horizontalRotation);
    // A withheld block is still written as a null id, because dwgInFields reads a block id from
    // every filer but the web one; skipping it would shift the position, rotation and scale that
    // follow.
    if (!webFile)
        // A block in the dimension's own database cannot be cloned into another.
        filer->writeObjectId(filer->filerType() == TbDb::kDeepCloneFiler && imp->m_privateDatabase == nullptr
                ? imp->m_block
                : TbDbObjectId());
    filer->writePoint3d(imp->m_blockPosition);
    filer->writeReal(imp->m_blockRotation);
    filer->writeScale3d(dimBlockScale());
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimension::readFloatField(TbDbDwgFiler* filer, float& value)
{
    double read = 0.0;
    const Kcad::ErrorStatus status = filer->readReal(&read);
    // Assigned even when the read fails: a filer that leaves its argument untouched then sets the
    // field to 0, not to its former value.
    value = KvNarrowToFloat(read);
    return status;
}

Kcad::ErrorStatus TbDbDimension::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbEntity::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbDimensionImp* imp = dimensionImp();
    const bool webFile = filer->filerType() == TbDb::kWebFileFiler;
    // Collects the status of the reads that follow. A failure does not stop the sequence; the
    // later fields are still asked for and assigned.
    KvFilerStatus reads;
    reads << filer->readPoint3d(&imp->m_textPosition);
    int flag = 0;
    if (webFile) {
        signed char read = 0;
        reads << filer->readInt8(&read);
        flag = read;
    } else {
        reads << filer->readInt(&flag);
    }
    // Exactly 1 means the default position; 0, 2 or a failed read that leaves the 0 in place all
    // clear the bit.
    if (flag == 1)
        imp->m_flags |= TbDbDimensionImp::kDefaultTextPosition;
    else
        imp->m_flags &= static_cast<uint16_t>(~TbDbDimensionImp::kDefaultTextPosition);
    reads << readFloatField(filer, imp->m_elevation);
    if (webFile) {
        reads << filer->readStringVar(imp->m_dimensionText);
    } else {
        KvStringA text;
        reads << filer->readString(text);
        imp->m_dimensionText.SetString(text.c_str());
    }
    reads << readFloatField(filer, imp->m_textRotation);
    if (webFile) {
        // Seeded with the present values, so a read that fails without touching its argument
        // leaves the attachment and the spacing style as they were.
        signed char attachment = imp->m_textAttachment;
        signed char spacing = imp->m_lineSpacingStyle;
        reads << filer->readInt8(&attachment);
        reads << filer->readInt8(&spacing);
        imp->m_textAttachment = attachment;
        imp->m_lineSpacingStyle = spacing;
    } else {
        reads << filer->readObjectId(imp->m_dimensionStyle);
        int attachment = imp->m_textAttachment;
        int spacing = imp->m_lineSpacingStyle;
        reads << filer->readInt(&attachment);
        reads << filer->readInt(&spacing);
        imp->m_textAttachment = static_cast<int8_t>(attachment);
        imp->m_lineSpacingStyle = static_cast<int8_t>(spacing);
    }
    reads << readFloatField(filer, imp->m_lineSpacingFactor);
    reads << readFloatField(filer, imp->m_horizontalRotation);
    // From a web file the block and style ids keep their old values here until SetInnerFileListId
    // supplies them.
    if (!webFile)
        reads << filer->readObjectId(imp->m_block);
    reads << filer->readPoint3d(&imp->m_blockPosition);
    reads << readFloatField(filer, imp->m_blockRotation);
    TbGeScale3d scale;
    reads << filer->readScale3d(&scale);
    imp->m_blockScale[0] = KvNarrowToFloat(scale.sx);
    imp->m_blockScale[1] = KvNarrowToFloat(scale.sy);
    imp->m_blockScale[2] = KvNarrowToFloat(scale.sz);
    return reads;
}

std::list<TbDbObjectId>* TbDbDimension::GetInnerFileListId() const
{
    // The caller gets a pointer to this static list: it must not delete it, and must use or copy
    // the ids before asking another dimension. Null ids are listed too, so the size is 2 even
    // without a block.
    static std::list<TbDbObjectId> s_ids;
    s_ids.assign({ dimensionImp()->m_block, dimensionImp()->m_dimensionStyle });
    return &s_ids;
}

void TbDbDimension::SetInnerFileListId(std::list<TbDbObjectId>* ids)
{
    // A list of another length is ignored and both ids stay. The order is the one
    // GetInnerFileListId produces, block in front and style at the back; swapped ids would not be
    // noticed here.
    if (ids == nullptr || ids->size() != 2)
        return;
    dimensionImp()->m_block = ids->front();
    dimensionImp()->m_dimensionStyle = ids->back();
}
