#pragma once

#include "database/core/KvStringVariable.h"
#include "database/core/TbDbHandle.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbEntityImpExtentsCache.h"

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

class TbDbProxyEntity;
struct resbuf;

// Implementation of TbDbProxyEntity: the ids of the entities the proxy owns, the name and number of
// the class it stands for, the class name of a foreign proxy it was made from, and, for a class the
// process does not know, the data that class stored, kept to be written back unchanged.
//
// State 2 (a new proxy): the owned entities are its parts (GetInnerListId exposes them). State 1:
// custom-entity data of an unknown class (handles, owned ids, data bytes). State 3: the placeholder
// of a record of an unknown system class whose data was skipped; it cannot be written back.
//
// The owned entities are ordinary database objects owned by the proxy. Deleting the proxy frees its
// lists, chain, buffer and names, not the entities.
class TbDbProxyEntityImp : public TbDbEntityImp, public TbDbEntityImpExtentsCache {
public:
    enum State : int8_t {
        kCustomEntityData = 1,
        kProxy = 2,
        kSystemEntityData = 3,
    };

    explicit TbDbProxyEntityImp(TbDbProxyEntity* proxy);
    ~TbDbProxyEntityImp() override;

    // Adds a new entity (in no database yet) to the proxy's database with the proxy as owner, and
    // appends its id; 0. 124 when the proxy is in no database, or the database's status: the entity
    // then stays the caller's. The entity is not closed here.
    Kcad::ErrorStatus AddEnt(TbDbEntity* entity);
    // Copies the owned ids into ids (any state).
    void GetEnttityIds(std::list<TbDbObjectId>& ids) const;
    // The class the proxy stands for; an empty name keeps none.
    void SetProxyClass(const KvStringA& name, short number);
    void GetProxyClass(KvStringA& name, short& number) const;
    // The class name of the foreign proxy the proxy was made from; null or empty keeps none, and
    // the getter then answers "".
    void setOdOriginalClassName(const char* name);
    const char* OdOriginalClassName() const;
    // State 1: copies the handles and ids (each owned entity then has the proxy as owner) and takes
    // the data buffer (a C heap block, freed with free; one held before is freed first); 0.
    Kcad::ErrorStatus SetKvCustomEntityData(
        const std::vector<TbDbHandle>& handles, const std::list<TbDbObjectId>& ids, void* data, uint32_t length);
    // Copies the handles and ids out; data is the buffer itself (still the proxy's); 0.
    Kcad::ErrorStatus GetKvCustomEntityData(
        std::vector<TbDbHandle>& handles, std::list<TbDbObjectId>& ids, const void*& data, uint32_t& length) const;
    // State 3.
    void SetKvSystemEntityData();
    // Keeps the chain (freeing the one held); nothing reads it.
    void SetEntData(resbuf* chain);

    State GetProxyState() const { return m_state; }
    // The owned-id list itself.
    std::list<TbDbObjectId>* ownedIds() const { return m_pIds; }
    // Replaces the owned ids by a copy of ids and makes the proxy each entity's owner (written
    // without the open protocol).
    void replaceOwnedIds(const std::list<TbDbObjectId>& ids);
    // Opens each owned entity in mode, first to last, and calls visit with it; ids that do not open
    // or are no entities are passed over.
    void forEachEntity(TbDb::OpenMode mode, const std::function<void(TbDbEntity*)>& visit) const;

private:
    friend class TbDbProxyEntity;

    std::list<TbDbObjectId>* m_pIds;
    resbuf* m_pEntData = nullptr;
    std::vector<TbDbHandle>* m_pHandles;
    void* m_pData = nullptr;
    uint32_t m_dataLength = 0;
    KvStringVariable m_className;
    KvStringVariable m_odaClassName;
    int16_t m_classNumber;
    State m_state = kProxy;
};
