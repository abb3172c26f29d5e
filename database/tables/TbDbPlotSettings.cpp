#include "database/tables/TbDbPlotSettings.h"

#include "database/core/TbDbDwgFiler.h"
#include "geometry/facade/TbGePoint2d.h"

TB_DEFINE_MEMBERS(TbDbPlotSettings)

namespace {

// Writes an enumerated setting as its low 16 bits.
void writeEnum(TbDbDwgFiler* filer, int value)
{
    filer->writeUInt16(static_cast<unsigned short>(value));
}

// Reads a 16-bit enumerated setting, zero-extended.
void readEnum(TbDbDwgFiler* filer, int& value)
{
    unsigned short stored = 0;
    filer->readUInt16(&stored);
    value = stored;
}

// Reads a text; a missing one leaves the field as it was.
void readText(TbDbDwgFiler* filer, KvStringA& field)
{
    const char* text = nullptr;
    filer->readString(text);
    if (text != nullptr)
        field = text;
}

void readFlag(TbDbDwgFiler* filer, bool& field)
{
    field = false;
    filer->readBool(&field);
}

} // namespace

TbDbPlotSettingsImp::TbDbPlotSettingsImp(TbDbPlotSettings* settings)
    : TbDbObjectImp(settings)
{
}

TbDbPlotSettingsImp::~TbDbPlotSettingsImp() = default;

Kcad::ErrorStatus TbDbPlotSettingsImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    filer->writeString(m_plotSettingsName);
    filer->writeString(m_plotCfgName);
    for (double margin : m_paperMargins)
        filer->writeReal(margin);
    filer->writeReal(m_paperSize[0]);
    filer->writeReal(m_paperSize[1]);
    filer->writeString(m_canonicalMediaName);
    filer->writePoint2d(TbGePoint2d(m_plotOrigin[0], m_plotOrigin[1]));
    writeEnum(filer, m_plotPaperUnits);
    filer->writeBool(m_plotViewportBorders);
    filer->writeBool(m_plotPlotStyles);
    filer->writeBool(m_showPlotStyles);
    writeEnum(filer, m_plotRotation);
    filer->writeBool(m_plotCentered);
    filer->writeBool(m_plotHidden);
    writeEnum(filer, m_shadePlot);
    writeEnum(filer, m_shadePlotResLevel);
    filer->writeInt16(m_shadePlotCustomDPI);
    writeEnum(filer, m_plotType);
    filer->writePoint2d(TbGePoint2d(m_plotWindowArea[0], m_plotWindowArea[1]));
    filer->writePoint2d(TbGePoint2d(m_plotWindowArea[2], m_plotWindowArea[3]));
    filer->writeString(m_plotViewName);
    filer->writeBool(m_useStandardScale);
    filer->writeReal(m_customPrintScale[0]);
    filer->writeReal(m_customPrintScale[1]);
    filer->writeString(m_currentStyleSheet);
    writeEnum(filer, m_stdScaleType);
    filer->writeReal(m_stdScale);
    filer->writeBool(m_scaleLineweights);
    filer->writeBool(m_printLineweights);
    filer->writeBool(m_drawViewportsFirst);
    filer->writeBool(m_modelType);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettingsImp::dwgInFields(TbDbDwgFiler* filer)
{
    readText(filer, m_plotSettingsName);
    readText(filer, m_plotCfgName);
    for (double& margin : m_paperMargins)
        filer->readReal(&margin);
    filer->readReal(&m_paperSize[0]);
    filer->readReal(&m_paperSize[1]);
    readText(filer, m_canonicalMediaName);
    TbGePoint2d point(m_plotOrigin[0], m_plotOrigin[1]);
    filer->readPoint2d(&point);
    m_plotOrigin[0] = point.x;
    m_plotOrigin[1] = point.y;
    readEnum(filer, m_plotPaperUnits);
    readFlag(filer, m_plotViewportBorders);
    readFlag(filer, m_plotPlotStyles);
    readFlag(filer, m_showPlotStyles);
    readEnum(filer, m_plotRotation);
    readFlag(filer, m_plotCentered);
    readFlag(filer, m_plotHidden);
    readEnum(filer, m_shadePlot);
    readEnum(filer, m_shadePlotResLevel);
    filer->readInt16(&m_shadePlotCustomDPI);
    readEnum(filer, m_plotType);
    point = TbGePoint2d(m_plotWindowArea[0], m_plotWindowArea[1]);
    filer->readPoint2d(&point);
    m_plotWindowArea[0] = point.x;
    m_plotWindowArea[1] = point.y;
    point = TbGePoint2d(m_plotWindowArea[2], m_plotWindowArea[3]);
    filer->readPoint2d(&point);
    m_plotWindowArea[2] = point.x;
    m_plotWindowArea[3] = point.y;
    readText(filer, m_plotViewName);
    readFlag(filer, m_useStandardScale);
    filer->readReal(&m_customPrintScale[0]);
    filer->readReal(&m_customPrintScale[1]);
    readText(filer, m_currentStyleSheet);
    readEnum(filer, m_stdScaleType);
    filer->readReal(&m_stdScale);
    readFlag(filer, m_scaleLineweights);
    readFlag(filer, m_printLineweights);
    readFlag(filer, m_drawViewportsFirst);
    readFlag(filer, m_modelType);
    return Kcad::eOk;
}

TbDbPlotSettings::TbDbPlotSettings()
    : TbDbObject(new TbDbPlotSettingsImp(this))
{
}

TbDbPlotSettings::TbDbPlotSettings(TbDbPlotSettingsImp* imp)
    : TbDbObject(imp != nullptr ? imp : new TbDbPlotSettingsImp(this))
{
}

TbDbPlotSettings::~TbDbPlotSettings() = default;

TbDbPlotSettingsImp* TbDbPlotSettings::plotImp() const
{
    return static_cast<TbDbPlotSettingsImp*>(m_pImp);
}

Kcad::ErrorStatus TbDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const
{
    assertReadEnabled();
    const double* margins = plotImp()->m_paperMargins;
    left = margins[0];
    bottom = margins[1];
    right = margins[2];
    top = margins[3];
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::setPlotPaperMargins(double left, double bottom, double right, double top)
{
    assertWriteEnabled();
    double* margins = plotImp()->m_paperMargins;
    margins[0] = left;
    margins[1] = bottom;
    margins[2] = right;
    margins[3] = top;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::getPlotPaperSize(double& width, double& height) const
{
    assertReadEnabled();
    width = plotImp()->m_paperSize[0];
    height = plotImp()->m_paperSize[1];
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::setPlotPaperSize(double width, double height)
{
    assertWriteEnabled();
    plotImp()->m_paperSize[0] = width;
    plotImp()->m_paperSize[1] = height;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::getPlotOrigin(double& x, double& y) const
{
    assertReadEnabled();
    x = plotImp()->m_plotOrigin[0];
    y = plotImp()->m_plotOrigin[1];
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::setPlotOrigin(double x, double y)
{
    assertWriteEnabled();
    plotImp()->m_plotOrigin[0] = x;
    plotImp()->m_plotOrigin[1] = y;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::getPlotWindowArea(double& minX, double& minY, double& maxX, double& maxY) const
{
    assertReadEnabled();
    const double* area = plotImp()->m_plotWindowArea;
    minX = area[0];
    minY = area[1];
    maxX = area[2];
    maxY = area[3];
    return Kcad::eOk;
}

void TbDbPlotSettings::setPlotWindowArea(double minX, double minY, double maxX, double maxY)
{
    assertWriteEnabled();
    double* area = plotImp()->m_plotWindowArea;
    area[0] = minX;
    area[1] = minY;
    area[2] = maxX;
    area[3] = maxY;
}

Kcad::ErrorStatus TbDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const
{
    assertReadEnabled();
    numerator = plotImp()->m_customPrintScale[0];
    denominator = plotImp()->m_customPrintScale[1];
    return Kcad::eOk;
}

void TbDbPlotSettings::setCustomPrintScale(double numerator, double denominator)
{
    assertWriteEnabled();
    plotImp()->m_customPrintScale[0] = numerator;
    plotImp()->m_customPrintScale[1] = denominator;
}

Kcad::ErrorStatus TbDbPlotSettings::getStdScale(double& scale) const
{
    assertReadEnabled();
    scale = plotImp()->m_stdScale;
    return Kcad::eOk;
}

void TbDbPlotSettings::setStdScale(double scale)
{
    assertWriteEnabled();
    plotImp()->m_stdScale = scale;
}

TbDbPlotSettings::PlotPaperUnits TbDbPlotSettings::plotPaperUnits() const
{
    assertReadEnabled();
    return static_cast<PlotPaperUnits>(plotImp()->m_plotPaperUnits);
}

void TbDbPlotSettings::setPlotPaperUnits(TbDbPlotSettings::PlotPaperUnits value)
{
    assertWriteEnabled();
    plotImp()->m_plotPaperUnits = static_cast<int>(value);
}

bool TbDbPlotSettings::plotViewportBorders() const
{
    assertReadEnabled();
    return plotImp()->m_plotViewportBorders;
}

void TbDbPlotSettings::setPlotViewportBorders(bool value)
{
    assertWriteEnabled();
    plotImp()->m_plotViewportBorders = value;
}

TbDbPlotSettings::PlotType TbDbPlotSettings::plotType() const
{
    assertReadEnabled();
    return static_cast<PlotType>(plotImp()->m_plotType);
}

void TbDbPlotSettings::setPlotType(TbDbPlotSettings::PlotType value)
{
    assertWriteEnabled();
    plotImp()->m_plotType = static_cast<int>(value);
}

bool TbDbPlotSettings::useStandardScale() const
{
    assertReadEnabled();
    return plotImp()->m_useStandardScale;
}

void TbDbPlotSettings::setUseStandardScale(bool value)
{
    assertWriteEnabled();
    plotImp()->m_useStandardScale = value;
}

TbDbPlotSettings::StdScaleType TbDbPlotSettings::stdScaleType() const
{
    assertReadEnabled();
    return static_cast<StdScaleType>(plotImp()->m_stdScaleType);
}

void TbDbPlotSettings::setStdScaleType(TbDbPlotSettings::StdScaleType value)
{
    assertWriteEnabled();
    plotImp()->m_stdScaleType = static_cast<int>(value);
}

bool TbDbPlotSettings::scaleLineweights() const
{
    assertReadEnabled();
    return plotImp()->m_scaleLineweights;
}

void TbDbPlotSettings::setScaleLineweights(bool value)
{
    assertWriteEnabled();
    plotImp()->m_scaleLineweights = value;
}

bool TbDbPlotSettings::printLineweights() const
{
    assertReadEnabled();
    return plotImp()->m_printLineweights;
}

void TbDbPlotSettings::setPrintLineweights(bool value)
{
    assertWriteEnabled();
    plotImp()->m_printLineweights = value;
}

bool TbDbPlotSettings::drawViewportsFirst() const
{
    assertReadEnabled();
    return plotImp()->m_drawViewportsFirst;
}

void TbDbPlotSettings::setDrawViewportsFirst(bool value)
{
    assertWriteEnabled();
    plotImp()->m_drawViewportsFirst = value;
}

TbDbPlotSettings::PlotRotation TbDbPlotSettings::plotRotation() const
{
    assertReadEnabled();
    return static_cast<PlotRotation>(plotImp()->m_plotRotation);
}

void TbDbPlotSettings::setPlotRotation(TbDbPlotSettings::PlotRotation value)
{
    assertWriteEnabled();
    plotImp()->m_plotRotation = static_cast<int>(value);
}

bool TbDbPlotSettings::plotCentered() const
{
    assertReadEnabled();
    return plotImp()->m_plotCentered;
}

void TbDbPlotSettings::setPlotCentered(bool value)
{
    assertWriteEnabled();
    plotImp()->m_plotCentered = value;
}

bool TbDbPlotSettings::plotHidden() const
{
    assertReadEnabled();
    return plotImp()->m_plotHidden;
}

void TbDbPlotSettings::setPlotHidden(bool value)
{
    assertWriteEnabled();
    plotImp()->m_plotHidden = value;
}

bool TbDbPlotSettings::modelType() const
{
    assertReadEnabled();
    return plotImp()->m_modelType;
}

void TbDbPlotSettings::setModelType(bool value)
{
    assertWriteEnabled();
    plotImp()->m_modelType = value;
}

bool TbDbPlotSettings::plotPlotStyles() const
{
    assertReadEnabled();
    return plotImp()->m_plotPlotStyles;
}

void TbDbPlotSettings::setPlotPlotStyles(bool value)
{
    assertWriteEnabled();
    plotImp()->m_plotPlotStyles = value;
}

bool TbDbPlotSettings::showPlotStyles() const
{
    assertReadEnabled();
    return plotImp()->m_showPlotStyles;
}

void TbDbPlotSettings::setShowPlotStyles(bool value)
{
    assertWriteEnabled();
    plotImp()->m_showPlotStyles = value;
}

TbDbPlotSettings::ShadePlotType TbDbPlotSettings::shadePlot() const
{
    assertReadEnabled();
    return static_cast<ShadePlotType>(plotImp()->m_shadePlot);
}

Kcad::ErrorStatus TbDbPlotSettings::setShadePlot(TbDbPlotSettings::ShadePlotType value)
{
    assertWriteEnabled();
    plotImp()->m_shadePlot = static_cast<int>(value);
    return Kcad::eOk;
}

TbDbPlotSettings::ShadePlotResLevel TbDbPlotSettings::shadePlotResLevel() const
{
    assertReadEnabled();
    return static_cast<ShadePlotResLevel>(plotImp()->m_shadePlotResLevel);
}

Kcad::ErrorStatus TbDbPlotSettings::setShadePlotResLevel(TbDbPlotSettings::ShadePlotResLevel value)
{
    assertWriteEnabled();
    plotImp()->m_shadePlotResLevel = static_cast<int>(value);
    return Kcad::eOk;
}

short TbDbPlotSettings::shadePlotCustomDPI() const
{
    assertReadEnabled();
    return plotImp()->m_shadePlotCustomDPI;
}

Kcad::ErrorStatus TbDbPlotSettings::setShadePlotCustomDPI(short value)
{
    assertWriteEnabled();
    plotImp()->m_shadePlotCustomDPI = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::getPlotCfgName(const char*& name) const
{
    assertReadEnabled();
    name = plotImp()->m_plotCfgName.c_str();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::setPlotCfgName(const char* name)
{
    assertWriteEnabled();
    plotImp()->m_plotCfgName = name != nullptr ? name : "";
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::getPlotViewName(const char*& name) const
{
    assertReadEnabled();
    name = plotImp()->m_plotViewName.c_str();
    return Kcad::eOk;
}

void TbDbPlotSettings::setPlotViewName(const char* name)
{
    assertWriteEnabled();
    plotImp()->m_plotViewName = name != nullptr ? name : "";
}

Kcad::ErrorStatus TbDbPlotSettings::getCanonicalMediaName(const char*& name) const
{
    assertReadEnabled();
    name = plotImp()->m_canonicalMediaName.c_str();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::setCanonicalMediaName(const char* name)
{
    assertWriteEnabled();
    plotImp()->m_canonicalMediaName = name != nullptr ? name : "";
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPlotSettings::getCurrentStyleSheet(const char*& name) const
{
    assertReadEnabled();
    name = plotImp()->m_currentStyleSheet.c_str();
    return Kcad::eOk;
}

void TbDbPlotSettings::setCurrentStyleSheet(const char* name)
{
    assertWriteEnabled();
    plotImp()->m_currentStyleSheet = name != nullptr ? name : "";
}

Kcad::ErrorStatus TbDbPlotSettings::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbObject::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return plotImp()->dwgInFields(filer);
}

Kcad::ErrorStatus TbDbPlotSettings::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbObject::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return plotImp()->dwgOutFields(filer);
}

TbRxObject* makeTbDbPlotSettings()
{
    return new TbDbPlotSettings();
}
