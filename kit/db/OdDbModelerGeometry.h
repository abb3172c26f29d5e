#pragma once

#include "kit/db/OdDbOpaqueEntity.h"

#include <string>

// An entity of the solid modeler (a 3D solid, a region or a body), its model data kept as read. Up to
// 2010 both drawing formats keep the model as SAT text, each character above the space c stored as
// 159 - c: DXF files as lines of groups 1 (and 3 for the rest of a line over 255 characters) after
// the modeler format version (70), DWG files in blocks of bytes. Files of 2013 and later keep it as
// binary data apart from the entity, which the kit does not read.
class OdDbModelerGeometry : public OdDbOpaqueEntity {
    KV_RX_DECLARE_MEMBERS(OdDbModelerGeometry)

public:
    // The model as SAT text (lines ending in '\n'), from the data read; empty when that holds none.
    std::string satText() const;

    // A file format's reader of SAT text from the data it read (installed by the DWG codec); false
    // when the data holds none.
    typedef bool (*SatReader)(const OdDbOpaqueData& data, std::string& sat);
    static void setDwgSatReader(SatReader reader);

    // Whether a file of the version holds the model with the entity, as SAT text (files up to 2010).
    static bool holdsSat(OdDb::DwgVersion version) { return version <= OdDb::kDHL_1024; }

    // Why a file cannot take the model as SAT text, for the log: empty when it can (the file keeps
    // models in that form and the data read gives the text).
    OdString satReason(bool fileKeepsSat) const;

    // The groups as read when they come from a DXF file of the version written; otherwise the model
    // as SAT text.
    void dxfOutFields(OdDbDxfFiler* filer) const override;

    // SAT text in the stored form of both formats and back (the mapping is its own inverse).
    static std::string codeSat(const std::string& text);

protected:
    OdDbModelerGeometry() = default;
};

typedef OdSmartPtr<OdDbModelerGeometry> OdDbModelerGeometryPtr;
