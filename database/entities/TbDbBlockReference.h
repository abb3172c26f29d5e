#pragma once

#include "database/entities/TbDbEntity.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeScale3d.h"

#include <list>
#include <map>

class KvFilter;
class TbDbObjectIterator;
class TbGiWorldDraw;

// The insert of a block definition ("INSERT"): it names a block table record and places the
// record's entities through the block transform built from its position, three scale factors, a
// rotation and the entity normal. It owns a list of attributes (TbDbAttribute) in append order.
// Its own data sit in the public object; the implementation is the plain entity implementation.
class TbDbBlockReference : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbBlockReference)

public:
    // The flags bit: look for the spatial filter again on the next draw.
    static constexpr uint8_t kReFindFilter = 0x02;
    // The engine flag bit that selects the box grips (minimum, maximum, midpoint of the extents).
    static constexpr int kBoxGrips = 0x01;

    TbDbBlockReference();
    TbDbBlockReference(const TbGePoint3d& position, TbDbObjectId blockRecord);
    // Frees the attribute list and the clip filter; the attributes stay in the database.
    ~TbDbBlockReference() override;
    TbDbBlockReference(const TbDbBlockReference&) = delete;
    TbDbBlockReference& operator=(const TbDbBlockReference&) = delete;

    TbDbObjectId blockTableRecord() const;
    virtual Kcad::ErrorStatus setBlockTableRecord(TbDbObjectId id);
    TbGePoint3d position() const;
    virtual Kcad::ErrorStatus setPosition(const TbGePoint3d& position);
    // The factors as stored (floats), widened.
    TbGeScale3d scaleFactors() const;
    virtual Kcad::ErrorStatus setScaleFactors(const TbGeScale3d& scale);
    double rotation() const;
    virtual Kcad::ErrorStatus setRotation(double rotation);
    // Position, rotation and the x and y scales of a uniformly scaled orthogonal matrix (z scale 1;
    // the base point is not taken into account); 3 and no change for any other matrix.
    virtual Kcad::ErrorStatus setBlockTransform(const TbGeMatrix3d& transform);
    // T(position) x planeToWorld(normal) x R(rotation) x S(scales) x T(-base point); flatten drops
    // the z of position and base point. The identity without a block record.
    TbGeMatrix3d blockTransform(bool flatten = false) const;

    // Attribute ownership. In a database the attribute joins it and the reference owns it; in no
    // database only an attribute that is in a database is listed (124 otherwise).
    Kcad::ErrorStatus appendAttribute(TbDbObjectId& id, TbDbEntity* attribute);
    Kcad::ErrorStatus appendAttribute(TbDbEntity* attribute);
    // A new iterator over the list (owned by the caller), null without attributes.
    TbDbObjectIterator* attributeIterator() const;
    // Erases every listed attribute and frees the list.
    void eraseAllAttribute();
    // Copies of this reference's attributes appended to target (in a database); false without
    // database or attributes.
    bool copyAtrributeImp(TbDbBlockReference* target) const;
    // The target's attributes replaced by copies of these; 3 unless both are in a database.
    Kcad::ErrorStatus copyAttribute(TbDbBlockReference* target) const;
    // A clone with copies of the attributes.
    TbDbBlockReference* MyClone() const;
    // One attribute per attribute definition of the block, placed by the block transform: 26 when
    // attributes exist, 137 in no database, 44 when the record does not open as a block record, 3
    // without iterator.
    Kcad::ErrorStatus createAttribute();
    // One attribute from the definition, transformed by transform when given, appended: 44 when
    // the definition does not open, 137 in no database, 3 for a definition of another database.
    Kcad::ErrorStatus appendAttributeEx(TbDbObjectId definition, const TbGeMatrix3d* transform);

    // The "_TzBlockName" entry: the block of an external drawing to show ("" for model space).
    KvStringA getTzBlockName() const;
    void setTzBlockName(const char* name);
    // The "KvWebSortDrawEntity" entry: draw the block's entities in draw order.
    bool isSortDrawEntity() const;
    void setSortDrawEntity(bool on);
    bool isReFindFilter() const;
    void setReFindFilter(bool on);

    // The clip filter under "ACAD_FILTER" / "SPATIAL" of the extension dictionary (erased ones too);
    // null when any step is missing.
    TbDbObjectId getSpatialFilter() const;
    // The filter, made (with the dictionaries) when missing and un-erased when erased; null when no
    // extension dictionary can be made.
    TbDbObjectId createSpatialFilter();
    // A clone of the filter stored for a reference that has none; false otherwise.
    bool copySpatialFilter(TbDbObjectId filter);
    bool copySpatialFilter(const TbDbBlockReference* reference);
    // The filter's polygon in block coordinates and its inverted flag (false without filter).
    void getTbDbSpatialFilterBoundary(TbArray<TbGePoint2d>& points, bool& inverted) const;
    // Builds or refreshes the cached clip test for the composed drawing matrix. The cache keeps the
    // filter's id and is rebuilt from the filter on every call; a filter that is erased, gone or of
    // another class drops it (look again with setReFindFilter(true)).
    void InitFilter(const TbGeMatrix3d& composed);
    // The cached clip test, or null.
    KvFilter* clipFilter() const { return m_pFilter; }
    // With a cached clip test, its boundary in drawing coordinates, closed, appended to points;
    // false without one or for a boundary of fewer than three points.
    bool getClipPoints(TbArray<TbGePoint2d>* points) const;

    // Drawing: the block record's entities through the block transform (nested references recurse
    // through the same code), then the visible attributes, then the clip frame. A reference whose
    // record is already being drawn on the current call path draws no entities, so blocks that
    // insert each other end. Every traits state changed is restored before returning. True.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // As worldDraw; a non-null matrix replaces the reference's own block transform.
    bool worldDrawImp(TbGiWorldDraw* draw, const TbGeMatrix3d* matrix);
    // The dragging variant: no depth, no draw order; the entities drawn are bounded by the drag
    // budget, and a record holding the reference itself draws none. True.
    bool worldDrawForDragDisplay(TbGiWorldDraw* draw);
    // One selection line over the extents (the position twice without extents). True.
    bool worldDrawSelectInstance(TbGiWorldDraw* draw);
    // The record's draw-as-instances flag, read without the open protocol; false without record.
    bool isInstanceworldDraw() const;
    // Nothing; 0.
    int CreateBlockReferenceDisplayTable_worldDraw(TbGiWorldDraw* draw);

    // Copies of the record's entities placed by the block transform: copies of the source's draw
    // order, with by-block colour (and by-layer colour on layer "0") replaced by the reference's,
    // bulges negated under a mirroring transform; attribute definitions, invisible entities and,
    // with a cached clip test, entities wholly outside the clip are left out; then one text per
    // visible attribute. The pieces are new entities in no database, owned by the caller. 0.
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;
    // The explode behind explode, addExplode and intersectWith. refMap receives, for each copy of
    // a nested reference, the nested reference's id; entMap, for each copy of an entity, its
    // source's id (either may be null). With curvesOnly only curves and nested references are
    // copied and no attribute texts made. 0.
    Kcad::ErrorStatus explodeImp(TbArray<void*>& pieces, std::map<const TbDbEntity*, TbDbObjectId>* refMap,
        std::map<const TbDbEntity*, TbDbObjectId>* entMap, bool curvesOnly) const;
    // Places a nested reference copied out of an exploded reference whose transform is transform
    // and whose scale factors are outer: the position moves, the rotation turns with the image of
    // the x axis (the other way for a normal of -Z; by pi more under a mirroring outer scale), the
    // scales grow with it and take the outer scales' signs; listed attributes follow. 0.
    Kcad::ErrorStatus transformByexplode(const TbGeMatrix3d& transform, const TbGeScale3d& outer);
    // Explodes into the reference's owner: every piece is appended to the owner and its id to
    // ids; nested reference pieces get copies of their sources' clip filters, pieces their
    // sources' extension dictionaries, and reference pieces crossing this reference's clip a copy
    // of that clip. 3 (pieces deleted) when the owner is not a block record open for write; 0.
    Kcad::ErrorStatus addExplode(TbArray<TbDbObjectId>& ids) const;
    // The points where other meets the curves of the exploded block (nested references in turn):
    // 3 for another block reference, when nothing is met, and for a block inserting itself.
    Kcad::ErrorStatus intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
        int thisMarker = 0, int otherMarker = 0, int flags = 0) const override;
    using TbDbEntity::intersectWith;

    // The common entity fields, position, scales and rotation; other filers than the web file's
    // add the block record, and the deep clone the attributes (32-bit count, ownership ids).
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The position and the first grip of every visible attribute with text, or (engine flag
    // kBoxGrips) the extents' minimum, maximum and midpoint.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // The box of the eight corners of the block's cached extents under the block transform; 291
    // without record or extents, and for a block inserting itself (directly or through others).
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // The extents measured from the block's entities (attribute definitions and invisible entities
    // left out); with limit, 291 for 301 entities or more. 3 for an external reference.
    Kcad::ErrorStatus getGeomExtentsImp(TbDbExtents& box, bool limit) const;
    // getGeomExtents, its corners then transformed by transform.
    Kcad::ErrorStatus geomExtentsBestFit(TbDbExtents& box, const TbGeMatrix3d& transform) const;
    // The position transformed; the rotation turns and the scales grow with the image of the x
    // axis; the normal stays; the attributes follow. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // Nothing. 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // The position mirrored, the normal's z negated, the rotation turned; the attributes mirrored.
    // 3 for equal points.
    Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second) override;

    // The block record and the attribute list for the web file record, without open checks.
    TbDbObjectId GetInnerId() const override;
    void SetInnerId(TbDbObjectId id) override;
    std::list<TbDbObjectId>* GetInnerListId() const override;
    // An empty list frees the attribute list; otherwise the listed objects become the reference's.
    void SetInnerListId(std::list<TbDbObjectId>* ids) override;

private:
    // Runs f on every listed attribute opened for write, with the no-database scopes.
    template <class F> void forEachAttribute(F f);
    void clearAttributes();
    // The rotation turned by the image of the x axis under transform (the other way for a normal
    // of -Z); factor receives the length ratio of that image.
    double turnedRotation(const TbGeMatrix3d& transform, double& factor) const;

    TbGePoint3d m_position;
    float m_scale[3] = { 1.0f, 1.0f, 1.0f };
    std::list<TbDbObjectId>* m_pAttributes = nullptr;
    KvFilter* m_pFilter = nullptr;
    TbDbObjectId m_filterId;
    TbDbObjectId m_blockRecord;
    float m_rotation = 0.0f;
    uint8_t m_flags = kReFindFilter;
};

// The create function of the runtime class.
TbRxObject* makeTbDbBlockReference();
