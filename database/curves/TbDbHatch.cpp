#include "database/curves/TbDbHatch.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbSplineImp.h"
#include "foundation/KvFloat.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <strings.h>

TB_DEFINE_MEMBERS(TbDbHatch)

const char* const TbDbHatchImp::kSolidFillPatternName = "SOLID";

namespace {

constexpr int kPolylineLoop = 2;

// The status of a loop index without loop, or of a loop of the other kind.
constexpr Kcad::ErrorStatus kNoSuchLoop = static_cast<Kcad::ErrorStatus>(2);

using stuLoopData = TbDbHatchImp::stuLoopData;

// A polyline loop of the vertices with one bulge each: the given one where there is one, else 0.
std::unique_ptr<stuLoopData> polylineLoop(int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges)
{
    auto loop = std::make_unique<stuLoopData>();
    loop->kind = TbDbHatchImp::kPolylineLoopKind;
    loop->loopType = static_cast<int8_t>(loopType | kPolylineLoop);
    loop->vertices = vertices;
    for (int i = 0; i < vertices.length(); ++i)
        loop->bulges.append(i < bulges.length() ? bulges[i] : 0.0);
    return loop;
}

// Whether the curves and edge types make an edge loop: as many of each, at least one, no null
// curve, every type one with curve data.
bool validEdges(const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes)
{
    if (curves.isEmpty() || curves.length() != edgeTypes.length())
        return false;
    for (int i = 0; i < curves.length(); ++i) {
        if (curves[i] == nullptr || !TbDbHatchImp::IsEdgeType(edgeTypes[i]))
            return false;
    }
    return true;
}

// An edge loop taking the curves over; the caller has checked them with validEdges.
std::unique_ptr<stuLoopData> edgeLoop(int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes)
{
    auto loop = std::make_unique<stuLoopData>();
    loop->kind = TbDbHatchImp::kEdgeLoopKind;
    loop->loopType = static_cast<int8_t>(loopType & ~kPolylineLoop);
    for (int i = 0; i < curves.length(); ++i)
        loop->curves.emplace_back(curves[i]);
    loop->edgeTypes = edgeTypes;
    return loop;
}

// Runs the writes in order until one fails; the first failure's status.
class Writes {
public:
    explicit Writes(TbDbDwgFiler* filer)
        : m_filer(filer)
    {
    }
    template <class Call> Writes& operator()(Call call)
    {
        if (m_status == Kcad::eOk)
            m_status = call(m_filer);
        return *this;
    }
    Kcad::ErrorStatus status() const { return m_status; }

private:
    TbDbDwgFiler* m_filer;
    Kcad::ErrorStatus m_status = Kcad::eOk;
};

Kcad::ErrorStatus writeEdge(TbDbDwgFiler* filer, int edgeType, const TbGeCurve2d* curve)
{
    Writes w(filer);
    w([&](TbDbDwgFiler* f) { return f->writeInt8(static_cast<signed char>(edgeType)); });
    switch (edgeType) {
    case 1: {
        const auto* line = static_cast<const TbGeLineSeg2d*>(curve);
        w([&](TbDbDwgFiler* f) { return f->writePoint2d(line->startPoint()); });
        w([&](TbDbDwgFiler* f) { return f->writePoint2d(line->endPoint()); });
        break;
    }
    case 2: {
        const auto* arc = static_cast<const TbGeCircArc2d*>(curve);
        w([&](TbDbDwgFiler* f) { return f->writePoint2d(arc->center()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->radius()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->startAng()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->endAng()); });
        w([&](TbDbDwgFiler* f) { return f->writeInt8(arc->isClockWise() ? 1 : 0); });
        break;
    }
    case 3: {
        const auto* arc = static_cast<const TbGeEllipArc2d*>(curve);
        w([&](TbDbDwgFiler* f) { return f->writePoint2d(arc->center()); });
        w([&](TbDbDwgFiler* f) { return f->writeVector2d(arc->majorAxis()); });
        w([&](TbDbDwgFiler* f) { return f->writeVector2d(arc->minorAxis()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->majorRadius()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->minorRadius()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->startAng()); });
        w([&](TbDbDwgFiler* f) { return f->writeReal(arc->endAng()); });
        break;
    }
    case 4:
        w([&](TbDbDwgFiler* f) {
            return TbDbSplineImp::StaticDwgOutFields(f, static_cast<const TbGeNurbCurve2d*>(curve));
        });
        break;
    default:
        break;
    }
    return w.status();
}

// The curve of one edge read from the filer: null with the filer's status when a value is missing.
Kcad::ErrorStatus readEdge(TbDbDwgFiler* filer, int edgeType, std::unique_ptr<TbGeCurve2d>& curve)
{
    Kcad::ErrorStatus status = Kcad::eOk;
    const auto read = [&](auto call) {
        if (status == Kcad::eOk)
            status = call();
    };
    switch (edgeType) {
    case 1: {
        TbGePoint2d start;
        TbGePoint2d end;
        read([&] { return filer->readPoint2d(&start); });
        read([&] { return filer->readPoint2d(&end); });
        if (status == Kcad::eOk)
            curve = std::make_unique<TbGeLineSeg2d>(start, end);
        break;
    }
    case 2: {
        TbGePoint2d centre;
        double radius = 1.0;
        double startAngle = 0.0;
        double endAngle = 1.0;
        signed char clockwise = 0;
        read([&] { return filer->readPoint2d(&centre); });
        read([&] { return filer->readReal(&radius); });
        read([&] { return filer->readReal(&startAngle); });
        read([&] { return filer->readReal(&endAngle); });
        read([&] { return filer->readInt8(&clockwise); });
        if (status == Kcad::eOk)
            curve = std::make_unique<TbGeCircArc2d>(
                centre, radius, startAngle, endAngle, TbGeVector2d::kXAxis, clockwise == 1);
        break;
    }
    case 3: {
        TbGePoint2d centre;
        TbGeVector2d majorAxis;
        TbGeVector2d minorAxis;
        double majorRadius = 1.0;
        double minorRadius = 1.0;
        double startAngle = 0.0;
        double endAngle = 1.0;
        read([&] { return filer->readPoint2d(&centre); });
        read([&] { return filer->readVector2d(&majorAxis); });
        read([&] { return filer->readVector2d(&minorAxis); });
        read([&] { return filer->readReal(&majorRadius); });
        read([&] { return filer->readReal(&minorRadius); });
        read([&] { return filer->readReal(&startAngle); });
        read([&] { return filer->readReal(&endAngle); });
        if (status == Kcad::eOk)
            curve = std::make_unique<TbGeEllipArc2d>(
                centre, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
        break;
    }
    case 4: {
        auto spline = std::make_unique<TbGeNurbCurve2d>();
        status = TbDbSplineImp::StaticDwgInFields(filer, spline.get());
        if (status == Kcad::eOk)
            curve = std::move(spline);
        break;
    }
    default:
        break;
    }
    return status;
}

// The bits of the flags byte.
constexpr signed char kPatternDoubleBit = 1;
constexpr signed char kOneColorModeBit = 2;

} // namespace

// ---- Implementation ------------------------------------------------------------------------------

TbDbHatchImp::TbDbHatchImp(TbDbHatch* hatch)
    : TbDbEntityImpODDrawing(hatch)
{
}

TbDbHatchImp::~TbDbHatchImp() = default;

Kcad::ErrorStatus TbDbHatchImp::CheckRecordCounts() const
{
    if (m_gradientColors.length() > static_cast<int>(kMaxGradientEntries)
        || m_gradientValues.size() > kMaxGradientEntries || m_patternLines.size() > kMaxPatternLines)
        return Kcad::eInvalidInput;
    for (const stuFillLine& line : m_patternLines) {
        if (line.dashes.size() > kMaxDashes)
            return Kcad::eInvalidInput;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatchImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus counts = CheckRecordCounts();
    if (counts != Kcad::eOk)
        return counts;
    Writes w(filer);
    const int packed = (m_gradientType & 3) * 64 + (m_objectType & 3) * 16 + (m_hatchStyle & 3) * 4 + (m_patternType & 3);
    w([&](TbDbDwgFiler* f) { return f->writeInt8(static_cast<signed char>(packed)); });
    w([&](TbDbDwgFiler* f) { return f->writeStringVar(m_patternName); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_patternAngle); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_patternScale); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_patternSpace); });
    const signed char flags = static_cast<signed char>(
        (m_patternDouble ? kPatternDoubleBit : 0) | (m_oneColorMode ? kOneColorModeBit : 0));
    w([&](TbDbDwgFiler* f) { return f->writeInt8(flags); });
    w([&](TbDbDwgFiler* f) { return f->writeStringVar(m_gradientName); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_gradientAngle); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_shadeTint); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_gradientShift); });
    w([&](TbDbDwgFiler* f) { return f->writeInt16(static_cast<short>(m_patternLines.size())); });
    for (const stuFillLine& line : m_patternLines) {
        for (const float value : { line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY })
            w([&](TbDbDwgFiler* f) { return f->writeReal(value); });
        w([&](TbDbDwgFiler* f) { return f->writeInt16(static_cast<short>(line.dashes.size())); });
        for (const float dash : line.dashes)
            w([&](TbDbDwgFiler* f) { return f->writeReal(dash); });
    }
    for (const std::unique_ptr<stuLoopData>& loop : m_loops) {
        w([&](TbDbDwgFiler* f) { return f->writeInt8(loop->kind); });
        w([&](TbDbDwgFiler* f) { return f->writeInt8(loop->loopType); });
        if (loop->kind == kPolylineLoopKind) {
            w([&](TbDbDwgFiler* f) { return f->writeInt32(loop->bulges.length()); });
            for (int i = 0; i < loop->bulges.length(); ++i) {
                w([&](TbDbDwgFiler* f) { return f->writePoint2d(loop->vertices[i]); });
                w([&](TbDbDwgFiler* f) { return f->writeReal(loop->bulges[i]); });
            }
        } else {
            w([&](TbDbDwgFiler* f) { return f->writeInt32(loop->edgeTypes.length()); });
            for (int i = 0; i < loop->edgeTypes.length(); ++i)
                w([&](TbDbDwgFiler* f) { return writeEdge(f, loop->edgeTypes[i], loop->curves[static_cast<size_t>(i)].get()); });
        }
    }
    w([&](TbDbDwgFiler* f) { return f->writeInt8(kEndOfLoops); });
    w([&](TbDbDwgFiler* f) { return f->writeReal(m_pixelSize); });
    w([&](TbDbDwgFiler* f) { return f->writeInt8(static_cast<signed char>(m_gradientColors.length())); });
    for (int i = 0; i < m_gradientColors.length(); ++i)
        w([&](TbDbDwgFiler* f) { return f->writeColor(m_gradientColors[i]); });
    w([&](TbDbDwgFiler* f) { return f->writeInt8(static_cast<signed char>(m_gradientValues.size())); });
    for (const float value : m_gradientValues)
        w([&](TbDbDwgFiler* f) { return f->writeReal(value); });
    w([&](TbDbDwgFiler* f) { return f->writeStringVar(m_materialFile); });
    if (filer->getEntityFileVersion() > 1)
        w([&](TbDbDwgFiler* f) { return f->writeDouble(m_elevation); });
    return w.status();
}

Kcad::ErrorStatus TbDbHatchImp::dwgInFields(TbDbDwgFiler* filer)
{
    m_loops.clear();
    m_patternLines.clear();
    Kcad::ErrorStatus status = Kcad::eOk;
    const auto read = [&](auto call) {
        if (status == Kcad::eOk)
            status = call();
        return status == Kcad::eOk;
    };
    // A real read into a float field.
    const auto readFloat = [&](float& field) {
        double value = field;
        if (read([&] { return filer->readReal(&value); }))
            field = KvNarrowToFloat(value);
        return status == Kcad::eOk;
    };

    signed char packed = 0;
    if (!read([&] { return filer->readInt8(&packed); }))
        return status;
    m_patternType = static_cast<int8_t>(packed & 3);
    m_hatchStyle = static_cast<int8_t>((packed >> 2) & 3);
    m_objectType = static_cast<int8_t>((packed >> 4) & 3);
    m_gradientType = static_cast<int8_t>((packed >> 6) & 3);
    signed char flags = 0;
    if (!read([&] { return filer->readStringVar(m_patternName); }) || !readFloat(m_patternAngle)
        || !readFloat(m_patternScale) || !readFloat(m_patternSpace) || !read([&] { return filer->readInt8(&flags); }))
        return status;
    m_patternDouble = (flags & kPatternDoubleBit) != 0;
    m_oneColorMode = (flags & kOneColorModeBit) != 0;
    if (!read([&] { return filer->readStringVar(m_gradientName); }) || !readFloat(m_gradientAngle)
        || !readFloat(m_shadeTint) || !readFloat(m_gradientShift))
        return status;

    // Counts come from the record: each item is read before it is kept, so a count larger than the
    // data ends with the first failed read.
    short lineCount = 0;
    if (!read([&] { return filer->readInt16(&lineCount); }))
        return status;
    for (short i = 0; i < lineCount; ++i) {
        stuFillLine line;
        short dashCount = 0;
        if (!readFloat(line.angle) || !readFloat(line.baseX) || !readFloat(line.baseY) || !readFloat(line.offsetX)
            || !readFloat(line.offsetY) || !read([&] { return filer->readInt16(&dashCount); }))
            return status;
        for (short d = 0; d < dashCount; ++d) {
            float dash = 1.0f;
            if (!readFloat(dash))
                return status;
            line.dashes.push_back(dash);
        }
        m_patternLines.push_back(std::move(line));
    }

    for (;;) {
        signed char kind = kEndOfLoops;
        if (!read([&] { return filer->readInt8(&kind); }))
            return status;
        if (kind == kEndOfLoops)
            break;
        if (kind != kPolylineLoopKind && kind != kEdgeLoopKind)
            continue;
        auto loop = std::make_unique<stuLoopData>();
        loop->kind = kind;
        signed char loopType = 0;
        int count = 0;
        if (!read([&] { return filer->readInt8(&loopType); }) || !read([&] { return filer->readInt32(&count); }))
            return status;
        loop->loopType = loopType;
        if (kind == kPolylineLoopKind) {
            for (int i = 0; i < count; ++i) {
                TbGePoint2d vertex;
                double bulge = 0.0;
                if (!read([&] { return filer->readPoint2d(&vertex); }) || !read([&] { return filer->readReal(&bulge); }))
                    return status;
                loop->vertices.append(vertex);
                loop->bulges.append(bulge);
            }
            m_loops.push_back(std::move(loop));
            continue;
        }
        // An edge loop joins the hatch at once; an edge type without curve data adds neither type
        // nor curve, so the two lists stay one length.
        stuLoopData& edges = *loop;
        m_loops.push_back(std::move(loop));
        for (int i = 0; i < count; ++i) {
            signed char edgeType = 0;
            if (!read([&] { return filer->readInt8(&edgeType); }))
                return status;
            if (!IsEdgeType(edgeType))
                continue;
            std::unique_ptr<TbGeCurve2d> curve;
            if (!read([&] { return readEdge(filer, edgeType, curve); }))
                return status;
            edges.edgeTypes.append(edgeType);
            edges.curves.push_back(std::move(curve));
        }
    }

    if (!readFloat(m_pixelSize))
        return status;
    signed char colourCount = 0;
    if (!read([&] { return filer->readInt8(&colourCount); }))
        return status;
    m_gradientColors.setLogicalLength(0);
    for (int i = 0; i < colourCount; ++i) {
        TbCmColor colour; // explicit black, opaque, when the filer gives nothing
        if (!read([&] { return filer->readColor(colour); }))
            return status;
        m_gradientColors.append(colour);
    }
    signed char valueCount = 0;
    if (!read([&] { return filer->readInt8(&valueCount); }))
        return status;
    m_gradientValues.clear();
    for (int i = 0; i < valueCount; ++i) {
        float value = 0.0f;
        if (!readFloat(value))
            return status;
        m_gradientValues.push_back(value);
    }
    if (!read([&] { return filer->readStringVar(m_materialFile); }))
        return status;
    m_elevation = 0.0f;
    if (filer->getEntityFileVersion() > 1) {
        double elevation = 0.0;
        if (!read([&] { return filer->readDouble(&elevation); }))
            return status;
        m_elevation = KvNarrowToFloat(elevation);
    }
    return Kcad::eOk;
}

// ---- Public object --------------------------------------------------------------------------------

TbRxObject* makeTbDbHatch()
{
    return new TbDbHatch();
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

Kcad::ErrorStatus TbDbHatch::dwgOutFields(TbDbDwgFiler* filer) const
{
    // A hatch the record cannot hold writes nothing at all.
    if (filer != nullptr) {
        const Kcad::ErrorStatus counts = hatchImp()->CheckRecordCounts();
        if (counts != Kcad::eOk)
            return counts;
    }
    Kcad::ErrorStatus status = TbDbEntity::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    if ((status = hatchImp()->dwgOutFields(filer)) != Kcad::eOk)
        return status;
    return dwgOutFieldsForExDrawingEntity(filer, 4);
}

Kcad::ErrorStatus TbDbHatch::dwgInFields(TbDbDwgFiler* filer)
{
    Kcad::ErrorStatus status = TbDbEntity::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    if ((status = hatchImp()->dwgInFields(filer)) != Kcad::eOk)
        return status;
    return dwgInFieldsForExDrawingEntity(filer, 4);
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
    hatchImp()->m_hatchStyle = static_cast<int8_t>(style);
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
    hatchImp()->m_objectType = static_cast<int8_t>(type);
    return Kcad::eOk;
}

bool TbDbHatch::isGradient() const
{
    assertReadEnabled();
    return hatchImp()->m_objectType == kGradientObject;
}

bool TbDbHatch::isHatch() const
{
    assertReadEnabled();
    return hatchImp()->m_objectType == kHatchObject;
}

int TbDbHatch::patternType() const
{
    assertReadEnabled();
    return hatchImp()->m_patternType;
}

KvStringA TbDbHatch::patternName() const
{
    assertReadEnabled();
    return hatchImp()->m_patternName.GetString();
}

Kcad::ErrorStatus TbDbHatch::setPattern(int type, const char* name)
{
    assertWriteEnabled();
    hatchImp()->m_patternType = static_cast<int8_t>(type);
    hatchImp()->m_patternName.SetString(name);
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
    hatchImp()->m_patternAngle = KvNarrowToFloat(angle);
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
    hatchImp()->m_patternScale = KvNarrowToFloat(scale);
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
    hatchImp()->m_patternSpace = KvNarrowToFloat(space);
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
    hatchImp()->m_pixelSize = KvNarrowToFloat(size);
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
    hatchImp()->m_elevation = KvNarrowToFloat(elevation);
    return Kcad::eOk;
}

KvStringA TbDbHatch::materialFile() const
{
    assertReadEnabled();
    return hatchImp()->m_materialFile.GetString();
}

void TbDbHatch::setMaterialFile(const char* file)
{
    assertWriteEnabled();
    hatchImp()->m_materialFile.SetString(file);
}

bool TbDbHatch::isSolid() const
{
    assertReadEnabled();
    return hatchImp()->isSolid();
}

bool TbDbHatchImp::isSolid() const
{
    return m_patternName.Length() >= 5 && strncasecmp(m_patternName.GetString(), kSolidFillPatternName, 5) == 0;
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
    return hatchImp()->m_gradientName.GetString();
}

Kcad::ErrorStatus TbDbHatch::setGradient(int type, const char* name)
{
    assertWriteEnabled();
    hatchImp()->m_gradientType = static_cast<int8_t>(type);
    hatchImp()->m_gradientName.SetString(name);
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
    hatchImp()->m_gradientAngle = KvNarrowToFloat(angle);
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
    hatchImp()->m_gradientShift = KvNarrowToFloat(shift);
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
    hatchImp()->m_shadeTint = KvNarrowToFloat(value);
    return Kcad::eOk;
}

void TbDbHatch::getGradientColors(TbArray<TbCmColor>& colours, TbArray<double>& values) const
{
    assertReadEnabled();
    colours = hatchImp()->m_gradientColors;
    values.setLogicalLength(0);
    for (const float value : hatchImp()->m_gradientValues)
        values.append(value);
}

Kcad::ErrorStatus TbDbHatch::setGradientColors(const TbArray<TbCmColor>& colours, const TbArray<double>& values)
{
    assertWriteEnabled();
    hatchImp()->m_gradientColors = colours;
    hatchImp()->m_gradientValues.clear();
    for (int i = 0; i < values.length(); ++i)
        hatchImp()->m_gradientValues.push_back(KvNarrowToFloat(values[i]));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::getGradientColors(unsigned int&, TbCmColor*&, double*&) const
{
    return Kcad::eNotAvailable;
}

Kcad::ErrorStatus TbDbHatch::setGradientColors(unsigned int, TbCmColor*, double*)
{
    return Kcad::eNotAvailable;
}

Kcad::ErrorStatus TbDbHatch::evaluateGradientColorAt(double, TbCmColor&) const
{
    return Kcad::eNotAvailable;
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
    // The flags byte as it was given: a set bit 7 stays the flag 128.
    return static_cast<uint8_t>(hatchImp()->m_loops[static_cast<size_t>(index)]->loopType);
}

Kcad::ErrorStatus TbDbHatch::appendLoop(
    int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges)
{
    assertWriteEnabled();
    if (vertices.isEmpty())
        return Kcad::eInvalidInput;
    hatchImp()->m_loops.push_back(polylineLoop(loopType, vertices, bulges));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::appendLoop(int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes)
{
    assertWriteEnabled();
    if (!validEdges(curves, edgeTypes))
        return Kcad::eInvalidInput;
    hatchImp()->m_loops.push_back(edgeLoop(loopType, curves, edgeTypes));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::setLoopAt(
    int index, int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges)
{
    assertWriteEnabled();
    if (vertices.isEmpty())
        return Kcad::eInvalidInput;
    auto& loops = hatchImp()->m_loops;
    if (index < 0 || index >= static_cast<int>(loops.size()))
        return kNoSuchLoop;
    loops[static_cast<size_t>(index)] = polylineLoop(loopType, vertices, bulges);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::setLoopAt(
    int index, int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes)
{
    assertWriteEnabled();
    if (!validEdges(curves, edgeTypes))
        return Kcad::eInvalidInput;
    auto& loops = hatchImp()->m_loops;
    if (index < 0 || index >= static_cast<int>(loops.size()))
        return kNoSuchLoop;
    loops[static_cast<size_t>(index)] = edgeLoop(loopType, curves, edgeTypes);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::removeLoopAt(int index)
{
    assertWriteEnabled();
    auto& loops = hatchImp()->m_loops;
    if (index < 0 || index >= static_cast<int>(loops.size()))
        return kNoSuchLoop;
    loops.erase(loops.begin() + index);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::removeAllLoop()
{
    assertWriteEnabled();
    hatchImp()->m_loops.clear();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::getLoopAt(
    int index, int& loopType, TbArray<TbGePoint2d>& vertices, TbArray<double>& bulges) const
{
    assertReadEnabled();
    const auto& loops = hatchImp()->m_loops;
    if (index < 0 || index >= static_cast<int>(loops.size()))
        return kNoSuchLoop;
    const stuLoopData& loop = *loops[static_cast<size_t>(index)];
    if (loop.kind != TbDbHatchImp::kPolylineLoopKind)
        return kNoSuchLoop;
    loopType = static_cast<uint8_t>(loop.loopType);
    vertices = loop.vertices;
    bulges = loop.bulges;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::getLoopAt(
    int index, int& loopType, TbArray<TbGeCurve2d*>& curves, TbArray<int>& edgeTypes) const
{
    assertReadEnabled();
    const auto& loops = hatchImp()->m_loops;
    if (index < 0 || index >= static_cast<int>(loops.size()))
        return kNoSuchLoop;
    const stuLoopData& loop = *loops[static_cast<size_t>(index)];
    if (loop.kind != TbDbHatchImp::kEdgeLoopKind)
        return kNoSuchLoop;
    loopType = static_cast<uint8_t>(loop.loopType);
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
        return Kcad::eInvalidInput;
    const TbDbHatchImp::stuFillLine& line = hatchImp()->m_patternLines[static_cast<size_t>(index)];
    angle = line.angle;
    baseX = line.baseX;
    baseY = line.baseY;
    offsetX = line.offsetX;
    offsetY = line.offsetY;
    for (const float dash : line.dashes)
        dashes.append(dash);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbHatch::addPatternDefinition(
    double angle, double baseX, double baseY, double offsetX, double offsetY, const TbArray<double>& dashes)
{
    assertWriteEnabled();
    TbDbHatchImp::stuFillLine line;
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

Kcad::ErrorStatus TbDbHatch::clearPatternDefinition()
{
    assertWriteEnabled();
    hatchImp()->m_patternLines.clear();
    return Kcad::eOk;
}

void TbDbHatch::ScalePattern(double factor)
{
    assertWriteEnabled();
    const auto scaled = [factor](float value) { return KvNarrowToFloat(value * factor); };
    for (TbDbHatchImp::stuFillLine& line : hatchImp()->m_patternLines) {
        line.baseX = scaled(line.baseX);
        line.baseY = scaled(line.baseY);
        line.offsetX = scaled(line.offsetX);
        line.offsetY = scaled(line.offsetY);
        for (float& dash : line.dashes)
            dash = scaled(dash);
    }
}
