#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbDbXDataMap.h"

#include <cstdint>
#include <functional>

class KvIdList;
class TbDbDatabase;
class TbDbObject;
struct resbuf;

// Implementation of TbDbObject: identity, notification guards and undo step.
class TbDbObjectImp {
public:
    // State bits.
    enum StateFlag : uint16_t {
        kObjectCloseRunning = 0x0001,
        kOpenedForModifyGuard = 0x0002,
        kUnappendedGuard = 0x0004,
        kGoodbyeRunning = 0x0008,
        kErasedRunning = 0x0010,
        kModifiedRunning = 0x0020,
        // An entity's attributes changed since its display last took them.
        kAttributeChanged = 0x0040,
        kHasXData = 0x0200,
        kHasExtensionDictionary = 0x0400,
        // A polyline's closed flag.
        kPolylineClosed = 0x0800,
        kExtentsValid = 0x1000,
    };

    explicit TbDbObjectImp(TbDbObject* publicObject = nullptr);
    virtual ~TbDbObjectImp();
    TbDbObjectImp(const TbDbObjectImp&) = delete;
    TbDbObjectImp& operator=(const TbDbObjectImp&) = delete;

    TbDbObjectId objectId() const { return m_objectId; }
    void setObjectId(const TbDbObjectId& id) { m_objectId = id; }
    TbDbObjectId ownerId() const { return m_ownerId; }
    // Stores the owner. With db null the database is found by climbing the owners (each read
    // directly) up to the first database object; a null id, an id without object or an owner met
    // twice ends the climb with no database.
    void setOwnerId(TbDbObjectId owner, TbDbDatabase* db);
    TbDbDatabase* database() const { return m_database; }
    void setDatabase(TbDbDatabase* db) { m_database = db; }
    void getAcDbHandle(TbDbHandle& handle) const { handle = m_handle; }
    void setAcDbHandle(TbDbHandle& handle) { m_handle = handle; }
    TbDbObject* publicObject() const { return m_publicObject; }
    void setPublicObject(TbDbObject* object) { m_publicObject = object; }
    uint16_t stateFlags() const { return m_stateFlags; }
    bool getStateFlag(uint16_t flag) const { return (m_stateFlags & flag) != 0; }
    void setStateFlag(uint16_t flag, bool on);
    uint16_t undoStep() const { return m_undoStep; }
    void setUndoStep(uint16_t step) { m_undoStep = step; }

    // False (mode read) for an object without id; otherwise true with mode write when the object is
    // open for write, read otherwise.
    bool getOpenStatus(TbDb::OpenMode& mode) const;

    // Sets the record's erased bit and, when it changed, sends erased(); 0. Nothing for an object
    // whose id is not valid.
    Kcad::ErrorStatus erase(bool erasing);

    // Closing: nothing for an object without id or one that is closed; otherwise, while close
    // processing is on, an object open for write gets OnObjectCloseEvent(); then the objectClose
    // notification; then the id list ends the open. With list given (the owner's list), an erased
    // object marked delete-on-close is deleted: the caller must not touch it afterwards.
    Kcad::ErrorStatus close(KvIdList* list);

    // Extended data, kept in the runtime's side table under this implementation. Keys written by
    // setXData are application names in upper case (ASCII letters only) and lookups upper-case the
    // asked name; each such chain starts with its 1001 item carrying the name as given. Segmented
    // texts are kept under their exact name as 1000 items only.
    //
    // Stores the applications of a chain led by a named 1001 item: each 1001 item starts a group
    // that replaces its application's chain, or removes it when the group has no further items.
    // 3, with nothing changed, for a chain not led by a named 1001 item.
    Kcad::ErrorStatus setXData(const resbuf* rb);
    // A copy of one application's chain (null when absent), or with a null or empty name the
    // copies of every application's chain in key order. Segmented texts have no 1001 head and are
    // left out of that whole-object chain, where they would read as the preceding application's.
    resbuf* xData(const char* appName) const;
    // The stored chain itself; null for a null or empty name or an absent application.
    resbuf* getConstXData(const char* appName) const;
    bool isHaveExData(const char* appName) const;
    // Removes one application (an empty name: all extended data); 0.
    Kcad::ErrorStatus delXData(const KvStringA& appName);
    // Stores text under the exact name as 1000 items of 200 bytes (the last holds the rest); an
    // empty text removes the entry. False, with nothing changed, for a null or empty name or a
    // null text.
    bool SegmentedWritingStringxData(const char* appName, const char* text);
    // Joins the 1000 items stored under the exact name. Without any extended data: false, text
    // untouched; otherwise text is emptied first and the answer is whether it is not empty.
    bool SegmentedReadStringxData(const char* appName, KvStringA& text) const;
    // Whether the chain of "AcadAnnotative" (or else "AcadAnnotativeDecomposition") has a fourth
    // item that is 1070 with value 1.
    bool isAnnotativeByXdata() const;
    // The map itself, or null when the object has no extended data.
    TbDbXDataMap* getMapExData() const;
    // Stores the entries of a non-empty map, taking over their chains (an entry already present is
    // replaced); an empty map frees the object's extended data.
    void setMapExData(const TbDbXDataMap& map);
    // Frees every chain, the map and the side-table entry.
    void FreeXdata();

    // Gives the object an extension dictionary: a new empty dictionary added to the object's
    // database (with the handle when one is given) and owned by the object. 0 also when it has one
    // already (which it keeps); 124 without a database; the database's status when it refuses the
    // dictionary.
    Kcad::ErrorStatus createExtensionDictionary(TbDbHandle* handle);
    // The id of the extension dictionary, or the null id.
    TbDbObjectId extensionDictionary() const;

    // Each notification runs only when its guard bit is clear: it sets the bit, calls the object's
    // virtual, clears the bit and answers true; a re-entrant call answers false.
    bool NotifyobjectClose();
    bool Notifyerased(bool erasing);
    bool Notifygoodbye();
    bool Notifymodified();
    // These two only answer whether their guard bit is clear.
    bool NotifyopenedForModify() const;
    bool Notifyunappended() const;

private:
    // The map of this object, made when make is true and the runtime keeps side tables.
    TbDbXDataMap* xDataMap(bool make) const;
    // Calls notify with the public object unless guard is set, with guard set during the call.
    bool runGuarded(uint16_t guard, const std::function<void(TbDbObject*)>& notify);

    TbDbObjectId m_objectId;
    TbDbObjectId m_ownerId;
    TbDbDatabase* m_database = nullptr;
    TbDbHandle m_handle;
    TbDbObject* m_publicObject;
    uint16_t m_stateFlags = 0;
    uint16_t m_undoStep = 0;
};
