#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbProxyData.h"

// The stand-in for a non-graphical object of a custom class: the class names and the custom data,
// kept as read.
class OdDbProxyObject : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbProxyObject)

public:
    OdString originalClassName() const { return m_data.className; }
    OdString originalDxfName() const { return m_data.dxfName; }
    OdString applicationDescription() const { return m_data.appName; }
    OdUInt32 proxyFlags() const { return m_data.proxyFlags; }
    OdDbProxyData::OriginalDataFormat originalDataFormat() const
    {
        return static_cast<OdDbProxyData::OriginalDataFormat>(m_data.originalDataFormat);
    }
    // The objects the custom data refers to.
    void getReferences(OdDbObjectIdArray& ids) const;

    const OdDbProxyData& proxyData() const { return m_data; }
    OdDbProxyData& proxyData() { return m_data; }
    void setProxyData(const OdDbProxyData& data) { m_data = data; }

protected:
    OdDbProxyObject() = default;

private:
    OdDbProxyData m_data;
};

typedef OdSmartPtr<OdDbProxyObject> OdDbProxyObjectPtr;
