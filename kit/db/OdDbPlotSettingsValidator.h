#pragma once

#include "kit/db/OdDbPlotSettings.h"
#include "kit/runtime/OdRxObject.h"

// Sets the values of a page setup that depend on a plot device. The kit knows no devices: it stores
// what it is given; setClosestMediaName names the paper by the nearest standard sheet (ISO A0 to A4,
// ANSI A to E, within half a millimetre in either orientation) or as a user-defined size. Every
// call takes the page setup first; a null page setup answers eNullPtr, a value out of its range
// eInvalidInput.
class OdDbPlotSettingsValidator : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbPlotSettingsValidator)

public:
    virtual OdResult setPlotCfgName(
        OdDbPlotSettings* settings, const OdString& plotDeviceName, const OdString& mediaName = OdString::kEmpty);
    virtual OdResult setCanonicalMediaName(OdDbPlotSettings* settings, const OdString& mediaName);
    virtual OdResult setPlotViewName(OdDbPlotSettings* settings, const OdString& viewName);
    virtual OdResult setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheetName);
    virtual OdResult setPlotOrigin(OdDbPlotSettings* settings, double x, double y);
    virtual OdResult setPlotWindowArea(OdDbPlotSettings* settings, double xMin, double yMin, double xMax, double yMax);
    virtual OdResult setPlotRotation(OdDbPlotSettings* settings, OdDbPlotSettings::PlotRotation rotation);
    virtual OdResult setPlotType(OdDbPlotSettings* settings, OdDbPlotSettings::PlotType type);
    virtual OdResult setPlotPaperUnits(OdDbPlotSettings* settings, OdDbPlotSettings::PlotPaperUnits units);
    // The paper of that size (in the units given) and its media name; the page setup's paper units
    // become those units.
    virtual OdResult setClosestMediaName(OdDbPlotSettings* settings, double paperWidth, double paperHeight,
        OdDbPlotSettings::PlotPaperUnits units, bool matchPrintableArea = false);
    virtual OdResult setCustomPrintScale(OdDbPlotSettings* settings, double numerator, double denominator);
    virtual OdResult setUseStandardScale(OdDbPlotSettings* settings, bool useStandard);
    virtual OdResult setStdScaleType(OdDbPlotSettings* settings, int scaleType);
    virtual OdResult setStdScale(OdDbPlotSettings* settings, double scale);
    virtual OdResult setPlotCentered(OdDbPlotSettings* settings, bool centered);
    // Paper size in millimetres and margins (left, bottom, right, top), as drawing files store them.
    virtual OdResult setPlotPaperSize(OdDbPlotSettings* settings, double width, double height);
    virtual OdResult setPlotPaperMargins(
        OdDbPlotSettings* settings, double left, double bottom, double right, double top);

    OdDbPlotSettingsValidator() = default;
};

typedef OdSmartPtr<OdDbPlotSettingsValidator> OdDbPlotSettingsValidatorPtr;
