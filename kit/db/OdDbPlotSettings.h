#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/runtime/OdEnumRange.h"

// A page setup: plot device, paper, margins, plot area, scale and plot options. The values are
// stored as given; the plot-settings validator of the host services sets the ones that depend on a
// device.
class OdDbPlotSettings : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbPlotSettings)

public:
    enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
    enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
    enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
    enum ShadePlotType { kAsDisplayed = 0, kWireframe = 1, kHidden = 2, kRendered = 3 };

    OdString getPlotSettingsName() const { return m_name; }
    void setPlotSettingsName(const OdString& name) { m_name = name; }
    OdString getPlotCfgName() const { return m_plotCfgName; }
    OdString getCanonicalMediaName() const { return m_canonicalMediaName; }
    OdString getPlotViewName() const { return m_plotViewName; }
    OdString getCurrentStyleSheet() const { return m_styleSheet; }

    void getPlotPaperSize(double& width, double& height) const;
    double getLeftMargin() const { return m_margins[0]; }
    double getBottomMargin() const { return m_margins[1]; }
    double getRightMargin() const { return m_margins[2]; }
    double getTopMargin() const { return m_margins[3]; }
    void getPlotOrigin(double& x, double& y) const;
    void getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const;
    void getCustomPrintScale(double& numerator, double& denominator) const;
    double getStdScale() const { return m_stdScale; }
    int stdScaleType() const { return m_stdScaleType; }
    PlotPaperUnits plotPaperUnits() const { return static_cast<PlotPaperUnits>(m_paperUnits); }
    PlotRotation plotRotation() const { return static_cast<PlotRotation>(m_rotation); }
    PlotType plotType() const { return static_cast<PlotType>(m_plotType); }
    ShadePlotType shadePlot() const { return static_cast<ShadePlotType>(m_shadePlot); }
    void setShadePlot(ShadePlotType type) { m_shadePlot = static_cast<OdInt16>(type); }
    OdInt16 shadePlotResLevel() const { return m_shadePlotResLevel; }
    void setShadePlotResLevel(OdInt16 level) { m_shadePlotResLevel = level; }
    OdInt16 shadePlotCustomDPI() const { return m_shadePlotCustomDpi; }
    void setShadePlotCustomDPI(OdInt16 dpi) { m_shadePlotCustomDpi = dpi; }
    OdDbObjectId shadePlotId() const { return OdDbObjectId(m_shadePlotId); }
    void setShadePlotId(OdDbObjectId id) { m_shadePlotId = id; }
    OdGePoint2d paperImageOrigin() const { return m_paperImageOrigin; }
    void setPaperImageOrigin(const OdGePoint2d& origin) { m_paperImageOrigin = origin; }

    bool plotViewportBorders() const { return flag(kPlotViewportBorders); }
    void setPlotViewportBorders(bool on) { setFlag(kPlotViewportBorders, on); }
    bool showPlotStyles() const { return flag(kShowPlotStyles); }
    void setShowPlotStyles(bool on) { setFlag(kShowPlotStyles, on); }
    bool plotCentered() const { return flag(kPlotCentered); }
    bool plotHidden() const { return flag(kPlotHidden); }
    void setPlotHidden(bool on) { setFlag(kPlotHidden, on); }
    bool useStandardScale() const { return flag(kUseStandardScale); }
    bool plotPlotStyles() const { return flag(kPlotPlotStyles); }
    void setPlotPlotStyles(bool on) { setFlag(kPlotPlotStyles, on); }
    bool scaleLineweights() const { return flag(kScaleLineweights); }
    void setScaleLineweights(bool on) { setFlag(kScaleLineweights, on); }
    bool printLineweights() const { return flag(kPrintLineweights); }
    void setPrintLineweights(bool on) { setFlag(kPrintLineweights, on); }
    bool drawViewportsFirst() const { return flag(kDrawViewportsFirst); }
    void setDrawViewportsFirst(bool on) { setFlag(kDrawViewportsFirst, on); }
    bool modelType() const { return flag(kModelType); }
    void setModelType(bool on) { setFlag(kModelType, on); }
    // The whole flag word of drawing files.
    OdUInt16 plotLayoutFlags() const { return m_flags; }
    void setPlotLayoutFlags(OdUInt16 flags) { m_flags = flags; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbPlotSettings subclass.
    static std::span<const OdDbDxfField<OdDbPlotSettings>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbPlotSettings() = default;

private:
    friend class OdDbPlotSettingsValidator;
    enum Flags : OdUInt16 {
        kPlotViewportBorders = 1,
        kShowPlotStyles = 2,
        kPlotCentered = 4,
        kPlotHidden = 8,
        kUseStandardScale = 16,
        kPlotPlotStyles = 32,
        kScaleLineweights = 64,
        kPrintLineweights = 128,
        kDrawViewportsFirst = 512,
        kModelType = 1024,
    };
    bool flag(OdUInt16 bit) const { return (m_flags & bit) != 0; }
    void setFlag(OdUInt16 bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

    OdString m_name;
    OdString m_plotCfgName;
    OdString m_canonicalMediaName;
    OdString m_plotViewName;
    OdString m_styleSheet;
    double m_margins[4] = { 0.0, 0.0, 0.0, 0.0 };
    double m_paperWidth = 0.0;
    double m_paperHeight = 0.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_window[4] = { 0.0, 0.0, 0.0, 0.0 };
    double m_scaleNumerator = 1.0;
    double m_scaleDenominator = 1.0;
    double m_stdScale = 1.0;
    OdGePoint2d m_paperImageOrigin;
    OdDbStub* m_shadePlotId = nullptr;
    OdUInt16 m_flags = kPlotPlotStyles | kPrintLineweights | kUseStandardScale;
    OdInt16 m_paperUnits = kInches;
    OdInt16 m_rotation = k0degrees;
    OdInt16 m_plotType = kLayout;
    OdInt16 m_stdScaleType = 16;
    OdInt16 m_shadePlot = kAsDisplayed;
    OdInt16 m_shadePlotResLevel = 2;
    OdInt16 m_shadePlotCustomDpi = 300;
};

KV_ENUM_RANGE(OdDbPlotSettings::PlotPaperUnits, OdDbPlotSettings::kInches, OdDbPlotSettings::kPixels);
KV_ENUM_RANGE(OdDbPlotSettings::PlotRotation, OdDbPlotSettings::k0degrees, OdDbPlotSettings::k270degrees);
KV_ENUM_RANGE(OdDbPlotSettings::PlotType, OdDbPlotSettings::kDisplay, OdDbPlotSettings::kLayout);
KV_ENUM_RANGE(OdDbPlotSettings::ShadePlotType, OdDbPlotSettings::kAsDisplayed, OdDbPlotSettings::kRendered);

typedef OdSmartPtr<OdDbPlotSettings> OdDbPlotSettingsPtr;
