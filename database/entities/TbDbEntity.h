#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbObject.h"
#include "database/entities/KvODDrawingList.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <list>

class TbDbEntityImp;
class TbDbExtents;
class TbDbFullSubentPath;
class TbGeMatrix3d;
class TbGePlane;
class TbGiWorldDraw;

// Base of every drawing entity: the properties all entities have (layer, linetype, text style,
// colour with alpha, lineweight, linetype scale, normal, visibility, draw order), the defaults of
// the entity operations, and the common fields with which every entity's record begins.
//
// Getters declare the read, setters the write (see TbDbObject::assertWriteEnabled) and store
// through the implementation. The trailing bool of the property setters (apply to sub-entities)
// is accepted and ignored. By-layer and by-block values are stored as they are: the entity never
// resolves them.
class TbDbEntity : public TbDbObject {
    TB_DECLARE_MEMBERS(TbDbEntity)

public:
    TbDbEntity();
    ~TbDbEntity() override;

    // ---- Properties ----
    TbCmColor color() const;
    virtual Kcad::ErrorStatus setColor(const TbCmColor& colour, bool doSubents = true);
    // 256 by layer, 0 by block, otherwise the index nearest to the colour.
    unsigned short colorIndex() const;
    virtual Kcad::ErrorStatus setColorIndex(unsigned short index, bool doSubents = true);
    TbDbObjectId layerId() const;
    // The name of the layer record; empty when the id gives no layer record.
    KvStringA layer() const;
    // Stores the id unchecked; 0.
    virtual Kcad::ErrorStatus setLayer(TbDbObjectId layer, bool doSubents = true);
    // The layer of that name in the entity's database; 3 (layer unchanged) for a null name, an
    // entity in no database or a name the layer table lacks.
    Kcad::ErrorStatus setLayer(const char* name, bool doSubents = true);
    TbDbObjectId linetypeId() const;
    KvStringA linetype() const;
    virtual Kcad::ErrorStatus setLinetype(TbDbObjectId linetype, bool doSubents = true);
    Kcad::ErrorStatus setLinetype(const char* name, bool doSubents = true);
    TbDbObjectId textStyle() const;
    Kcad::ErrorStatus setTextStyle(TbDbObjectId style);
    // Kept in single precision.
    double linetypeScale() const;
    virtual Kcad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
    // 1 when invisible, 0 otherwise.
    TbDb::Visibility visibility() const;
    // 1 makes the entity invisible, every other value visible.
    virtual Kcad::ErrorStatus setVisibility(TbDb::Visibility visibility, bool doSubents = true);
    TbDb::LineWeight lineWeight() const;
    virtual Kcad::ErrorStatus setLineWeight(TbDb::LineWeight weight, bool doSubents = true);
    // The extrusion direction, kept in single precision and never normalised.
    TbGeVector3d normal() const;
    virtual Kcad::ErrorStatus setNormal(const TbGeVector3d& normal);
    // True when the normal is +Z or -Z: x and y within 1e-10 of zero, z not.
    bool is2d() const;
    long DrawOrder() const;
    void SetDrawOrder(long order);

    // Sets layer, linetype, text style, colour and lineweight to the current values (CLAYER,
    // CELTYPE, TEXTSTYLE, CECOLOR, CELWEIGHT) of db, or of the entity's own database when db is
    // null; nothing without a database or when db is not the entity's own.
    void applyDatabaseCurrentyProperties(TbDbDatabase* db = nullptr);

    // Suspends and resumes the entity's display updates (record flag 0x2000); callUpdateGraphics
    // rebuilds the entity's display data now when it has an id.
    void startTempDisableUpdateGraphics();
    void endTempDisableUpdateGraphics();
    void callUpdateGraphics();

    // Whether the properties window shows the entity's own page: the extended data of
    // "RaZorIvoVezUvirez" holds a non-zero 1071 as its second item.
    bool isPropertiesWindowCustom() const;
    void setPropertiesWindowCustom(bool custom);

    // ---- Pre-generated display data (see KvODDrawingList.h) ----
    // Each forwards to the implementation; an implementation that is not a TbDbEntityImpODDrawing
    // holds no data (a list handed to it is freed).
    // Takes the full list (ownership passes).
    void internalSetOpenGLData(KvODDrawingList* list);
    // Replaces a held full list by its simplified form.
    void convertToSimplifyData2d();
    // Frees whatever list is held.
    void clearODDrawingOpenGLData();
    // True when no list of either form is held.
    bool isEmptyODDrawingEntity() const;
    // Draws the held list instead of the entity's own geometry: the full form through the
    // geometry's drawExDrawingEntity, the simplified form through drawExDrawingEntity_SimplifyData2d,
    // with flag and size handed on; true. False, with nothing drawn, when no list is held or the
    // draw's geometry is not the graph-unit geometry (TbGiWorldGeometryImp): the caller then draws
    // the entity's own geometry.
    bool worldDrawForODDrawingEntity(TbGiWorldDraw* draw, bool flag, double size) const;
    // The display-data record, written and read only by the web drawing file's filer of at least
    // entity file version minVersion; other filers write and read nothing. The writer refuses a
    // list of more than 65535 records with 3 before writing anything. The reader first frees the
    // held list; counts from the file size nothing in advance, an index beyond its record's fill
    // vertices fails with 360, and on any failed read nothing is held and the status is answered.
    Kcad::ErrorStatus dwgOutFieldsForExDrawingEntity(TbDbDwgFiler* filer, int minVersion) const;
    Kcad::ErrorStatus dwgInFieldsForExDrawingEntity(TbDbDwgFiler* filer, int minVersion);
    // Appends new lines (owned by the caller) for the held list, record by record: with triangles,
    // the three edges of each triangle (a triangle naming a vertex the record lacks is passed
    // over); with lines, one line per pair of line points (an odd last point is ignored). Points
    // are taken at z 0 and moved by matrix when one is given. False, with out unchanged, when no
    // list is held.
    bool explodeForODDrawingEntity(TbArray<void*>& out, const TbGeMatrix3d* matrix, bool triangles, bool lines) const;

    // ---- Operations of the object base ----
    // Removes the entity from its block for good: see TbDbEntity.cpp.
    Kcad::ErrorStatus clear() override;
    // The object base's fields, then the common entity fields of the filer type.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    void OnObjectCloseEvent() override;
    void OnObjectAttributeModiftEvent(unsigned flags) override;
    // Closing a written entity of the current space invalidates that space's cached extents.
    void objectClose(const TbDbObject* object) override;

    // ---- Entity operations; the base's answers are given with each ----
    // Adds nothing; 0.
    virtual Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const;
    // Declares the write; nothing; 0.
    virtual Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset);
    // 20050: the kind has no extents; box unchanged.
    virtual Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const;
    // True.
    virtual bool cloneMeForDragging();
    // Sets record flags 0x80 (change pending) and 0x100 (highlighted), with the open check only.
    virtual Kcad::ErrorStatus highlight(const TbDbFullSubentPath& path, bool highlightAll = false);
    // Sets 0x80 and clears 0x100.
    virtual Kcad::ErrorStatus unhighlight(const TbDbFullSubentPath& path, bool highlightAll = false);
    // The points where the entity meets another, appended to points (TbDbEntityIntersetWith): lines,
    // arcs, circles and polylines meet each other; 3 for other kinds.
    virtual Kcad::ErrorStatus intersectWith(const TbDbEntity* other, TbDb::Intersect type, TbArray<TbGePoint3d>& points,
        int thisMarker = 0, int otherMarker = 0, int flags = 0) const;
    // The plain form with the same arguments; the plane is not used.
    virtual Kcad::ErrorStatus intersectWith(const TbDbEntity* other, TbDb::Intersect type, const TbGePlane& plane,
        TbArray<TbGePoint3d>& points, int thisMarker = 0, int otherMarker = 0, int flags = 0) const;
    // Declares the write; 3: the base kind has no geometry.
    virtual Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform);
    // 3: the base kind does not explode. Pieces are new entities owned by the caller.
    virtual Kcad::ErrorStatus explode(TbArray<void*>& pieces) const;
    // 3. Kinds that serve snaps append their points for the mode and answer 0.
    virtual Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const;
    // Declares the write; 3.
    virtual Kcad::ErrorStatus Mirror(TbGePoint3d first, TbGePoint3d second);
    // Ids and id lists held inside an entity that its web-file record carries around its fields.
    // The base holds none: the null id, null lists, and setters that keep nothing. A list handed
    // to a setter stays the caller's.
    virtual TbDbObjectId GetInnerId() const;
    virtual void SetInnerId(TbDbObjectId id);
    virtual std::list<TbDbObjectId>* GetInnerListId() const;
    virtual void SetInnerListId(std::list<TbDbObjectId>* ids);
    virtual std::list<TbDbObjectId>* GetInnerFileListId() const;
    virtual void SetInnerFileListId(std::list<TbDbObjectId>* ids);
    // The ids of the entity's preview entities; null: none.
    virtual const std::list<TbDbObjectId>* getPreViewEntity() const;

    TbDbEntityImp* entityImp() const;

protected:
    // For derived kinds that supply their own implementation (derived from TbDbEntityImp).
    explicit TbDbEntity(TbDbEntityImp* imp);
};

// The create function of the runtime class.
TbRxObject* makeTbDbEntity();
