#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbProxyData.h"

// The stand-in for an entity of a custom class (a class of another program the kit does not know):
// the class names, the proxy graphics that show it and the custom data, kept as read.
class OdDbProxyEntity : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbProxyEntity)

public:
    OdString originalClassName() const { return m_data.className; }
    OdString originalDxfName() const { return m_data.dxfName; }
    OdString applicationDescription() const { return m_data.appName; }
    OdUInt32 proxyFlags() const { return m_data.proxyFlags; }
    OdDbProxyData::OriginalDataFormat originalDataFormat() const
    {
        return static_cast<OdDbProxyData::OriginalDataFormat>(m_data.originalDataFormat);
    }
    bool hasGraphics() const { return !m_data.graphics.isEmpty(); }
    // The objects the custom data refers to.
    void getReferences(OdDbObjectIdArray& ids) const;

    const OdDbProxyData& proxyData() const { return m_data; }
    OdDbProxyData& proxyData() { return m_data; }
    void setProxyData(const OdDbProxyData& data) { m_data = data; }

protected:
    OdDbProxyEntity() = default;

private:
    OdDbProxyData m_data;
};

typedef OdSmartPtr<OdDbProxyEntity> OdDbProxyEntityPtr;
