#include "kit/db/OdDbPlotSettings.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, L"AcDbPlotSettings", L"PLOTSETTINGS", 0, 0, 0)

void OdDbPlotSettings::getPlotPaperSize(double& width, double& height) const
{
    width = m_paperWidth;
    height = m_paperHeight;
}

void OdDbPlotSettings::getPlotOrigin(double& x, double& y) const
{
    x = m_originX;
    y = m_originY;
}

void OdDbPlotSettings::getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    xMin = m_window[0];
    yMin = m_window[1];
    xMax = m_window[2];
    yMax = m_window[3];
}

void OdDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const
{
    numerator = m_scaleNumerator;
    denominator = m_scaleDenominator;
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbPlotSettings");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbPlotSettings>> OdDbPlotSettings::dxfFields()
{
    using Field = OdDbDxfField<OdDbPlotSettings>;
    // The scales the validator refuses (none above zero) leave the scale as it is.
    static const Field fields[] = {
        KV_DXF_FIELD(1, kText, o.m_name),
        KV_DXF_FIELD(2, kText, o.m_plotCfgName),
        KV_DXF_FIELD(4, kText, o.m_canonicalMediaName),
        KV_DXF_FIELD(6, kText, o.m_plotViewName),
        KV_DXF_FIELD(40, kReal, o.m_margins[0]),
        KV_DXF_FIELD(41, kReal, o.m_margins[1]),
        KV_DXF_FIELD(42, kReal, o.m_margins[2]),
        KV_DXF_FIELD(43, kReal, o.m_margins[3]),
        KV_DXF_FIELD(44, kReal, o.m_paperWidth),
        KV_DXF_FIELD(45, kReal, o.m_paperHeight),
        KV_DXF_FIELD(46, kReal, o.m_originX),
        KV_DXF_FIELD(47, kReal, o.m_originY),
        KV_DXF_FIELD(48, kReal, o.m_window[0]),
        KV_DXF_FIELD(49, kReal, o.m_window[1]),
        KV_DXF_FIELD(140, kReal, o.m_window[2]),
        KV_DXF_FIELD(141, kReal, o.m_window[3]),
        KV_DXF_FIELD(142, kReal, o.m_scaleNumerator).setBy([](OdDbPlotSettings& o, double v) {
            if (v > 0.0)
                o.m_scaleNumerator = v;
        }),
        KV_DXF_FIELD(143, kReal, o.m_scaleDenominator).setBy([](OdDbPlotSettings& o, double v) {
            if (v > 0.0)
                o.m_scaleDenominator = v;
        }),
        KV_DXF_FIELD(70, kInt16, o.m_flags),
        KV_DXF_FIELD(72, kInt16, o.m_paperUnits).values<PlotPaperUnits>(),
        KV_DXF_FIELD(73, kInt16, o.m_rotation).values<PlotRotation>(),
        KV_DXF_FIELD(74, kInt16, o.m_plotType).values<PlotType>(),
        KV_DXF_FIELD(7, kText, o.m_styleSheet),
        KV_DXF_FIELD(75, kInt16, o.m_stdScaleType).range(0, 32, OdDbDxf::OutOfRange::kKeep),
        KV_DXF_FIELD(76, kInt16, o.m_shadePlot).values<ShadePlotType>(),
        KV_DXF_FIELD(77, kInt16, o.m_shadePlotResLevel),
        KV_DXF_FIELD(78, kInt16, o.m_shadePlotCustomDpi),
        KV_DXF_FIELD(147, kReal, o.m_stdScale).setBy([](OdDbPlotSettings& o, double v) {
            if (v > 0.0)
                o.m_stdScale = v;
        }),
        KV_DXF_FIELD(148, kReal, o.m_paperImageOrigin.x),
        KV_DXF_FIELD(149, kReal, o.m_paperImageOrigin.y),
        KV_DXF_FIELD(333, kReference, o.m_shadePlotId).unlessDefault(),
    };
    return fields;
}

OdResult OdDbPlotSettings::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbPlotSettings"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields());
    return eOk;
}
