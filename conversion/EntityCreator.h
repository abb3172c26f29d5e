#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbGeVector3d.h"
#include "kit/db/OdDbEntity.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

#include <list>

class KvExtents;
class KvOptBlockTableRecordEntity;
class OdDbBlockReference;
class OdDbMInsertBlock;
class KvOptDatabase;
class OdDbBlockTableRecord;
class ProtocolExtension;
class TbDbBlockTableRecord;
class TbDbEntity;
class TbDbProxyEntity;
class TbDbText;
class OdDbText;

// The base of every entity converter: GetKvEntity turns a kit entity into an engine entity,
// GetOdEntity an engine entity into a kit entity; the base converts nothing. It is itself a runtime
// class of the kit, "EntityCreator", registered only while a reading entity pass runs, so that the
// converters can hang on the kit's entity classes as protocol extensions and a kit entity of a class
// without a converter of its own finds the one of its nearest ancestor.
class EntityCreator : public OdRxObject {
public:
    EntityCreator() = default;
    ~EntityCreator() override;

    // The descriptor registered under "EntityCreator"; null while it is not registered.
    static OdRxClass* desc();
    OdRxClass* isA() const override;
    // Registers the class; OdError eAlreadyRegistered (313) when it is registered already.
    static void rxInit();
    static void rxInit(AppNameChangeFuncPtr appNameChange);
    // Removes the class; OdError eNotRegistered (255) when it is not registered.
    static void rxUninit();
    // Converters are never made by class name: null.
    static OdRxObjectPtr pseudoConstructor();

    // The converter itself for its own class, else the extension hung on its class for protocolClass,
    // else what any object answers.
    OdRxObject* queryX(const OdRxClass* protocolClass) const override;

    // Binds the converter to a pass and the pass's context; clears the per-entity state.
    void Init(KvOptBlockTableRecordEntity* pass);
    void SetProtocolExtension(ProtocolExtension* extension) { m_pProtocolExtension = extension; }
    // Clears the per-entity state: the appended flag and the protocol extension.
    void ReSetData();

    // A new engine entity made from source and appended to target (when given) with the source's
    // handle, or null to leave the source unconverted.
    virtual TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target);
    // A new kit entity made from source, or null to skip it.
    virtual OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target);

    // The properties every entity shares, engine entity to kit entity: colour, linetype and layer
    // through the context's maps, scale, visibility, weight, extended data (with its applications
    // registered) and the extension dictionary, for which the target joins targetRecord at once.
    void OdEntityProp(
        TbDbEntity* source, OdDbEntity* target, OdDbBlockTableRecord* targetRecord, bool copyXData, bool copyExtension);
    // Kit entity to engine entity: layer and linetype through the maps (the saved current ones when
    // unmapped), colour, visibility, weight, scale and normal; with a record the target joins it under
    // the source's handle; extended data by read-content bit 0x800 (all), else of appName only;
    // extension dictionary by bit 0x10 or copyExtension.
    void KvEntityProp(TbDbEntity* target, OdDbEntity* source, TbDbBlockTableRecord* targetRecord, TbGeVector3d normal,
        bool copyExtension, const char* appName, bool copyAllXData);

    // One piece of an exploded kit entity into the proxy: block references (without attributes),
    // lines, solids, ellipses, arcs, polylines, circles, texts, multiline texts, hatches, splines and
    // points through their converters, a face as its outline; every other kind is dropped, and a
    // piece the proxy refuses is discarded.
    void AddOdEntityToKvProxy(OdRxObjectPtr& piece, TbDbProxyEntity* proxy);
    // The pieces of the entity's explosion; OdError with the kit's answer when it is not eOk.
    static void ExplodeOrThrow(const OdDbEntity& entity, OdRxObjectPtrArray& pieces);

    KvOptBlockTableRecordEntity* GetEntityPass() const { return m_pEntityPass; }
    KvOptDatabase* GetOptDatabase() const { return m_pOptDatabase; }
    ProtocolExtension* GetProtocolExtension() const { return m_pProtocolExtension; }
    // Set when the converter has appended its result to the target record itself.
    bool IsAppended() const { return m_bAppended; }
    void SetAppended(bool appended) { m_bAppended = appended; }

protected:
    // What the proxy and custom-entity writers share: a new anonymous block "*U" in the kit block
    // table; the entities of ids written into it through the registry (built-in classes only when
    // asked), every entity that opens widening box; and the one insert of the block at the centre of
    // box (the origin of the block too, so the entities keep their coordinates; (0, 0, 0) for a box
    // without both ranges), with source's properties, appended to target under source's handle.
    OdSmartPtr<OdDbBlockTableRecord> NewAnonymousBlock();
    void WriteEntitiesToBlock(const std::list<TbDbObjectId>& ids, OdDbBlockTableRecord* block,
        ProtocolExtension* registry, bool builtInOnly, KvExtents& box);
    OdSmartPtr<OdDbBlockReference> InsertAnonymousBlock(
        TbDbEntity* source, OdDbBlockTableRecord* block, const KvExtents& box, OdDbBlockTableRecord* target);

private:
    KvOptBlockTableRecordEntity* m_pEntityPass = nullptr;
    KvOptDatabase* m_pOptDatabase = nullptr;
    bool m_bAppended = false;
    ProtocolExtension* m_pProtocolExtension = nullptr;
};

// The converters, one per entity kind. Each converts nothing until its kind is built.
class CreatorLine : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDbCircle : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDbArc : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdEllipse : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDbPoint : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDbSolid : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDbTrace : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Single-line text. The two static operations copy the text fields that texts, attribute
// definitions and attributes share: position, alignment point, string, height, width factor,
// rotation, oblique angle, modes, mirroring and text style (through the context's maps; unmapped
// styles give the engine's saved current style on reading and the kit's default on writing).
class CreatorText : public EntityCreator {
public:
    static void ReadTextDataOd2Kv(TbDbText* target, OdDbText* source, KvOptDatabase* context);
    // A kit setter that fails ends the copy with a message; the fields copied before it stay.
    static void ReadTextDataKv2Od(TbDbText* source, OdDbText* target, KvOptDatabase* context);
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Attribute definitions: the text fields, tag, prompt, field length and the four flags.
class CreatorOdDbAttributeDefinition : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Block references with their attributes, through the context's block-record maps.
class CreatorOdDbBlockReference : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;

private:
    // A multiple insert of more than one cell: a proxy holding a reference of the block for each
    // cell (at most as many as the kit draws), with a line in the report.
    TbDbEntity* ReadArray(const OdDbMInsertBlock& array, TbDbObjectId ownBlock, TbDbBlockTableRecord* target);
};
// The polylines of the kit all become engine polylines (a 3D one of type 2); every engine polyline
// is written by the lightweight converter, as a 3D polyline when of type 2, else as a lightweight
// one. The writing of the other three is one shared form the registry never selects.
class CreatorLWPLine : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDb2dPolyline : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
class CreatorOdDb3dPolyline : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Not registered: the kit's polyface meshes are read as unknown entities.
class CreatorOdDbPolyFaceMesh : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Splines with their fit data (first) and their NURBS data.
class CreatorOdDbSpline : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Multilines with style, justification, scale, flags, vertices and per-vertex element parameters;
// an engine multiline shows what the kit multiline explodes into, held by its proxy.
class CreatorOdDbMline : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Kit proxy entities become engine proxies holding the pieces of their explosion (texts left out)
// and the texts their graphics draw. Every engine proxy is written as a new anonymous block of its
// entities inserted once at the centre of their extents, under the proxy's handle.
class CreatorOdDbProxyEntity : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;
};
// Kit regions become engine proxies holding every piece of their explosion that has an engine
// counterpart; a failed explosion keeps the pieces added before it. Never used for writing.
class CreatorOdDbRegion : public CreatorOdDbProxyEntity {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity*, OdDbBlockTableRecord*) override { return OdDbEntityPtr(); }
};
// Kit entities without an engine class (polyface meshes, multileaders, faces) become engine proxies
// holding every piece of their explosion, a face its outline.
class CreatorOdDbUnknownEntity : public CreatorOdDbProxyEntity {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
};
// Kit feature control frames become engine proxies holding what the frame draws, its tolerance
// symbols as inserts of symbol blocks. Never used for writing.
class CreatorOdDbFcf : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity*, OdDbBlockTableRecord*) override { return OdDbEntityPtr(); }
};
// Kit leaders become engine proxies holding the lines, solids and block references of their
// explosion (a splined path is dropped); a failed explosion keeps the pieces added before it.
// Never used for writing.
class CreatorOdDbLeader : public EntityCreator {
public:
    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity*, OdDbBlockTableRecord*) override { return OdDbEntityPtr(); }
};
