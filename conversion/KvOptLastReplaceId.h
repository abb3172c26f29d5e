#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbArray.h"
#include "kit/db/OdDbObjectId.h"

#include <map>

class KvOptDatabase;

// The references a conversion can set only after the entity pass, because they name entities that
// do not exist in the target database before it: the members of a group (the dictionary pass makes
// groups empty) and the non-rectangular clip entity of a viewport. The passes record the source
// side's ids here; DoReplace, called once by each driver after the entity pass, puts the converted
// ids into the target objects. Only the two maps of the context's direction are replayed.
class KvOptLastReplaceId {
public:
    explicit KvOptLastReplaceId(KvOptDatabase* context);
    virtual ~KvOptLastReplaceId();
    KvOptLastReplaceId(const KvOptLastReplaceId&) = delete;
    KvOptLastReplaceId& operator=(const KvOptLastReplaceId&) = delete;

    // Reading: an engine viewport clipped by a kit entity.
    void AddMap_KvViewport(TbDbObjectId ownViewport, OdDbObjectId odaClipEntity);
    // Writing: a kit viewport clipped by an engine entity.
    void AddMap_OdViewport(OdDbObjectId odaViewport, TbDbObjectId ownClipEntity);
    // Reading: the kit member list of an engine group. A second record for a group does nothing.
    void AddMap_GroupKv2Od(const TbDbObjectId& ownGroup, const OdArray<OdDbObjectId>& odaMembers);
    // Writing: the engine member list of a kit group. A second record for a group does nothing.
    void AddMap_GroupOd2Kv(const OdDbObjectId& odaGroup, const TbArray<TbDbObjectId>& ownMembers);

    // Replace_Group, then Relpace_Viewport, in the direction of the context.
    void DoReplace();
    // Appends the converted members to each recorded group.
    void Replace_Group();
    // Sets the converted clip entity of each recorded viewport.
    void Relpace_Viewport();

    // The engine entities converted from kit entities, in the list's order. A kit id that does not
    // open or was not converted gives no element: a group never holds a null member.
    TbArray<TbDbObjectId> ReplaceEntityId(OdArray<OdDbObjectId>* odaIds);
    // The kit entities written from engine entities, in the list's order; ids that were not written
    // are left out.
    OdArray<OdDbObjectId> ReplaceEntityId(TbArray<TbDbObjectId>* ownIds);

    KvOptDatabase* GetOptDatabase() const { return m_context; }

private:
    // The engine id converted from a kit entity; null when it was not converted (an entity that
    // does not open is not converted).
    TbDbObjectId engineIdOf(OdDbObjectId odaId) const;
    // Whether the entity pass converted a kit entity, and then the engine entity made from it.
    bool converted(OdDbObjectId odaId, TbDbObjectId& own) const;
    // Whether a kit object opens, or opened when the entity pass converted it (it may have left
    // memory since).
    bool opens(OdDbObjectId odaId) const;
    // The kit id written from an engine entity; null when it was not written.
    OdDbObjectId kitIdOf(TbDbObjectId ownId) const;

    KvOptDatabase* m_context;
    std::map<TbDbObjectId, OdDbObjectId> m_viewportsKv2Od;
    std::map<OdDbObjectId, TbDbObjectId> m_viewportsOd2Kv;
    std::map<TbDbObjectId, OdArray<OdDbObjectId>> m_groupsKv2Od;
    std::map<OdDbObjectId, TbArray<TbDbObjectId>> m_groupsOd2Kv;
};
