#pragma once

#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

class OdRxModule;
typedef OdSmartPtr<OdRxModule> OdRxModulePtr;

// A module of the kit, linked into the program and loaded by name through the dynamic linker.
class OdRxModule : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdRxModule)

public:
    // Called once when the module is loaded, and once when it is unloaded.
    virtual void initApp() { }
    virtual void uninitApp() { }
    const OdString& moduleName() const { return m_moduleName; }

private:
    friend class OdRxDynamicLinker;
    OdString m_moduleName;
};
