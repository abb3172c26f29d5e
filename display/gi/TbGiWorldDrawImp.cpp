#include "display/gi/TbGiWorldDrawImp.h"

#include "display/KvViewArx.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldGeometryImpWithEcs.h"

namespace {

// The mapping geometry of a pushEcs, the world draw's geometry while it lasts.
class EcsScope : public TbGiScope {
public:
    EcsScope(TbGiWorldDrawImp& draw, const TbGeMatrix3d& matrix, bool uniformScale, double scale)
        : m_draw(draw)
        , m_previous(draw.geometryImp())
        , m_mapping(*m_previous, matrix, uniformScale, scale)
    {
        m_draw.setGeometry(&m_mapping);
    }
    ~EcsScope() override { m_draw.setGeometry(m_previous); }

    const TbGeMatrix3d& composed() const { return m_mapping.GetEcsMatrix(); }

private:
    TbGiWorldDrawImp& m_draw;
    TbGiWorldGeometryImp* m_previous;
    TbGiWorldGeometryImpWithEcs m_mapping;
};

} // namespace

TB_GI_DEFINE_MEMBERS(TbGiWorldDrawImp, TbGiWorldDraw)

TbGiWorldDrawImp::TbGiWorldDrawImp(TbGiWorldGeometryImp* geometry, TbGiSubEntityTraitsImp* traits,
    TbApDocument* document, TbGiRegenType regenType, unsigned short flag)
    : m_geometry(geometry)
    , m_traits(traits)
    , m_document(document)
    , m_regenType(regenType)
    , m_flag(flag)
{
    if (geometry != nullptr)
        geometry->SetWordDraw(this);
}

TbGiWorldDrawImp::~TbGiWorldDrawImp() = default;

TbGiSubEntityTraits* TbGiWorldDrawImp::subEntityTraits() const
{
    return m_traits;
}

TbGiRegenType TbGiWorldDrawImp::regenType() const
{
    return m_regenType;
}

TbGiWorldGeometry* TbGiWorldDrawImp::geometry() const
{
    return m_geometry;
}

unsigned short TbGiWorldDrawImp::flag() const
{
    return m_flag;
}

void TbGiWorldDrawImp::setCurrentPostion(double x, double y)
{
    m_position[0] = x;
    m_position[1] = y;
}

TbGePoint2d TbGiWorldDrawImp::getCurrentPostion() const
{
    return TbGePoint2d(m_position[0], m_position[1]);
}

TbApDocument* TbGiWorldDrawImp::getTbApDocument() const
{
    return m_document;
}

std::unique_ptr<TbGiScope> TbGiWorldDrawImp::pushEcs(
    const TbGeMatrix3d& matrix, bool uniformScale, double scale, TbGeMatrix3d* composed)
{
    if (m_geometry == nullptr)
        return TbGiWorldDraw::pushEcs(matrix, uniformScale, scale, composed);
    auto scope = std::make_unique<EcsScope>(*this, matrix, uniformScale, scale);
    if (composed != nullptr)
        *composed = scope->composed();
    return scope;
}

bool TbGiWorldDrawImp::HasBlockRecordDisplaySpaces() const
{
    return KvViewArx::HasBlockRecordDisplaySpaces();
}
