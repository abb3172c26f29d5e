#include "kit/runtime/OdRxDynamicLinker.h"

namespace {

std::vector<OdStaticModuleDesc>& staticModules()
{
    static std::vector<OdStaticModuleDesc> modules;
    return modules;
}

const OdStaticModuleDesc* findStatic(const OdString& name)
{
    for (const auto& desc : staticModules()) {
        if (name.iCompare(desc.name) == 0)
            return &desc;
    }
    return nullptr;
}

} // namespace

void odrxInitStaticModuleMap(const OdStaticModuleDesc* map)
{
    for (const OdStaticModuleDesc* desc = map; desc != nullptr && desc->name != nullptr; ++desc) {
        if (desc->factory != nullptr && findStatic(OdString(desc->name)) == nullptr)
            staticModules().push_back(*desc);
    }
}

OdRxModulePtr OdRxDynamicLinker::loadModule(const OdString& moduleName, bool /*silent*/)
{
    if (OdRxModulePtr loaded = getModule(moduleName))
        return loaded;
    const OdStaticModuleDesc* desc = findStatic(moduleName);
    if (desc == nullptr)
        return OdRxModulePtr();
    OdRxModulePtr module = desc->factory(OdString(desc->name));
    if (module.isNull())
        return module;
    module->m_moduleName = OdString(desc->name);
    module->initApp();
    m_loaded.emplace_back(module->moduleName(), module);
    return module;
}

OdRxModulePtr OdRxDynamicLinker::getModule(const OdString& moduleName) const
{
    for (const auto& [name, module] : m_loaded) {
        if (name.iCompare(moduleName) == 0)
            return module;
    }
    return OdRxModulePtr();
}

bool OdRxDynamicLinker::unloadModule(const OdString& moduleName)
{
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if (it->first.iCompare(moduleName) == 0) {
            OdRxModulePtr module = std::move(it->second);
            m_loaded.erase(it);
            module->uninitApp();
            return true;
        }
    }
    return false;
}

void OdRxDynamicLinker::unloadAll()
{
    while (!m_loaded.empty()) {
        OdRxModulePtr module = std::move(m_loaded.back().second);
        m_loaded.pop_back();
        module->uninitApp();
    }
}

OdRxDynamicLinker* odrxDynamicLinker()
{
    static OdRxDynamicLinker linker;
    return &linker;
}
