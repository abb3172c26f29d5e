#include "database/core/ArxData.h"

#include "curvelib/TbGePolyline2d.h"
#include "database/core/ArxClassHierarchy.h"
#include "database/core/KvArxSystemEventReactor.h"
#include "database/core/KvColorIndex.h"
#include "database/core/KvFreeJsObjectManager.h"
#include "database/core/KvIdListDeleteDataManager.h"
#include "database/core/KvSystemEventManager.h"
#include "database/core/TbApDocManagerImp.h"
#include "database/core/TbRxDictionary.h"

ArxData::ArxData()
    : documentManager(new TbApDocManagerImp())
    , freeJsObjects(new KvFreeJsObjectManager())
{
}

ArxData::~ArxData()
{
    UnInit();
}

ArxData* ArxData::Instance()
{
    static ArxData s_instance;
    return &s_instance;
}

void ArxData::Init()
{
    // Made with the singleton; a runtime started again after UnInit gets a new, empty one.
    if (freeJsObjects == nullptr)
        freeJsObjects = new KvFreeJsObjectManager();
    if (documentManager == nullptr)
        documentManager = new TbApDocManagerImp();
    if (sideTables == nullptr)
        sideTables = new ArxSideTables();
    if (eventReactor == nullptr)
        eventReactor = new KvArxSystemEventReactor();
    KvSystemEventManager::getInstance()->addReactor(eventReactor);
    if (idRecordPool == nullptr)
        idRecordPool = new KvIdListDeleteDataManager();
    if (liveIdRecords == nullptr)
        liveIdRecords = new std::unordered_set<KvIdList::stuId*>();
    if (classHierarchy == nullptr)
        classHierarchy = new ArxClassHierarchy(KvStringA("TbRxObject"));
    if (systemRegistry == nullptr)
        systemRegistry = new TbRxDictionary();
    for (int index = 0; index <= 255; ++index)
        rgbToIndex.emplace(Kv::tbedGetRGB(index), index);
    const std::pair<int, const char*> names[] = { { 0, "Byblock" }, { 256, "Bylayer" }, { 1, "Red" }, { 2, "Yellow" },
        { 3, "Green" }, { 4, "Cyan" }, { 5, "Blue" }, { 6, "Magenta" }, { 7, "White" } };
    for (const auto& name : names)
        colorNames.emplace(name.first, KvStringA(name.second));
    reservedNames.insert(KvStringA("KorvelLinetypeShp"));
}

void ArxData::UnInit()
{
    delete idRecordPool;
    idRecordPool = nullptr;
    delete liveIdRecords;
    liveIdRecords = nullptr;
    delete classHierarchy;
    classHierarchy = nullptr;
    delete systemRegistry;
    systemRegistry = nullptr;
    if (eventReactor != nullptr) {
        // The manager may have gone already (the kernel stop deletes it); a manager that is still
        // there must not keep a pointer to the deleted reactor.
        if (KvSystemEventManager* manager = KvSystemEventManager::existingInstance())
            manager->removeReactor(eventReactor);
        delete eventReactor;
        eventReactor = nullptr;
    }
    delete freeJsObjects;
    freeJsObjects = nullptr;
    delete documentManager;
    documentManager = nullptr;
    if (sideTables != nullptr) {
        // The temporary curves of polylines that outlive the runtime go with their table.
        for (auto& entry : sideTables->polylineCurves)
            delete entry.second;
    }
    delete sideTables;
    sideTables = nullptr;
}

int ArxData::Rgb2CadColorIndex(unsigned int rgb) const
{
    if (rgb == 0)
        return 7;
    auto found = rgbToIndex.find(rgb);
    return found != rgbToIndex.end() ? found->second : -1;
}

KvStringA ArxData::CadColorIndex2Info(int index) const
{
    auto found = colorNames.find(index);
    return found != colorNames.end() ? found->second : KvStringA();
}

bool ArxData::IsAnonymityName(const KvStringA& name) const
{
    return reservedNames.count(name) != 0;
}
