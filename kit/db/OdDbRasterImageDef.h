#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGeVector2d.h"
#include "kit/runtime/OdEnumRange.h"

// The definition of a raster image: the path of the image file and its size and resolution as drawing
// files carry them. The kit never opens the image file.
class OdDbRasterImageDef : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbRasterImageDef)

public:
    enum Units {
        kNone = 0,
        kMillimeter = 2,
        kCentimeter = 3,
        kMeter = 4,
        kKilometer = 5,
        kInch = 6,
        kFoot = 7,
        kYard = 8,
        kMile = 9,
        kMicroinches = 10,
        kMils = 11
    };

    OdString sourceFileName() const { return m_sourceFileName; }
    void setSourceFileName(const OdString& pathName) { m_sourceFileName = pathName; }
    // The file found for the image last time (a host may set it); the source name when none.
    OdString activeFileName() const { return m_activeFileName.isEmpty() ? m_sourceFileName : m_activeFileName; }
    void setActiveFileName(const OdString& pathName) { m_activeFileName = pathName; }
    // Size in pixels.
    OdGeVector2d size() const { return OdGeVector2d(m_size.x, m_size.y); }
    void setSize(const OdGeVector2d& size) { m_size.set(size.x, size.y); }
    // Size of a pixel in drawing units.
    OdGeVector2d resolutionMMPerPixel() const { return OdGeVector2d(m_pixelSize.x, m_pixelSize.y); }
    void setResolutionMMPerPixel(const OdGeVector2d& pixelSize) { m_pixelSize.set(pixelSize.x, pixelSize.y); }
    Units resolutionUnits() const { return static_cast<Units>(m_units); }
    void setResolutionUnits(Units units) { m_units = static_cast<OdUInt8>(units); }
    // Whether the image was loaded when the drawing was saved (a flag of drawing files; the kit loads
    // nothing).
    bool isLoaded() const { return m_loaded; }
    void setLoadedFlag(bool loaded) { m_loaded = loaded; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbRasterImageDef subclass.
    static std::span<const OdDbDxfField<OdDbRasterImageDef>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbRasterImageDef() = default;

private:
    OdString m_sourceFileName;
    OdString m_activeFileName;
    // Both as the files hold them: two coordinates.
    OdGePoint2d m_size { 1.0, 1.0 };
    OdGePoint2d m_pixelSize { 1.0, 1.0 };
    OdUInt8 m_units = kNone;
    bool m_loaded = false;
};

KV_ENUM_RANGE(OdDbRasterImageDef::Units, OdDbRasterImageDef::kNone, OdDbRasterImageDef::kMils);

typedef OdSmartPtr<OdDbRasterImageDef> OdDbRasterImageDefPtr;
