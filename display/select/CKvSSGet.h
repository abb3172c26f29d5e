#pragma once

#include "database/core/KvIdList.h"
#include "database/core/TbDbObjectId.h"
#include "display/store/KvSubEntityIdArrayGetSubEntityIdsMap.h"
#include "display/store/SpaceData.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbArray.h"

#include <set>

class CKvLogicTree;
struct resbuf;

// The selection service: named selection sets, each a list of entity ids, filled from the
// current layout (all mode) or from the active document's display store (window, crossing and
// point modes) and narrowed by a filter list.
//
// A set name is two words; word 0 is the id of the set's id record, a record that joins no
// database and carries the selection-set flag, word 1 is not interpreted. Every name word is
// resolved through the process-wide id table, so a word that names no record, a freed set or an
// id record of an object answers -5003 and is never dereferenced. The member arrays are kept by
// this service, keyed by the record's id, not in the record's object slot: code that reads the
// object of an id never finds an array there.
//
// Answers: 5100 success, -5001 failed call, -5002 nothing selected or not a member, -5003 no set.
class CKvSSGet {
public:
    static constexpr int kOk = 5100;
    static constexpr int kFailed = -5001;
    static constexpr int kNothing = -5002;
    static constexpr int kNoSet = -5003;
    // The longest mode text taken.
    static constexpr int kMaxModeLength = 7;

    // A new set holding members (taken over) or, when null, a new empty array; name word 0 = its id.
    static int tbedSSCreate(long (&name)[2], TbArray<TbDbObjectId>* members);
    // The record and member array of the set name names (both cleared first).
    static int GetSSData(const long* name, KvIdList::stuId*& record, TbArray<TbDbObjectId>*& members);
    static int tbedSSFree(const long* name);
    static int tbedSSLength(const long* name, long* length);
    static int tbedSSName(const long* name, long index, long (&entityName)[2]);
    // Removes the first member equal to the entity.
    static int tbedSSDel(const long* entityName, const long* name);
    // Appends the ids (null: none) in order.
    static int tbedSSAdd(const long* name, TbArray<TbDbObjectId>* ids);
    // Without a name a new empty set (the entity is not added) goes to result; with one the entity
    // is appended and the name copied to result.
    static int tbedSSAdd(const long* entityName, const long* name, long (&result)[2]);

    // Selects by mode ("X"/"A" all, "I" implied, "W" window, "C" crossing, "_POINT" pick box, each
    // with or without a leading "_", any case) the entities the filter accepts into the set named
    // by name, or a new set written to name. point1 and point2 are three doubles in user
    // coordinates; pickHalfSize of 0 or less is ten pixels. The two point-array arguments are not
    // used. A mode text longer than kMaxModeLength, a point or half size that is not finite and a
    // filter that does not parse answer -5001; a non-zero name that names no set answers -5003.
    static int Do(const char* mode, const void* point1, const void* point2, const resbuf* filter, long (&name)[2],
        double (*)[3], double (*)[3], double pickHalfSize, bool highlight);

    // Adds to result the top-level entities with units of the display handle's store met by the
    // query of kind (document coordinates, view twist applied) that pass the locked-layer test
    // (when asked) and the filter; anySelected tells whether one was added. With stopAtFirst the
    // walk ends at the first one. Answers whether result is non-empty.
    static bool WindowsSelEntity(double x1, double y1, double x2, double y2, std::set<TbDbObjectId>& result,
        SpaceData::GetFlag kind, void* displayHandle, const CKvLogicTree& filter, bool& anySelected, bool stopAtFirst,
        bool skipLockedLayers);
    // Whether the window query goes on to block references drawn as instances: the filter has no
    // entity-type entry, or the first one (groups included) names "INSERT".
    static bool IsInstanceQueryWanted(const resbuf* filter);
    // Stores the ids not yet present in the set named by name, or in a new set written to name,
    // highlighting them when asked. False when nothing new is stored or name is non-zero and names
    // no set.
    static bool SetAryId2SS(std::set<TbDbObjectId>& ids, long (&name)[2], bool highlight);
    // Appends the ids the filter accepts (all ids when it is empty, null ids always); nothing when
    // the filter does not parse.
    static void getFilterEntity(const TbArray<TbDbObjectId>& ids, const resbuf* filter, TbArray<TbDbObjectId>& out);

    // The top-level entity of a graph unit: the last id of its sub-entity path, else its own id.
    static TbDbObjectId TopEntityOf(const SpaceData::stuGraphUnit* unit);
    // The reference an instance's selection line stands for and its transform into the drawing: the
    // unit's own reference (its block transform) without a path, else the path's first reference
    // placed by every further reference of the path. False when an id of the path is no reference.
    static bool InstanceReferenceOf(const SpaceData::stuGraphUnit* unit,
        const Kv::KvSubEntityIdArrayGetSubEntityIds& path, TbDbObjectId& key, TbGeMatrix3d& transform);
    // Whether the unit is the selection line of a block reference (drawn as an instance).
    static bool IsInstanceSelectLine(const SpaceData::stuGraphUnit* unit);

    // How many sets exist now.
    static size_t LiveSetCount();
};

// The selection functions of the result-buffer API: their arguments go unchanged to the service.
namespace Kv {
// Clears both words of name, then selects with a pick half size of -1 and no highlighting.
int tbedSSGet(const char* mode, const void* point1, const void* point2, const resbuf* filter, long (&name)[2]);
int tbedSSFree(const long* name);
int tbedSSLength(const long* name, long* length);
int tbedSSName(const long* name, long index, long (&entityName)[2]);
int tbedSSDel(const long* entityName, const long* name);
int tbedSSAdd(const long* entityName, const long* name, long (&result)[2]);
} // namespace Kv
