#include "database/curves/TbDbHatch.h"

#include "foundation/KvFloat.h"
#include "geometry/facade/TbGeCurve2d.h"

#include <cctype>

TB_DEFINE_MEMBERS(TbDbHatch)

namespace {

constexpr int kPolylineLoop = 2;

} // namespace

TbDbHatchImp::TbDbHatchImp(TbDbHatch* hatch)
    : TbDbEntityImp(hatch)
{
}

TbDbHatchImp::~TbDbHatchImp() = default;

bool TbDbHatchImp::ImpWorldDraw(TbGiWorldDraw*, GraphUnitOpt*, const TbGeMatrix3d*) const
{
    return false;
}

TbDbHatch::TbDbHatch()
    : TbDbEntity(new TbDbHatchImp(this))
{
}

TbDbHatch::~TbDbHatch() = default;

TbDbHatchImp* TbDbHatch::hatchImp() const
{
    return static_cast<TbDbHatchImp*>(m_pImp);
}

// ---- Style and pattern ---------------------------------------------------------------------------

int TbDbHatch::hatchStyle() const
{
    assertReadEnabled();
    return hatchImp()->m_hatchStyle;
}

Kcad::ErrorStatus TbDbHatch::setHatchStyle(int style)
{
    assertWriteEnabled();
    hatchImp()->m_hatchStyle = style;
    return Kcad::eOk;
}

int TbDbHatch::hatchObjectType() const
{
    assertReadEnabled();
    return hatchImp()->m_objectType;
}

Kcad::ErrorStatus TbDbHatch::setHatchObjectType(int type)
{
    assertWriteEnabled();
    hatchImp()->m_objectType = type;
    return Kcad::eOk;
}

int TbDbHatch::patternType() const
{
    assertReadEnabled();
    return hatchImp()->m_patternType;
}

KvStringA TbDbHatch::patternName() const
{
    assertReadEnabled();
    return hatchImp()->m_patternName;
}

Kcad::ErrorStatus TbDbHatch::setPattern(int type, const char* name)
{
    assertWriteEnabled();
    hatchImp()->m_patternType = type;
    hatchImp()->m_patternName = name != nullptr ? name : "";
    return Kcad::eOk;
}

double TbDbHatch::patternAngle() const
{
    assertReadEnabled();
    return hatchImp()->m_patternAngle;
}

Kcad::ErrorStatus TbDbHatch::setPatternAngle(double angle)
{
    assertWriteEnabled();
    hatchImp()->m_patternAngle = angle;
    return Kcad::eOk;
}

double TbDbHatch::patternScale() const
{
    assertReadEnabled();
    return hatchImp()->m_patternScale;
}

Kcad::ErrorStatus TbDbHatch::setPatternScale(double scale)
{
    assertWriteEnabled();
    hatchImp()->m_patternScale = scale;
    return Kcad::eOk;
}

double TbDbHatch::patternSpace() const
{
    assertReadEnabled();
    return hatchImp()->m_patternSpace;
}

Kcad::ErrorStatus TbDbHatch::setPatternSpace(double space)
{
    assertWriteEnabled();
    hatchImp()->m_patternSpace = space;
    return Kcad::eOk;
}

bool TbDbHatch::patternDouble() const
{
    assertReadEnabled();
    return hatchImp()->m_patternDouble;
}

Kcad::ErrorStatus TbDbHatch::setPatternDouble(bool isDouble)
{
    assertWriteEnabled();
    hatchImp()->m_patternDouble = isDouble;
    return Kcad::eOk;
}

double TbDbHatch::pixelSize() const
{
    assertReadEnabled();
    return hatchImp()->m_pixelSize;
}

Kcad::ErrorStatus TbDbHatch::setPixelSize(double size)
{
    assertWriteEnabled();
    hatchImp()->m_pixelSize = size;
    return Kcad::eOk;
}

double TbDbHatch::elevation() const
{
    assertReadEnabled();
    return hatchImp()->m_elevation;
}

Kcad::ErrorStatus TbDbHatch::setElevation(double elevation)
{
    assertWriteEnabled();
    hatchImp()->m_elevation = elevation;
    return Kcad::eOk;
}

bool TbDbHatch::isSolid() const
{
    assertReadEnabled();
    const KvStringA& name = hatchImp()->m_patternName;
    static const char kSolid[] = "SOLID";
    if (name.GetLength() < 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != kSolid[i])
            return false;
    }
    return true;
}

// ---- Gradient ------------------------------------------------------------------------------------

int TbDbHatch::gradientType() const
{
    assertReadEnabled();
    return hatchImp()->m_gradientType;
}

KvStringA TbDbHatch::gradientName() const
{
    assertReadEnabled();
    return hatchImp()->m_gradientName;
}

Kcad::ErrorStatus TbDbHatch::setGradient(int type, const char* name)
{
    assertWriteEnabled();
    hatchImp()->m_gradientType = type;
    hatchImp()->m_gradientName = name != nullptr ? name : "";
    return Kcad::eOk;
}

double TbDbHatch::gradientAngle() const
{
    assertReadEnabled();
    return hatchImp()->m_gradientAngle;
}

Kcad::ErrorStatus TbDbHatch::setGradientAngle(double angle)
{
    assertWriteEnabled();
    hatchImp()->m_gradientAngle = angle;
    return Kcad::eOk;
}

double TbDbHatch::gradientShift() const
{
    assertReadEnabled();
    return hatchImp()->m_gradientShift;
}

Kcad::ErrorStatus TbDbHatch::setGradientShift(double shift)
{
    assertWriteEnabled();
    hatchImp()->m_gradientShift = shift;
    return Kcad::eOk;
}

bool TbDbHatch::getGradientOneColorMode() const
{
    assertReadEnabled();
    return hatchImp()->m_oneColorMode;
}

Kcad::ErrorStatus TbDbHatch::setGradientOneColorMode(bool oneColor)
{
    assertWriteEnabled();
    hatchImp()->m_oneColorMode = oneColor;
    return Kcad::eOk;
}

double TbDbHatch::getShadeTintValue() const
{
    assertReadEnabled();
    return hatchImp()->m_shadeTint;
}

Kcad::ErrorStatus TbDbHatch::setShadeTintValue(double value)
{
    assertWriteEnabled();
    hatchImp()->m_shadeTint = value;
    return Kcad::eOk;
}

void TbDbHatch::getGradientColors(TbArray<TbCmColor>& colours, TbArray<double>& values) const
{
    assertReadEnabled();
    colours = hatchImp()->m_gradientColors;
    values = hatchImp()->m_gradientValues;
}

Kcad::ErrorStatus TbDbHatch::setGradientColors(const TbArray<TbCmColor>& colours, const TbArray<double>& values)
{
    assertWriteEnabled();
    hatchImp()->m_gradientColors = colours;
    hatchImp()->m_gradientValues = values;
    return Kcad::eOk;
}

// ---- Loops ---------------------------------------------------------------------------------------

int TbDbHatch::numLoops() const
{
    assertReadEnabled();
    return static_cast<int>(hatchImp()->m_loops.size());
}

int TbDbHatch::loopTypeAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(hatchImp()->m_loops.size()))
        return 0;
    return hatchImp()->m_loops[static_cast<size_t>(index)].type;
}

Kcad::ErrorStatus TbDbHatch::appendLoop(
    int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges)
{
    assertWriteEnabled();
    if (vertices.isEmpty())
        return Kcad::eInvalidInput;
    TbDbHatchImp::Loop loop;
    loop.type = loopType | kPolylineLoop;
    loop.vertices = vertices;
    for (int i = 0; i < vertices.length() && i < bulges.length(); ++i)
        loop.bulges.append(bulges[i]);
    hatchImp()->m_loops.push_back(std::move(loop));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::appendLoop(int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes)
{
    assertWriteEnabled();
    if (curves.isEmpty() || curves.length() != edgeTypes.length())
        return Kcad::eInvalidInput;
    TbDbHatchImp::Loop loop;
    loop.type = loopType & ~kPolylineLoop;
    for (int i = 0; i < curves.length(); ++i)
        loop.curves.emplace_back(curves[i]);
    loop.edgeTypes = edgeTypes;
    hatchImp()->m_loops.push_back(std::move(loop));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::getLoopAt(
    int index, int& loopType, TbArray<TbGePoint2d>& vertices, TbArray<double>& bulges) const
{
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(hatchImp()->m_loops.size()))
        return Kcad::eInvalidIndex;
    const TbDbHatchImp::Loop& loop = hatchImp()->m_loops[static_cast<size_t>(index)];
    if ((loop.type & kPolylineLoop) == 0)
        return Kcad::eInvalidInput;
    loopType = loop.type;
    vertices = loop.vertices;
    bulges = loop.bulges;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::getLoopAt(
    int index, int& loopType, TbArray<TbGeCurve2d*>& curves, TbArray<int>& edgeTypes) const
{
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(hatchImp()->m_loops.size()))
        return Kcad::eInvalidIndex;
    const TbDbHatchImp::Loop& loop = hatchImp()->m_loops[static_cast<size_t>(index)];
    if ((loop.type & kPolylineLoop) != 0)
        return Kcad::eInvalidInput;
    loopType = loop.type;
    curves.setLogicalLength(0);
    for (const std::unique_ptr<TbGeCurve2d>& curve : loop.curves)
        curves.append(curve.get());
    edgeTypes = loop.edgeTypes;
    return Kcad::eOk;
}

// ---- Definition lines ----------------------------------------------------------------------------

int TbDbHatch::numPatternDefinitions() const
{
    assertReadEnabled();
    return static_cast<int>(hatchImp()->m_patternLines.size());
}

Kcad::ErrorStatus TbDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
    double& offsetX, double& offsetY, TbArray<double>& dashes) const
{
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(hatchImp()->m_patternLines.size()))
        return Kcad::eInvalidIndex;
    const TbDbHatchImp::PatternLine& line = hatchImp()->m_patternLines[static_cast<size_t>(index)];
    angle = line.angle;
    baseX = line.baseX;
    baseY = line.baseY;
    offsetX = line.offsetX;
    offsetY = line.offsetY;
    dashes.setLogicalLength(0);
    for (float dash : line.dashes)
        dashes.append(dash);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::addPatternDefinition(
    double angle, double baseX, double baseY, double offsetX, double offsetY, const TbArray<double>& dashes)
{
    assertWriteEnabled();
    TbDbHatchImp::PatternLine line;
    line.angle = KvNarrowToFloat(angle);
    line.baseX = KvNarrowToFloat(baseX);
    line.baseY = KvNarrowToFloat(baseY);
    line.offsetX = KvNarrowToFloat(offsetX);
    line.offsetY = KvNarrowToFloat(offsetY);
    for (int i = 0; i < dashes.length(); ++i)
        line.dashes.push_back(KvNarrowToFloat(dashes[i]));
    hatchImp()->m_patternLines.push_back(std::move(line));
    return Kcad::eOk;
}
