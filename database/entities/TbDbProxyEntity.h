#pragma once

#include "database/entities/TbDbEntity.h"

class TbDbProxyEntityImp;

// The entity that stands in for something without a class of its own here ("ACAD_PROXY_ENTITY"):
// it has no geometry of its own and passes drawing, extents, transforms, recolouring and explode
// on to the entities it owns (see TbDbProxyEntityImp). Erasing and deep clone are the object
// base's: a copy made through the filers carries the state and the foreign class name only.
class TbDbProxyEntity : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbProxyEntity)

public:
    // State 2, the class number of the proxy's own class (43), no names.
    TbDbProxyEntity();
    ~TbDbProxyEntity() override;

    // For each owned entity: the traits are set up from it (null id), then it draws; true.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The union of the owned entities' extents, through the extents cache (flag: use the kept
    // box); 291 when none has extents.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // Transforms each owned entity (failures are passed over) and forgets the kept extents; 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // Appends a copy of each owned entity, in list order, outside any database; 0.
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;
    // Gives each owned entity the colour; 0.
    Kcad::ErrorStatus setSubEntityColor(const TbCmColor& colour);
    // The owned-id list in state 2, else null.
    std::list<TbDbObjectId>* GetInnerListId() const override;
    // State 2 only: the owned ids become a copy of ids, each entity owned by the proxy.
    void SetInnerListId(std::list<TbDbObjectId>* ids) override;
    // The entity fields, then the state (16 bits) and, in state 2, the foreign class name. A state
    // read other than 1, 2 or 3 fails with 360.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbDbProxyEntityImp* proxyImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbProxyEntity();
