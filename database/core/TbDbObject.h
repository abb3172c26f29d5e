#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbDbXDataMap.h"
#include "database/core/TbRxObject.h"

#include <functional>
#include <vector>

class TbDbDatabase;
class TbDbDwgFiler;
class TbDbDwgFilerImplement;
class TbDbHandle;
class TbDbIdMapping;
class TbDbObjectImp;
class TbGePoint3d;
class TbGiWorldDraw;
struct resbuf;

// One block of binary data that an object hands to the web drawing file and takes back from it.
// The buffer is allocated with new[] and freed with delete[].
struct KvInnerBinBlock {
    char* data;
    unsigned int size;
};
using KvInnerBinBlocks = std::vector<KvInnerBinBlock>;

// Base of every object that lives in a drawing database. It owns its implementation, which holds
// the identity (own id, owner, database, handle), the state bits of the notifications and the undo
// step. An object is created unowned (null own id); once added to a database it is reached only by
// opening its id and is deleted by its id list.
class TbDbObject : public TbRxObject {
    TB_DECLARE_MEMBERS(TbDbObject)

public:
    TbDbObject();
    ~TbDbObject() override;
    TbDbObject(const TbDbObject&) = delete;
    TbDbObject& operator=(const TbDbObject&) = delete;

    // A new instance of the object's class carrying the same fields, without id, owner or database;
    // null when the class cannot make instances.
    TbRxObject* clone() const override;
    // Declares the write, then marks the object erased (or brings it back); 0.
    virtual Kcad::ErrorStatus erase(bool erasing = true);
    // Declares the write; 291: a plain object cannot be cleared.
    virtual Kcad::ErrorStatus clear();
    // Declares the write, then copies the fields of other through a copy filer (the classes are
    // not compared); 3 for a null other or one that is no database object.
    virtual Kcad::ErrorStatus copyFrom(const TbRxObject* other);
    // Every class reads its base class's fields first. The object base reads, for every filer but
    // the web drawing file's (type 0), the erased flag and the extended data; from entity file
    // version 11 on it then skips an extension area (blocks of 1 to 31 bytes, at most 100, ended
    // by a 0). Filer type 10 (custom-entity data) carries nothing of the base.
    virtual Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);
    // Writes what dwgInFields reads: for the web drawing file just one byte 0.
    virtual Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    // Clones the object into the database of owner (owner itself when it is a database), records
    // the pair in the mapping and clones every object the fields refer to, with the new clone as
    // their owner; 0 with the clone left open for write. The ids inside the clones are translated
    // when the mapping is destroyed. 3 for a null owner, 3001 for an object the mapping has cloned
    // already, 6 when the class makes no instance, 124 when owner has no database, or the status
    // with which the database refused the clone; clone is null then.
    virtual Kcad::ErrorStatus deepClone(
        TbDbObject* owner, TbDbObject*& clone, TbDbIdMapping& mapping, bool isPrimary) const;
    // The object's binary blocks for the web drawing file, owned by the caller; null: none.
    virtual KvInnerBinBlocks* GetInnerAryBinData() const;
    // Receives blocks read from the web drawing file and frees each block's buffer; the vector
    // stays the caller's.
    virtual void SetInnerAryBinData(KvInnerBinBlocks* blocks);
    // Declares the write without undo data or display update; 0.
    virtual Kcad::ErrorStatus applyPartialUndo(TbDbDwgFiler* filer, TbRxClass* cls);
    // Draws nothing; true.
    virtual bool worldDraw(TbGiWorldDraw* draw);

    // Notifications, doing nothing here.
    virtual void OnObjectCloseEvent();
    virtual void OnObjectAttributeModiftEvent(unsigned flags);
    virtual void objectClose(const TbDbObject* object);
    virtual void erased(const TbDbObject* object, bool erasing);
    virtual void goodbye(const TbDbObject* object);
    virtual void modified(const TbDbObject* object);

    // Declares the write, then stores the applications of the chain (see TbDbObjectImp::setXData).
    virtual Kcad::ErrorStatus setXData(const resbuf* rb);
    // A copy of one application's chain, or of all of them for a null or empty name; the caller
    // releases it with Kv::tbutRelRb.
    virtual resbuf* xData(const char* appName = nullptr) const;

    // Files the object through filer: the filer's current object is this object meanwhile.
    Kcad::ErrorStatus dwgOut(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgIn(TbDbDwgFiler* filer);

    // Extended data (see TbDbObjectImp). Those that change it declare the write first.
    resbuf* getConstXData(const char* appName) const;
    bool isHaveExData(const char* appName) const;
    Kcad::ErrorStatus delXData(const KvStringA& appName);
    bool SegmentedWritingStringxData(const char* appName, const char* text);
    bool SegmentedReadStringxData(const char* appName, KvStringA& text) const;
    // The object's extended-data map itself for the web drawing file (not to be changed), or null.
    TbDbXDataMap* GetInnerExData() const;
    // Frees the object's extended data, then stores the entries of a non-empty map, taking over
    // their chains; the caller frees only its map.
    void SetInnerExData(TbDbXDataMap* map);
    bool isAnnotativeByXdata() const;

    // Single values of the extended data through KvEntityxData (see there): the value of groupCode
    // at index in appName's data. The setters declare the write first and answer whether the data
    // was stored; the getters answer index when found, else the last index of the code or -1.
    bool SetxData(const char* appName, const char* value, short groupCode, int index);
    bool SetxData(const char* appName, long value, short groupCode, int index);
    bool SetxData(const char* appName, double value, short groupCode, int index);
    bool SetxData(const char* appName, const TbGePoint3d& value, short groupCode, int index);
    int GetxData(const char* appName, KvStringA& value, short groupCode, int index) const;
    int GetxData(const char* appName, long& value, short groupCode, int index) const;
    int GetxData(const char* appName, double& value, short groupCode, int index) const;
    int GetxData(const char* appName, TbGePoint3d& value, short groupCode, int index) const;
    // Declares the write, then removes the applications matching the name (case-insensitive) and
    // lists them as stored; true.
    bool DeleteXData(const char* appName, std::vector<KvStringA>& removed);
    // The names of the applications with data on the object; their number.
    int GetAllAppName(std::vector<KvStringA>& names) const;

    // Declares the write, then gives the object an extension dictionary (see TbDbObjectImp).
    Kcad::ErrorStatus createExtensionDictionary();
    TbDbObjectId extensionDictionary() const;

    TbDbObjectId objectId() const;
    TbDbObjectId getIndexId() const;
    TbDbObjectId ownerId() const;
    // Declares the write, then stores the owner; a null db is found by climbing the owners.
    void setOwnerId(TbDbObjectId owner, TbDbDatabase* db = nullptr);
    TbDbDatabase* database() const;
    void getAcDbHandle(TbDbHandle& handle) const;

    // The erased bit of the object's record; true for an object that has no id.
    bool isErased() const;
    bool isNewObject() const;
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isClose() const;

    // Ends the current open (see TbDbObjectImp::close).
    Kcad::ErrorStatus close();
    Kcad::ErrorStatus upgradeOpen();

    // Reading needs no check: answers the object.
    const TbDbObject* assertReadEnabled() const;
    // The write protocol: every setter calls it before it changes the object. On an object that is
    // not open for write it reports "assertWriteEnabled assert error" and lets the change go on
    // without modify event or modified flag.
    void assertWriteEnabled(bool autoUndo = true, bool updateDisplay = true, bool recordModified = true,
        bool geometryChanged = true, bool notifyModified = true);
    // Whether closing would mark the database modified: false while that is forbidden, without
    // database or id, or when skip answers true for the database; otherwise whether the object is
    // open for write and was changed in this open.
    bool isModifyState(const std::function<bool(TbDbDatabase*)>& skip) const;

    TbDbObjectImp* getImp() const { return m_pImp; }

protected:
    // Skips the extension area that writers of entity file version 11 on may leave behind a class's
    // fields: blocks of 1 to 31 bytes, each announced by its length, at most 100 of them, ended by
    // a length of 0 (all that writers of this version write) or above 31. The first failed read's
    // status, else 0.
    static Kcad::ErrorStatus skipExtensionBlocks(TbDbDwgFiler* filer);
    // The same, handing each block's bytes (and its length) to take.
    static Kcad::ErrorStatus readExtensionBlocks(
        TbDbDwgFiler* filer, const std::function<void(const unsigned char* bytes, unsigned char length)>& take);

    // The undo snapshot of the write protocol: the object's image before its first change in this
    // open and undo step, written into its record's undo filer while its database records undo.
    void takeUndoSnapshot(const TbDbObjectId& id);
    // assertWriteEnabled past its quick answer; kept out of line so that answer saves no registers.
    [[gnu::noinline]] void checkWriteEnabled(
        bool autoUndo, bool updateDisplay, bool recordModified, bool geometryChanged, bool notifyModified);

    // The first half of a deep clone: a new instance of the object's class, which must be of kind,
    // with the object's fields copied through filer. 0 with copy; 6 when the class makes no
    // instance; 3 for an instance of another kind (deleted).
    Kcad::ErrorStatus newDeepCloneCopy(TbDbDwgFilerImplement& filer, const TbRxClass* kind, TbDbObject*& copy) const;
    // The second half of a deep clone: every object id the filer holds (null ids passed over) is
    // opened for read and deep-cloned (not primary) with clone as owner; the clones are closed.
    void deepCloneReferences(TbDbDwgFilerImplement& filer, TbDbObject* clone, TbDbIdMapping& mapping) const;

    // For derived classes that supply their own implementation (derived from TbDbObjectImp).
    explicit TbDbObject(TbDbObjectImp* imp);

    TbDbObjectImp* m_pImp;
};
