#include "database/curves/CHpCreate.h"

#include "database/curves/CHpFillLineVector.h"
#include "database/curves/CHpInstance.h"
#include "database/curves/CHpLineStyle.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace {

// Line indexes are kept well inside 64 bits so that first + k never overflows.
constexpr double kIndexLimit = 4.0e18;

// A family of parallel lines across a box: the unit normal (turned so that the offset's component
// along it is not negative), the spacing used and the step from one line to the next, and the
// index range of the lines that cross the box.
struct Family {
    TbGeVector2d normal;
    double spacing = 0.0;
    TbGeVector2d step;
    double first = 0.0;
    double last = 0.0;
    bool fits = false;
    bool crosses = false;
};

Family familyOf(const TbGePoint2d& base, const TbGeVector2d& offset, const TbGeVector2d& direction, double minX,
    double minY, double maxX, double maxY)
{
    Family family;
    family.normal = TbGeVector2d(-direction.y, direction.x);
    double spacing = offset.x * family.normal.x + offset.y * family.normal.y;
    if (spacing < 0.0) {
        family.normal = -family.normal;
        spacing = -spacing;
    }
    const TbGeVector2d& n = family.normal;
    const double corners[4] { minX * n.x + minY * n.y, maxX * n.x + minY * n.y, maxX * n.x + maxY * n.y,
        minX * n.x + maxY * n.y };
    const double lo = *std::min_element(corners, corners + 4);
    const double hi = *std::max_element(corners, corners + 4);
    family.spacing = spacing;
    family.step = offset;
    // Denser than the line limit across the box: the lines are laid at the spacing that covers the
    // box with the limit, keeping the offset's shift along the lines.
    const double widest = static_cast<double>(CHpCreate::kMaxLines - 1);
    if (!(spacing * widest >= hi - lo)) {
        family.spacing = (hi - lo) / widest;
        const double along = offset.x * direction.x + offset.y * direction.y;
        family.step = n * family.spacing + direction * along;
    }
    const double baseProjection = base.x * n.x + base.y * n.y;
    family.first = std::ceil((lo - baseProjection) / family.spacing);
    family.last = std::floor((hi - baseProjection) / family.spacing);
    family.fits = std::isfinite(family.first) && std::isfinite(family.last) && std::fabs(family.first) < kIndexLimit
        && std::fabs(family.last) < kIndexLimit;
    if (family.fits) {
        family.last = std::min(family.last, family.first + widest);
        family.crosses = family.first <= family.last;
    }
    return family;
}

TbGeVector2d directionOf(float angle)
{
    return TbGeVector2d(std::cos(angle), std::sin(angle));
}

TbGeVector2d turned(const TbGeVector2d& v)
{
    return TbGeVector2d(-v.y, v.x);
}

bool finite(const TbGePoint2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool allFinite(const std::vector<TbArray<TbGePoint2d>>& chains)
{
    for (const TbArray<TbGePoint2d>& chain : chains) {
        for (int i = 0; i < chain.length(); ++i) {
            if (!finite(chain[i]))
                return false;
        }
    }
    return true;
}

// Every value finite, and every family's indexes within bounds.
bool generable(const std::vector<TbDbHatchImp::stuFillLine>& lines, bool doubleHatch, double minX, double minY,
    double maxX, double maxY)
{
    for (const TbDbHatchImp::stuFillLine& line : lines) {
        if (!std::isfinite(line.angle) || !std::isfinite(line.baseX) || !std::isfinite(line.baseY)
            || !std::isfinite(line.offsetX) || !std::isfinite(line.offsetY))
            return false;
        for (size_t i = 0; i < line.dashes.size() && i < static_cast<size_t>(CHpCreate::kMaxDashes); ++i) {
            if (!std::isfinite(line.dashes[i]))
                return false;
        }
        const TbGePoint2d base(line.baseX, line.baseY);
        const TbGeVector2d offset(line.offsetX, line.offsetY);
        const TbGeVector2d direction = directionOf(line.angle);
        if (!familyOf(base, offset, direction, minX, minY, maxX, maxY).fits)
            return false;
        if (doubleHatch && !familyOf(base, turned(offset), turned(direction), minX, minY, maxX, maxY).fits)
            return false;
    }
    return true;
}

} // namespace

bool CHpCreate::Do(const std::vector<TbGiGraphUnitBuilder::stuLoop>& loops, std::vector<TbArray<TbGePoint2d>>& chains,
    std::vector<TbArray<TbGePoint2d>>& blocks, double minX, double minY, double maxX, double maxY,
    const std::vector<TbDbHatchImp::stuFillLine>* lines, std::vector<Kv::stuLineSeg>* out,
    const TbGeMatrix3d* matrix, bool doubleHatch, double z)
{
    if (loops.empty() || lines == nullptr || out == nullptr)
        return false;
    for (const double value : { minX, minY, maxX, maxY, z }) {
        if (!std::isfinite(value))
            return false;
    }
    if (!(std::fabs(maxX - minX) > 1e-10) || !(std::fabs(maxY - minY) > 1e-10))
        return false;
    if (matrix != nullptr) {
        for (const auto& row : matrix->entry) {
            for (const double value : row) {
                if (!std::isfinite(value))
                    return false;
            }
        }
    }
    if (!allFinite(chains) || !allFinite(blocks) || !generable(*lines, doubleHatch, minX, minY, maxX, maxY))
        return false;
    out->clear();
    CHpCreate generator(loops, chains, blocks, lines, minX, minY, maxX, maxY, 1e-6);
    return generator.Generate(out, matrix, doubleHatch, z);
}

CHpCreate::CHpCreate(const std::vector<TbGiGraphUnitBuilder::stuLoop>& loops, std::vector<TbArray<TbGePoint2d>>& chains,
    std::vector<TbArray<TbGePoint2d>>& blocks, const std::vector<TbDbHatchImp::stuFillLine>* lines, double minX,
    double minY, double maxX, double maxY, double tolerance)
    : m_tolerance(tolerance)
    , m_loops(loops)
    , m_chains(chains)
    , m_blocks(blocks)
    , m_lines(lines)
    , m_minX(std::min(minX, maxX))
    , m_maxX(std::max(minX, maxX))
    , m_minY(std::min(minY, maxY))
    , m_maxY(std::max(minY, maxY))
{
}

CHpCreate::~CHpCreate() = default;

bool CHpCreate::Generate(std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix, bool doubleHatch, double z)
{
    CHpFillLineVector sink(out, matrix, z);
    m_sink = &sink;
    bool result = false;
    for (const TbDbHatchImp::stuFillLine& line : *m_lines) {
        const size_t count = std::min(line.dashes.size(), static_cast<size_t>(kMaxDashes));
        const std::vector<double> dashes(line.dashes.begin(), line.dashes.begin() + static_cast<long>(count));
        m_base = TbGePoint2d(line.baseX, line.baseY);
        m_offset = TbGeVector2d(line.offsetX, line.offsetY);
        m_direction = directionOf(line.angle);
        if (count < 2) {
            m_style = std::make_unique<CHpSolid>();
        } else {
            bool ok = false;
            m_style = std::make_unique<CHpDash>(static_cast<int>(count), dashes.data(), ok);
            if (!ok) {
                m_style.reset();
                continue;
            }
        }
        if (DoOneLine()) {
            result = true;
            if (doubleHatch) {
                m_offset = turned(m_offset);
                m_direction = turned(m_direction);
                DoOneLine();
            }
        }
        m_style.reset();
    }
    m_sink = nullptr;
    return result;
}

bool CHpCreate::Reset()
{
    const Family family = familyOf(m_base, m_offset, m_direction, m_minX, m_minY, m_maxX, m_maxY);
    if (!family.fits || !family.crosses)
        return false;
    m_normal = family.normal;
    m_spacing = family.spacing;
    m_inverseSpacing = 1.0 / family.spacing;
    m_offset = family.step;
    m_baseProjection = m_base.x * m_normal.x + m_base.y * m_normal.y;
    m_first = static_cast<int64_t>(family.first);
    m_last = static_cast<int64_t>(family.last);
    return true;
}

bool CHpCreate::DoOneLine()
{
    const TbGeVector2d offset = m_offset;
    const bool reset = Reset();
    bool done = reset;
    if (reset) {
        const int64_t count = m_last - m_first + 1;
        m_instances.assign(static_cast<size_t>(count), CHpInstance());
        for (int64_t k = 0; k < count; ++k) {
            CHpInstance& instance = m_instances[static_cast<size_t>(k)];
            instance.Set(m_base + m_offset * static_cast<double>(m_first + k), m_direction, m_normal);
            instance.m_sink = m_sink;
        }
        done = Slice() && ClipAwayBlocks();
        for (size_t k = 0; done && k < m_instances.size(); ++k) {
            CHpInstance& instance = m_instances[k];
            if (instance.count < 2)
                continue;
            instance.m_cursor = 0;
            m_style->ResetForNewInstance(instance[0]);
            unsigned char finished = 0;
            while (done && finished == 0)
                done = m_style->DoOneSlice(m_direction, instance, finished);
        }
        m_instances.clear();
    }
    // The family's own step does not carry over to a second pass.
    m_offset = offset;
    return done;
}

void CHpCreate::LineRange(double h, double u, int64_t& low, int64_t& high) const
{
    const auto position = [this](double projection) {
        const double index = std::floor((projection - m_baseProjection) * m_inverseSpacing);
        return static_cast<int64_t>(std::clamp(index, static_cast<double>(m_first), static_cast<double>(m_last)))
            - m_first;
    };
    low = position(std::min(h, u));
    high = position(std::max(h, u));
}

bool CHpCreate::Slice()
{
    // Every line strictly between a segment's two lowest and highest lines is crossed: a boundary
    // certain to pass the limit fails before any work.
    int64_t certain = 0;
    for (const TbArray<TbGePoint2d>& chain : m_chains) {
        for (int j = 0; j + 1 < chain.length(); ++j) {
            int64_t low = 0;
            int64_t high = 0;
            LineRange(chain[j].x * m_normal.x + chain[j].y * m_normal.y,
                chain[j + 1].x * m_normal.x + chain[j + 1].y * m_normal.y, low, high);
            certain += std::max<int64_t>(0, high - low - 1);
            if (certain > kMaxCrossings)
                return false;
        }
    }
    int64_t crossings = 0;
    for (const TbArray<TbGePoint2d>& chain : m_chains) {
        for (int j = 0; j + 1 < chain.length(); ++j) {
            const TbGePoint2d& p0 = chain[j];
            const TbGePoint2d& p1 = chain[j + 1];
            const double h = p0.x * m_normal.x + p0.y * m_normal.y;
            const double u = p1.x * m_normal.x + p1.y * m_normal.y;
            int64_t low = 0;
            int64_t high = 0;
            LineRange(h, u, low, high);
            for (int64_t k = low; k <= high; ++k) {
                CHpInstance& instance = m_instances[static_cast<size_t>(k)];
                const int before = instance.count;
                if (!instance.Intersect(m_direction, p0, h, p1, u, m_tolerance))
                    return false;
                crossings += instance.count - before;
                if (crossings > kMaxCrossings)
                    return false;
            }
        }
    }
    for (CHpInstance& instance : m_instances) {
        instance.Sort();
        // An odd count means a boundary that is not closed on this line: its middle crossing goes.
        if (instance.count % 2 == 1)
            instance.Remove(instance.count / 2);
    }
    return true;
}

bool CHpCreate::ClipAwayBlocks()
{
    for (const TbArray<TbGePoint2d>& block : m_blocks) {
        if (block.length() != 5)
            continue;
        double projections[5];
        for (int i = 0; i < 5; ++i)
            projections[i] = block[i].x * m_normal.x + block[i].y * m_normal.y;
        int64_t low = 0;
        int64_t high = 0;
        LineRange(*std::min_element(projections, projections + 5), *std::max_element(projections, projections + 5),
            low, high);
        for (int64_t k = low; k <= high; ++k) {
            if (m_instances[static_cast<size_t>(k)].ClipAwayBlock(
                    m_direction, block.asArrayPtr(), projections, m_tolerance)
                != 0)
                return false;
        }
    }
    return true;
}

void CHpCreate::GetMinMax(const TbGeVector2d& v, double& min, double& max) const
{
    const double values[4] { m_minX * v.x + m_minY * v.y, m_maxX * v.x + m_minY * v.y, m_maxX * v.x + m_maxY * v.y,
        m_minX * v.x + m_maxY * v.y };
    min = *std::min_element(values, values + 4);
    max = *std::max_element(values, values + 4);
}

int64_t CHpCreate::Locate(const TbGePoint2d& p, double& projection, long& index) const
{
    projection = p.x * m_normal.x + p.y * m_normal.y;
    int64_t low = 0;
    int64_t high = 0;
    LineRange(projection, projection, low, high);
    index = static_cast<long>(low);
    return m_first;
}
