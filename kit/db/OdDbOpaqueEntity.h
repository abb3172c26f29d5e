#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbOpaqueData.h"

// An entity of a class the kit does not model (3D solids, surfaces, lights, underlays and every
// class of the drawing program that the kit does not know), kept as a record of its class and its
// raw data so that reading never fails because of it and the codec of the same format writes it
// back unchanged.
//
// The classes the kit names (OdDb3dSolid, OdDbRay, ...) derive from this class and answer their own
// names; a plain opaque entity answers the names it was given.
class OdDbOpaqueEntity : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbOpaqueEntity)

public:
    // The class as the file names it: registered class name (for example "AcDbSurface"), DXF name,
    // the application that defines it and its proxy flags.
    OdString originalClassName() const;
    OdString originalDxfName() const;
    OdString originalAppName() const { return m_appName; }
    OdUInt32 originalProxyFlags() const { return m_proxyFlags; }
    void setOriginalClass(const OdString& className, const OdString& dxfName, const OdString& appName = OdString(),
        OdUInt32 proxyFlags = 0);

    const OdDbOpaqueData& opaqueData() const { return m_data; }
    OdDbOpaqueData& opaqueData() { return m_data; }
    void setOpaqueData(const OdDbOpaqueData& data) { m_data = data; }

protected:
    OdDbOpaqueEntity() = default;

private:
    OdString m_className;
    OdString m_dxfName;
    OdString m_appName;
    OdDbOpaqueData m_data;
    OdUInt32 m_proxyFlags = 0;
};

typedef OdSmartPtr<OdDbOpaqueEntity> OdDbOpaqueEntityPtr;
