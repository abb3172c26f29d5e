#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/ge/OdGePoint3d.h"

#include <vector>

class OdDbBlockBegin;
class OdDbBlockEnd;
class OdDbSortentsTable;
typedef OdSmartPtr<OdDbSortentsTable> OdDbSortentsTablePtr;

// A block definition: model space, a paper space or a named, anonymous or external-reference block.
// It owns its entities in the order they were appended, and the BLOCK and ENDBLK objects that open
// and close the definition in drawing files.
class OdDbBlockTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbBlockTableRecord)

public:
    // Appends an entity: one not yet in a database joins this record's database; one already in it
    // must have no owner (or this record). Answers its id. OdError eNoDatabase when the record is not
    // in a database, eAlreadyInDb when the entity has another owner.
    OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
    // Iterator over the entities; sorted walks them in the draw order of the sort-entities table.
    OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipDeleted = true, bool sorted = false) const;
    // The number of entities, erased ones included.
    unsigned numEntities() const { return static_cast<unsigned>(m_entities.size()); }

    OdGePoint3d origin() const { return m_origin; }
    void setOrigin(const OdGePoint3d& origin) { m_origin = origin; }
    OdString comments() const { return m_comments; }
    void setComments(const OdString& comments) { m_comments = comments; }

    // External references.
    OdString pathName() const { return m_pathName; }
    void setPathName(const OdString& pathName) { m_pathName = pathName; }
    bool isFromExternalReference() const { return (m_blockFlags & kXref) != 0; }
    bool isFromOverlayReference() const { return (m_blockFlags & kOverlay) != 0; }
    void setIsFromExternalReference(bool xref);
    void setIsFromOverlayReference(bool overlay);
    bool isUnloaded() const { return (m_blockFlags & kUnloaded) != 0; }
    void setIsUnloaded(bool unloaded);

    // Anonymous blocks ("*U3", "*D12"): the name begins with an asterisk and is no space.
    bool isAnonymous() const;
    // True when an entity of the record is an attribute definition.
    bool hasAttributeDefinitions() const;
    // Model space and the paper spaces.
    bool isLayout() const;
    OdDbObjectId getLayoutId() const { return OdDbObjectId(m_layout); }
    void setLayoutId(OdDbObjectId layoutId) { m_layout = layoutId; }

    OdDb::UnitsValue blockInsertUnits() const { return static_cast<OdDb::UnitsValue>(m_insertUnits); }
    void setBlockInsertUnits(OdDb::UnitsValue units) { m_insertUnits = static_cast<OdUInt8>(units); }
    bool explodable() const { return m_explodable; }
    void setExplodable(bool explodable) { m_explodable = explodable; }
    // Scaling of references: 0 any, 1 uniform.
    int blockScaling() const { return m_blockScaling; }
    void setBlockScaling(int scaling) { m_blockScaling = static_cast<OdUInt8>(scaling); }

    // The sort-entities table of the record (in its extension dictionary, "ACAD_SORTENTS"); made when
    // missing with createIfNotFound, else null.
    OdDbSortentsTablePtr getSortentsTable(bool createIfNotFound = false);

    // The BLOCK and ENDBLK objects (made when the record joins a database).
    OdDbObjectId blockBeginId() const { return OdDbObjectId(m_blockBegin); }
    OdDbObjectId blockEndId() const { return OdDbObjectId(m_blockEnd); }
    // Replaces them (a codec reading a file gives them their handles).
    void setBlockBeginId(OdDbObjectId id) { m_blockBegin = id; }
    void setBlockEndId(OdDbObjectId id) { m_blockEnd = id; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    // The groups of the AcDbBlockTableRecord subclass after its name.
    static std::span<const OdDbDxfField<OdDbBlockTableRecord>> dxfFields();
    // The groups of the definition that its BLOCK record carries (name, flags, base point, path and
    // description).
    void dxfOutBlockBegin(OdDbDxfFiler* filer) const;

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbBlockTableRecord() = default;
    void subAddedToDatabase() override;
    OdResult subErase(bool erasing) override;

private:
    enum BlockFlags : OdUInt8 { kXref = 1, kOverlay = 2, kUnloaded = 4 };

    std::vector<OdDbStub*> m_entities;
    OdGePoint3d m_origin;
    OdString m_comments;
    OdString m_pathName;
    OdDbStub* m_layout = nullptr;
    OdDbStub* m_blockBegin = nullptr;
    OdDbStub* m_blockEnd = nullptr;
    OdUInt8 m_blockFlags = 0;
    OdUInt8 m_insertUnits = OdDb::kUnitsUndefined;
    OdUInt8 m_blockScaling = 0;
    bool m_explodable = true;
};

typedef OdSmartPtr<OdDbBlockTableRecord> OdDbBlockTableRecordPtr;
