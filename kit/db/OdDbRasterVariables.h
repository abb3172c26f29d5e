#pragma once

#include "kit/db/OdDbObject.h"

#include <span>

// The drawing-wide settings of raster images ("ACAD_IMAGE_VARS" in the named-objects dictionary):
// whether image frames are shown and plotted, the display quality and the units images are
// inserted in.
class OdDbRasterVariables : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbRasterVariables)

public:
    // Image frames: none, shown and plotted, or shown but not plotted.
    enum FrameSettings { kImageFrameOff = 0, kImageFrameOn = 1, kImageFrameOnNoPlot = 2 };
    enum ImageQuality { kImageQualityDraft = 0, kImageQualityHigh = 1 };
    // The units as the files number them.
    enum Units { kNone = 0, kMillimeter, kCentimeter, kMeter, kKilometer, kInch, kFoot, kYard, kMile };

    OdInt32 classVersion() const { return m_classVersion; }
    void setClassVersion(OdInt32 version) { m_classVersion = version; }
    FrameSettings imageFrame() const { return static_cast<FrameSettings>(m_imageFrame); }
    void setImageFrame(FrameSettings frame) { m_imageFrame = static_cast<OdInt16>(frame); }
    ImageQuality imageQuality() const { return static_cast<ImageQuality>(m_imageQuality); }
    void setImageQuality(ImageQuality quality) { m_imageQuality = static_cast<OdInt16>(quality); }
    Units userScale() const { return static_cast<Units>(m_units); }
    void setUserScale(Units units) { m_units = static_cast<OdInt16>(units); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbRasterVariables subclass.
    static std::span<const OdDbDxfField<OdDbRasterVariables>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbRasterVariables() = default;

private:
    OdInt32 m_classVersion = 0;
    OdInt16 m_imageFrame = kImageFrameOn;
    OdInt16 m_imageQuality = kImageQualityHigh;
    OdInt16 m_units = kNone;
};

typedef OdSmartPtr<OdDbRasterVariables> OdDbRasterVariablesPtr;
