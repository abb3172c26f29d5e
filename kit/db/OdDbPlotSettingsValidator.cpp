#include "kit/db/OdDbPlotSettingsValidator.h"

#include "kit/runtime/OdRxClass.h"

#include <cmath>
#include <cwchar>

KV_RX_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject, L"OdDbPlotSettingsValidator", L"", L"", 0, 0, 0, nullptr)

namespace {

struct Sheet {
    const wchar_t* name;
    double width; // millimetres
    double height;
};

// Standard sheets the media name is chosen from.
const Sheet kSheets[] = {
    { L"ISO_A0_(841.00_x_1189.00_MM)", 841.0, 1189.0 },
    { L"ISO_A1_(594.00_x_841.00_MM)", 594.0, 841.0 },
    { L"ISO_A2_(420.00_x_594.00_MM)", 420.0, 594.0 },
    { L"ISO_A3_(297.00_x_420.00_MM)", 297.0, 420.0 },
    { L"ISO_A4_(210.00_x_297.00_MM)", 210.0, 297.0 },
    { L"ANSI_A_(8.50_x_11.00_Inches)", 215.9, 279.4 },
    { L"ANSI_B_(11.00_x_17.00_Inches)", 279.4, 431.8 },
    { L"ANSI_C_(17.00_x_22.00_Inches)", 431.8, 558.8 },
    { L"ANSI_D_(22.00_x_34.00_Inches)", 558.8, 863.6 },
    { L"ANSI_E_(34.00_x_44.00_Inches)", 863.6, 1117.6 },
};

bool near(double a, double b)
{
    return std::fabs(a - b) <= 0.5;
}

} // namespace

OdResult OdDbPlotSettingsValidator::setPlotCfgName(
    OdDbPlotSettings* settings, const OdString& plotDeviceName, const OdString& mediaName)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_plotCfgName = plotDeviceName;
    if (!mediaName.isEmpty())
        settings->m_canonicalMediaName = mediaName;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setCanonicalMediaName(OdDbPlotSettings* settings, const OdString& mediaName)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_canonicalMediaName = mediaName;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotViewName(OdDbPlotSettings* settings, const OdString& viewName)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_plotViewName = viewName;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheetName)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_styleSheet = styleSheetName;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotOrigin(OdDbPlotSettings* settings, double x, double y)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_originX = x;
    settings->m_originY = y;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotWindowArea(
    OdDbPlotSettings* settings, double xMin, double yMin, double xMax, double yMax)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_window[0] = xMin;
    settings->m_window[1] = yMin;
    settings->m_window[2] = xMax;
    settings->m_window[3] = yMax;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotRotation(OdDbPlotSettings* settings, OdDbPlotSettings::PlotRotation rotation)
{
    if (settings == nullptr)
        return eNullPtr;
    if (rotation < OdDbPlotSettings::k0degrees || rotation > OdDbPlotSettings::k270degrees)
        return eInvalidInput;
    settings->m_rotation = static_cast<OdInt16>(rotation);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotType(OdDbPlotSettings* settings, OdDbPlotSettings::PlotType type)
{
    if (settings == nullptr)
        return eNullPtr;
    if (type < OdDbPlotSettings::kDisplay || type > OdDbPlotSettings::kLayout)
        return eInvalidInput;
    settings->m_plotType = static_cast<OdInt16>(type);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotPaperUnits(
    OdDbPlotSettings* settings, OdDbPlotSettings::PlotPaperUnits units)
{
    if (settings == nullptr)
        return eNullPtr;
    if (units < OdDbPlotSettings::kInches || units > OdDbPlotSettings::kPixels)
        return eInvalidInput;
    settings->m_paperUnits = static_cast<OdInt16>(units);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setClosestMediaName(
    OdDbPlotSettings* settings, double paperWidth, double paperHeight, OdDbPlotSettings::PlotPaperUnits units, bool)
{
    if (settings == nullptr)
        return eNullPtr;
    if (!(paperWidth > 0.0) || !(paperHeight > 0.0) || !std::isfinite(paperWidth) || !std::isfinite(paperHeight))
        return eInvalidInput;
    const OdResult res = setPlotPaperUnits(settings, units);
    if (res != eOk)
        return res;
    const double factor = units == OdDbPlotSettings::kInches ? 25.4 : 1.0;
    const double width = paperWidth * factor;
    const double height = paperHeight * factor;
    settings->m_paperWidth = width;
    settings->m_paperHeight = height;
    for (const Sheet& sheet : kSheets) {
        if ((near(width, sheet.width) && near(height, sheet.height))
            || (near(width, sheet.height) && near(height, sheet.width))) {
            settings->m_canonicalMediaName = OdString(sheet.name);
            return eOk;
        }
    }
    wchar_t name[96];
    std::swprintf(name, 96, L"UserDefinedMetric_(%.2f_x_%.2fMM)", width, height);
    settings->m_canonicalMediaName = OdString(name);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setCustomPrintScale(
    OdDbPlotSettings* settings, double numerator, double denominator)
{
    if (settings == nullptr)
        return eNullPtr;
    if (!(numerator > 0.0) || !(denominator > 0.0))
        return eInvalidInput;
    settings->m_scaleNumerator = numerator;
    settings->m_scaleDenominator = denominator;
    settings->setFlag(OdDbPlotSettings::kUseStandardScale, false);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setUseStandardScale(OdDbPlotSettings* settings, bool useStandard)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->setFlag(OdDbPlotSettings::kUseStandardScale, useStandard);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setStdScaleType(OdDbPlotSettings* settings, int scaleType)
{
    if (settings == nullptr)
        return eNullPtr;
    if (scaleType < 0 || scaleType > 32)
        return eInvalidInput;
    settings->m_stdScaleType = static_cast<OdInt16>(scaleType);
    settings->setFlag(OdDbPlotSettings::kUseStandardScale, true);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setStdScale(OdDbPlotSettings* settings, double scale)
{
    if (settings == nullptr)
        return eNullPtr;
    if (!(scale > 0.0))
        return eInvalidInput;
    settings->m_stdScale = scale;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotCentered(OdDbPlotSettings* settings, bool centered)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->setFlag(OdDbPlotSettings::kPlotCentered, centered);
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotPaperSize(OdDbPlotSettings* settings, double width, double height)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_paperWidth = width;
    settings->m_paperHeight = height;
    return eOk;
}

OdResult OdDbPlotSettingsValidator::setPlotPaperMargins(
    OdDbPlotSettings* settings, double left, double bottom, double right, double top)
{
    if (settings == nullptr)
        return eNullPtr;
    settings->m_margins[0] = left;
    settings->m_margins[1] = bottom;
    settings->m_margins[2] = right;
    settings->m_margins[3] = top;
    return eOk;
}
