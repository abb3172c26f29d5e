#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSubentityOwner.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGeScale3d.h"
#include "kit/ge/OdGeVector3d.h"

class OdDbAttribute;

// An insert of a block: the block table record, the insertion point, scale factors and rotation in
// the plane of the normal, and the attributes the reference owns (closed by a SEQEND in drawing
// files).
//
// The insertion point is kept in the object coordinates of the normal, as the drawing formats store
// it (ocsPosition); position() and setPosition() work in world coordinates, and setNormal keeps the
// world position. The rotation is measured in the object coordinate system.
class OdDbBlockReference : public OdDbSubentityOwner<OdDbEntity> {
    KV_RX_DECLARE_MEMBERS(OdDbBlockReference)

public:
    OdDbObjectId blockTableRecord() const { return OdDbObjectId(m_block); }
    void setBlockTableRecord(OdDbObjectId blockId) { m_block = blockId; }

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdGePoint3d ocsPosition() const { return m_position; }
    void setOcsPosition(const OdGePoint3d& position) { m_position = position; }
    double rotation() const { return m_rotation; }
    void setRotation(double rotation) { m_rotation = rotation; }
    OdGeScale3d scaleFactors() const { return m_scale; }
    // A factor that is zero (within 1e-10) or not finite throws OdError(eInvalidInput) and leaves the
    // factors as they were; negative factors mirror.
    void setScaleFactors(const OdGeScale3d& scale);

    OdGeVector3d normal() const { return m_normal; }
    // Keeps the world position; a zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    // The transformation from block coordinates to world coordinates: the block origin moved to the
    // insertion point, scaled, rotated and set in the plane of the normal. Without a resident block
    // record the origin is taken as (0, 0, 0).
    OdGeMatrix3d blockTransform() const;

    // Attributes. appendAttribute also takes an attribute while the reference is not in a database:
    // the attribute follows the reference into the database it is added to. Answers its id (null
    // while the reference is not in a database).
    OdDbObjectId appendAttribute(OdDbAttribute* attribute);
    OdDbObjectIteratorPtr attributeIterator(bool atBeginning = true, bool skipDeleted = true) const;
    unsigned numAttributes() const { return subentities().size(); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the block reference subclass: those before the rows and columns of a multiple
    // reference, and the normal after them.
    static std::span<const OdDbDxfField<OdDbBlockReference>> dxfFields();
    static std::span<const OdDbDxfField<OdDbBlockReference>> dxfNormalFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    // Draws the attributes (after the block).
    void drawAttributes(OdGiWorldDraw* worldDraw) const;
    OdDbBlockReference() = default;

private:
    OdGePoint3d m_position;
    OdGeScale3d m_scale;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_rotation = 0.0;
    OdDbStub* m_block = nullptr;
};

typedef OdSmartPtr<OdDbBlockReference> OdDbBlockReferencePtr;
