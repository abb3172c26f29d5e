#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/gi/OdGiDrawable.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

#include <atomic>
#include <memory>
#include <span>

class OdDbDatabase;
class OdDbDxfFiler;
// The DXF groups of a subclass (OdDbDxfField.h).
template <class T> struct OdDbDxfField;
class OdResBuf;
struct OdDbObjectExt;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

// Base of every object a database holds: its id and handle, its owner, its persistent reactors, its
// extension dictionary and its extended data by registered application. Objects are reference
// counted; a database holds one reference to every object added to it, so an object is reached by
// opening its id and stays alive as long as its database (erasing only marks it).
//
// Every object is a drawable: worldDraw draws it through the graphics interfaces (the runtime class
// parent stays OdRxObject; the drawable is a C++ base only). Objects that are not entities draw
// nothing.
class OdDbObject : public OdGiDrawable {
    KV_RX_DECLARE_MEMBERS(OdDbObject)

public:
    ~OdDbObject() override;

    void addRef() override { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() override;
    long numRefs() const override { return m_refs.load(std::memory_order_relaxed); }

    // Identity. All null (and database() null) while the object is not in a database.
    OdDbObjectId objectId() const { return OdDbObjectId(m_stub); }
    OdDbHandle getDbHandle() const;
    OdDbDatabase* database() const;
    OdDbObjectId ownerId() const { return OdDbObjectId(m_owner); }
    // Sets the owner record only; the owner's own list is not touched.
    void setOwnerId(OdDbObjectId ownerId);

    // Open state. The kit keeps every object resident, so opening never fails for a live object;
    // the mode is remembered for callers that ask.
    bool isReadEnabled() const { return true; }
    bool isWriteEnabled() const { return (m_flags & kOpenForWrite) != 0; }
    void upgradeOpen() { m_flags |= kOpenForWrite; }
    void downgradeOpen() { m_flags &= ~kOpenForWrite; }

    // Puts another object in this object's place: the id, handle and owner, the extension dictionary,
    // the reactors and the extended data pass to newObject, which joins the database (and may add the
    // objects it owns); this object leaves the database (its own reference is given up). Used when an
    // object is replaced by one of another class (a 2D polyline by a lightweight polyline). Answers
    // eNullPtr, eNoDatabase when this object is not in a database, eAlreadyInDb when newObject is in
    // one, eInvalidInput for the object itself.
    OdResult handOverTo(OdDbObject* newObject);

    // Erasing marks the object (and its extension dictionary); un-erasing clears the mark. An
    // erased object is skipped by the tables, dictionaries and block iterators and is opened only on
    // request. Answers the result of subErase, which may refuse.
    OdResult erase(bool erasing = true);
    bool isErased() const { return (m_flags & kErased) != 0; }

    // Extension dictionary: a hard-owned dictionary of this object, null until created.
    OdDbObjectId extensionDictionary() const;
    // Creates the extension dictionary when the object has none; the object must be in a database.
    void createExtensionDictionary();
    // Names the extension dictionary of an object read from a file (the dictionary may come later).
    void setExtensionDictionary(OdDbObjectId dictionaryId);
    // Removes an empty extension dictionary (erasing it); false when there is none or it holds entries.
    bool releaseExtensionDictionary();

    // Persistent reactors: ids of objects that follow this one (a dictionary owning it, a group).
    void addPersistentReactor(const OdDbObjectId& reactorId);
    void removePersistentReactor(const OdDbObjectId& reactorId);
    bool hasPersistentReactor(const OdDbObjectId& reactorId) const;
    OdDbObjectIdArray getPersistentReactors() const;

    // Extended data. xData(name) answers the group of that application (a 1001 item with the name
    // followed by its items) or null; xData() answers every group in the order the applications were
    // first given data. setXData takes one or more groups, each led by a 1001 item naming a
    // registered application, and replaces the data of each; a group with no items after its 1001
    // item removes that application's data. An unregistered application throws
    // OdError(eRegappIdNotFound); items outside 1000..1071 or a chain not led by 1001 throw
    // OdError(eBadDxfSequence). While the database is loading, applications are not checked (a file
    // is read as it is).
    OdResBufPtr xData(const OdString& regappName = OdString::kEmpty) const;
    void setXData(const OdResBuf* xdata);
    // The application names that carry extended data on this object, in order.
    OdArray<OdString> xDataApplications() const;

    // Marks that the ids this object refers to are being exchanged (deep cloning); kept for callers.
    void setOdDbObjectIdsInFlux() { m_flags |= kIdsInFlux; }
    bool isOdDbObjectIdsInFlux() const { return (m_flags & kIdsInFlux) != 0; }

    // DXF group codes of the object's own fields (after the common object data), through a filer;
    // the base writes and reads nothing. Used by oddbEntGet and oddbEntMod.
    virtual void dxfOutFields(OdDbDxfFiler* filer) const;
    virtual OdResult dxfInFields(OdDbDxfFiler* filer);

    // Draws the object through subWorldDraw.
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbStub* id() const override { return m_stub; }

protected:
    // The drawing of the class; the base draws nothing and answers true.
    virtual bool subWorldDraw(OdGiWorldDraw* worldDraw) const;
    OdDbObject();

    // Called by erase before the mark changes; a class that owns sub-objects erases them here. A
    // result other than eOk keeps the object as it was.
    virtual OdResult subErase(bool erasing);
    // Called when the object has been added to a database (its id and handle are set).
    virtual void subAddedToDatabase() { }

    OdDbObjectExt& ext();
    const OdDbObjectExt* extIfAny() const { return m_ext.get(); }

private:
    friend class OdDbDatabase;
    friend class OdDbEntity;

    enum Flags : OdUInt32 {
        kErased = 1,
        kOpenForWrite = 2,
        kIdsInFlux = 4,
    };

    std::atomic<OdInt32> m_refs { 1 };
    OdUInt32 m_flags = 0;
    OdDbStub* m_stub = nullptr;
    OdDbStub* m_owner = nullptr;
    std::unique_ptr<OdDbObjectExt> m_ext;
};

typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;

// Runtime-class members of a database object class whose objects count their own references
// (every OdDbObject does): the pseudo-constructor and createObject make a plain new object.
#define KV_DB_DEFINE_CONS(ClassName)                                                                                   \
    OdRxObjectPtr ClassName::pseudoConstructor()                                                                       \
    {                                                                                                                  \
        return OdRxObjectPtr(new ClassName, kOdRxObjAttach);                                                           \
    }                                                                                                                  \
    OdSmartPtr<ClassName> ClassName::createObject()                                                                    \
    {                                                                                                                  \
        return OdSmartPtr<ClassName>(new ClassName, kOdRxObjAttach);                                                   \
    }

// A database object class registered under the name drawing files use for it (RegName, "AcDbLine")
// with its DXF name ("LINE"), the application of the DXF classes section, the DWG version that
// introduced it and its proxy flags. The names are wide literals.
#define KV_DB_DEFINE_MEMBERS(ClassName, ParentName, RegName, DxfName, DwgVer, MaintVer, ProxyFlags)                    \
    KV_RX_DEFINE_MEMBERS(ClassName, ParentName, RegName, DxfName, L"ObjectDBX Classes", DwgVer, MaintVer, ProxyFlags,  \
        &ClassName::pseudoConstructor)                                                                                 \
    KV_DB_DEFINE_CONS(ClassName)
