#pragma once

#include "kit/runtime/OdRxModule.h"
#include "kit/runtime/OdRxObjectImpl.h"

#include <utility>
#include <vector>

// Makes the module object of a linked module; it answers a new module or null.
typedef OdRxModulePtr (*OdStaticModuleFactory)(const OdString& moduleName);

// One entry of a static module map; a map ends with an entry whose name is null.
struct OdStaticModuleDesc {
    const OdChar* name;
    OdStaticModuleFactory factory;
};

// The factory of a module class made with OdRxObjectImpl.
template <class Module> OdRxModulePtr odrxStaticModuleFactory(const OdString& /*moduleName*/)
{
    return OdRxObjectImpl<Module>::createObject();
}

// Registers the modules of a static module map by name (the first registration of a name counts).
void odrxInitStaticModuleMap(const OdStaticModuleDesc* map);

// Loads modules by name from the registered static modules. Nothing is ever loaded from disk: a name
// that is not registered answers null.
class OdRxDynamicLinker {
public:
    // The loaded module of that name (names compare ignoring case), loading it first; null when no
    // module of that name is registered. `silent` is accepted for callers that pass it; an absent
    // module is never reported.
    OdRxModulePtr loadModule(const OdString& moduleName, bool silent = true);
    OdRxModulePtr loadApp(const OdString& appName, bool silent = true) { return loadModule(appName, silent); }
    // The loaded module of that name, or null.
    OdRxModulePtr getModule(const OdString& moduleName) const;
    // Unloads a loaded module (uninitApp); false when it is not loaded.
    bool unloadModule(const OdString& moduleName);
    // Unloads every loaded module, the last loaded first.
    void unloadAll();

private:
    std::vector<std::pair<OdString, OdRxModulePtr>> m_loaded;
};

OdRxDynamicLinker* odrxDynamicLinker();
