#pragma once

#include "database/core/KvIdList.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbDbXDataMap.h"
#include "foundation/KvStringA.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

class ArxClassHierarchy;
class IKvDwg;
class IKvFile;
class KvArxSystemEventReactor;
class KvFreeJsObjectManager;
class KvIdListDeleteDataManager;
class TbApDocManagerImp;
class TbDbObjectImp;
class TbGePolyline2d;
class TbRxDictionary;
struct resbuf;

// Data kept beside objects, keyed by the object's implementation: its extended data, the id of its
// extension dictionary and the temporary curve of a polyline, which the table owns (the polyline
// drops it on a change, UnInit deletes what is left).
struct ArxSideTables {
    std::unordered_map<const TbDbObjectImp*, TbDbXDataMap> xData;
    std::unordered_map<const TbDbObjectImp*, TbDbObjectId> extensionDictionaries;
    std::unordered_map<const TbDbObjectImp*, TbGePolyline2d*> polylineCurves;
};

// The process-wide state of the drawing runtime: the class tree and system registry, the id-record
// pool, the colour tables, the side tables, the installed services and the switches that the scope
// guards set and restore. Init and UnInit bracket the engine's life; the switches, colour maps and
// reserved names outlive UnInit. Fields are public for the guards and the classes that read them.
class ArxData {
public:
    // Makes the record of ids released by the scripting side.
    ArxData();
    // Releases what UnInit releases.
    virtual ~ArxData();
    ArxData(const ArxData&) = delete;
    ArxData& operator=(const ArxData&) = delete;

    static ArxData* Instance();

    // Starts the runtime: side tables, the event reactor (registered with the system event
    // manager), the id-record pool and live-record set, the class tree with the root "TbRxObject",
    // the system registry, the reverse colour table (each palette colour to its lowest index), the
    // colour names and the reserved names, and the scripting side's id record when UnInit released
    // it. Parts that exist already are kept.
    void Init();
    // Stops the runtime: deletes the id-record pool, the live-record set, the class tree, the system
    // registry, the event reactor (taken off the system event manager's list first), the scripting
    // side's id record and the side tables, leaving each pointer null.
    void UnInit();

    KvIdListDeleteDataManager* IdListDelDataMger() const { return idRecordPool; }
    std::unordered_set<KvIdList::stuId*>* IdUseManager() const { return liveIdRecords; }
    // 7 for black (0); otherwise the lowest colour index whose palette entry was exactly rgb when the
    // runtime started, or -1.
    int Rgb2CadColorIndex(unsigned int rgb) const;
    // The name of a named colour index (0 "Byblock", 256 "Bylayer", 1 "Red" ... 7 "White"); empty
    // for any other index.
    KvStringA CadColorIndex2Info(int index) const;
    // Whether the name counts as anonymous although it does not start with '*' (exact match).
    bool IsAnonymityName(const KvStringA& name) const;

    KvIdListDeleteDataManager* idRecordPool = nullptr;
    std::unordered_set<KvIdList::stuId*>* liveIdRecords = nullptr;
    ArxClassHierarchy* classHierarchy = nullptr;
    bool writeChecks = true;
    std::map<unsigned, int> rgbToIndex;
    bool readCallOption = false;
    int64_t defaultObjectSnap = 0x3FFF;
    bool addDefaults = true;
    std::map<int, KvStringA> colorNames;
    TbApDocManagerImp* documentManager = nullptr;
    TbRxDictionary* systemRegistry = nullptr;
    std::set<KvStringA> reservedNames;
    bool undoEnabled = false;
    bool fastIntersect = false;
    std::function<bool()> fastIntersectCallback;
    IKvFile* fileService = nullptr;
    IKvDwg* dwgService = nullptr;
    bool closeProcessing = true;
    bool readChecks = true;
    int dimDragStatus[2] = { 0, 1 };
    bool dimTransformSuppressed = false;
    bool interiorCall = false;
    bool modifiedFlagForbidden = false;
    int dragBlockLimit = 500;
    int dragBlockCount = 0;
    KvArxSystemEventReactor* eventReactor = nullptr;
    int boundaryLimit = 8000;
    KvFreeJsObjectManager* freeJsObjects = nullptr;
    bool customEntityRelationOff = false;
    bool trueTypeSupported = true;
    int flagWord = 0;
    ArxSideTables* sideTables = nullptr;
    int8_t addEraseEventMode = 0;
    bool entityModifyEventForbidden = false;
};
