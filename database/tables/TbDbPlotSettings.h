#pragma once

#include "database/core/TbDbObject.h"
#include "database/core/TbDbObjectImp.h"
#include "foundation/KvStringA.h"

#include <cstdint>

class TbDbPlotSettings;

// Implementation of TbDbPlotSettings: the fields of a page setup. The enumerated settings are kept
// as 32-bit integers and filed as their low 16 bits.
class TbDbPlotSettingsImp : public TbDbObjectImp {
public:
    explicit TbDbPlotSettingsImp(TbDbPlotSettings* settings);
    ~TbDbPlotSettingsImp() override;

    // The 34 items of a page setup, for every filer type alike; a missing text read leaves its
    // field as it was.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    // Left, bottom, right, top.
    double m_paperMargins[4] = { 0.0, 0.0, 0.0, 0.0 };
    // Width, height.
    double m_paperSize[2] = { 500.0, 400.0 };
    // Paper units per drawing units.
    double m_customPrintScale[2] = { 0.0, 0.0 };
    double m_stdScale = 1.0;
    // Minimum x, minimum y, maximum x, maximum y.
    double m_plotWindowArea[4] = { 0.0, 0.0, 100.0, 100.0 };
    double m_plotOrigin[2] = { 0.0, 0.0 };
    KvStringA m_plotSettingsName;
    KvStringA m_plotCfgName;
    KvStringA m_plotViewName;
    KvStringA m_canonicalMediaName;
    KvStringA m_currentStyleSheet;
    int16_t m_shadePlotCustomDPI = 0;
    int m_plotPaperUnits = 1;
    int m_plotType = 0;
    int m_stdScaleType = 0;
    int m_plotRotation = 0;
    bool m_plotViewportBorders = false;
    int m_shadePlot = 0;
    int m_shadePlotResLevel = 0;
    bool m_useStandardScale = true;
    bool m_scaleLineweights = false;
    bool m_printLineweights = false;
    bool m_drawViewportsFirst = false;
    bool m_plotCentered = false;
    bool m_plotHidden = false;
    bool m_modelType = false;
    bool m_plotPlotStyles = false;
    bool m_showPlotStyles = false;
};

// A page setup: plot device and paper, printable margins, plotted area, scale, rotation and plot
// flags. The engine never plots through it; the conversion keeps the values and the layout display
// places a paper layout's sheet with them. Every operation checks access first; setters store the
// value unchanged. Text getters give the stored text, valid until it changes; text setters take
// null as an empty text.
class TbDbPlotSettings : public TbDbObject {
    TB_DECLARE_MEMBERS(TbDbPlotSettings)

public:
    // The enumerated settings, stored as given (a paper layout's display reads the rotation as
    // quarter turns and paper units 0 as inches).
    enum PlotPaperUnits : int {
        kInches = 0,
        kMillimeters = 1,
        kPixels = 2,
    };
    enum PlotType : int {
        kDisplay = 0,
        kExtents = 1,
        kLimits = 2,
        kView = 3,
        kWindow = 4,
        kLayout = 5,
    };
    enum StdScaleType : int {
        kScaleToFit = 0,
    };
    enum PlotRotation : int {
        k0degrees = 0,
        k90degrees = 1,
        k180degrees = 2,
        k270degrees = 3,
    };
    enum ShadePlotType : int {
        kAsDisplayed = 0,
    };
    enum ShadePlotResLevel : int {
        kDraft = 0,
    };

    TbDbPlotSettings();
    ~TbDbPlotSettings() override;

    // Margins in the order left, bottom, right, top; 0.
    Kcad::ErrorStatus getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
    Kcad::ErrorStatus setPlotPaperMargins(double left, double bottom, double right, double top);
    Kcad::ErrorStatus getPlotPaperSize(double& width, double& height) const;
    Kcad::ErrorStatus setPlotPaperSize(double width, double height);
    Kcad::ErrorStatus getPlotOrigin(double& x, double& y) const;
    Kcad::ErrorStatus setPlotOrigin(double x, double y);
    Kcad::ErrorStatus getPlotWindowArea(double& minX, double& minY, double& maxX, double& maxY) const;
    void setPlotWindowArea(double minX, double minY, double maxX, double maxY);
    // Paper units per drawing units.
    Kcad::ErrorStatus getCustomPrintScale(double& numerator, double& denominator) const;
    void setCustomPrintScale(double numerator, double denominator);
    Kcad::ErrorStatus getStdScale(double& scale) const;
    void setStdScale(double scale);
    PlotPaperUnits plotPaperUnits() const;
    void setPlotPaperUnits(PlotPaperUnits value);
    bool plotViewportBorders() const;
    void setPlotViewportBorders(bool value);
    PlotType plotType() const;
    void setPlotType(PlotType value);
    bool useStandardScale() const;
    void setUseStandardScale(bool value);
    StdScaleType stdScaleType() const;
    void setStdScaleType(StdScaleType value);
    bool scaleLineweights() const;
    void setScaleLineweights(bool value);
    bool printLineweights() const;
    void setPrintLineweights(bool value);
    bool drawViewportsFirst() const;
    void setDrawViewportsFirst(bool value);
    PlotRotation plotRotation() const;
    void setPlotRotation(PlotRotation value);
    bool plotCentered() const;
    void setPlotCentered(bool value);
    bool plotHidden() const;
    void setPlotHidden(bool value);
    bool modelType() const;
    void setModelType(bool value);
    bool plotPlotStyles() const;
    void setPlotPlotStyles(bool value);
    bool showPlotStyles() const;
    void setShowPlotStyles(bool value);
    ShadePlotType shadePlot() const;
    Kcad::ErrorStatus setShadePlot(ShadePlotType value);
    ShadePlotResLevel shadePlotResLevel() const;
    Kcad::ErrorStatus setShadePlotResLevel(ShadePlotResLevel value);
    short shadePlotCustomDPI() const;
    Kcad::ErrorStatus setShadePlotCustomDPI(short value);
    Kcad::ErrorStatus getPlotCfgName(const char*& name) const;
    Kcad::ErrorStatus setPlotCfgName(const char* name);
    Kcad::ErrorStatus getPlotViewName(const char*& name) const;
    void setPlotViewName(const char* name);
    Kcad::ErrorStatus getCanonicalMediaName(const char*& name) const;
    Kcad::ErrorStatus setCanonicalMediaName(const char* name);
    Kcad::ErrorStatus getCurrentStyleSheet(const char*& name) const;
    void setCurrentStyleSheet(const char* name);

    // After the object base, the 34 items of the page setup, for every filer type.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbDbPlotSettingsImp* plotImp() const;

protected:
    // For the layout, which supplies its own implementation (derived from TbDbPlotSettingsImp).
    explicit TbDbPlotSettings(TbDbPlotSettingsImp* imp);
};

TbRxObject* makeTbDbPlotSettings();
