#pragma once

#include "database/entities/TbDbCustomEntityDwgFiler.h"
#include "database/entities/TbDbEntity.h"

#include <list>
#include <string>
#include <vector>

// The base of entity classes defined at run time outside the core, each registered under its own
// class name (file class id -2, so the web drawing file stores it under that name). The core keeps
// for it a class name, named values filed through TbDbCustomEntityDwgFiler, entities that answer
// object snap for it (owned, not in a database) and preview entities: database entities owned by
// it that show its graphics to programs that do not know the class. The base draws nothing, has no
// extents and ignores transforms and explosion; a subclass overrides what it needs.
class TbDbCustomEntity : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbCustomEntity)

public:
    TbDbCustomEntity();
    // Releases the values and the snap entities; the preview entities stay in their database.
    ~TbDbCustomEntity() override;

    const std::string& className() const { return m_className; }
    void setClassName(const std::string& name) { m_className = name; }
    TbDbCustomEntityValueMap& values() { return m_values; }
    const TbDbCustomEntityValueMap& values() const { return m_values; }
    std::vector<TbDbEntity*>& snapEntities() { return m_snapEntities; }

    // True; draws nothing.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // 3: the base has no geometry.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // 0; nothing changes.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;
    Kcad::ErrorStatus explode_imp(TbArray<void*>& pieces);
    // Each snap entity in turn appends its points; 0.
    Kcad::ErrorStatus getOsnapPoints(TbDb::OsnapMode mode, int gsSelectionMark, const TbGePoint3d& pickPoint,
        const TbGePoint3d& lastPoint, const TbGeMatrix3d& viewTransform, TbArray<TbGePoint3d>& snapPoints,
        TbArray<int>& geomIds) const override;
    // Deletes every snap entity.
    void clearOsnapEntity();

    // The preview entities; the web file writes them as records owned by the custom entity.
    const std::list<TbDbObjectId>* getPreViewEntity() const override;
    std::list<TbDbObjectId>* GetInnerListId() const override;
    // Takes a copy of the list, without undo recording, and makes the custom entity the owner of
    // every listed object.
    void SetInnerListId(std::list<TbDbObjectId>* ids) override;
    // Removes the preview entities for good (without undo recording) and empties the list; nothing
    // for an entity in no database.
    void createPreViewEntity();

    // Declares a write only when one is needed: not for an entity without id or written directly
    // (record flag 0x200), nor, with record flag 0x8000, when the first flag is false, the entity is
    // not open for write or the undo step has not moved since its last snapshot. The flags are not
    // passed on.
    void assertWrite(bool autoUndo = true, bool updateDisplay = true, bool recordModified = true,
        bool recordUndo = true, bool checkOpen = true);
    // Releases every value and empties the map.
    void clearData();
    TbDbCustomEntity* getThis() const { return const_cast<TbDbCustomEntity*>(this); }
    // The link to a script-side object is not kept here: true, nothing else.
    bool relationJsObject() { return true; }
    bool freeJsObject() { return true; }
    void syncData(bool) { }

    // Without the entity fields for filer type 10 (the DWG converter's), with them otherwise (a
    // failure of those is answered at once); then a format number 1, the class name and the named
    // values.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

private:
    std::string m_className;
    TbDbCustomEntityValueMap m_values;
    std::vector<TbDbEntity*> m_snapEntities;
    mutable std::list<TbDbObjectId> m_preview;
};

TbRxObject* makeTbDbCustomEntity();
