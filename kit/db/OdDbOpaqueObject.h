#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbOpaqueData.h"

// A non-graphical object of a class the kit does not model, kept as a record of its class and its
// raw data so that reading never fails because of it and the codec of the same format writes it
// back unchanged.
class OdDbOpaqueObject : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbOpaqueObject)

public:
    // The class as the file names it: registered class name, DXF name, the application that defines
    // it and its proxy flags.
    OdString originalClassName() const { return m_className; }
    OdString originalDxfName() const { return m_dxfName; }
    OdString originalAppName() const { return m_appName; }
    OdUInt32 originalProxyFlags() const { return m_proxyFlags; }
    void setOriginalClass(const OdString& className, const OdString& dxfName, const OdString& appName = OdString(),
        OdUInt32 proxyFlags = 0);

    const OdDbOpaqueData& opaqueData() const { return m_data; }
    OdDbOpaqueData& opaqueData() { return m_data; }
    void setOpaqueData(const OdDbOpaqueData& data) { m_data = data; }

protected:
    OdDbOpaqueObject() = default;

private:
    OdString m_className;
    OdString m_dxfName;
    OdString m_appName;
    OdDbOpaqueData m_data;
    OdUInt32 m_proxyFlags = 0;
};

typedef OdSmartPtr<OdDbOpaqueObject> OdDbOpaqueObjectPtr;
