/*
 * Appends hatch segments to the caller's list, sending both ends through the matrix first when one
 * is given.
 */
#include "database/curves/CHpFillLineVector.h"

#include "database/curves/TbDbHatch.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"

CHpFillLineVector::CHpFillLineVector(std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix, double z)
    : m_out(out)
    , m_matrix(matrix)
    , m_z(z)
{
}

bool CHpFillLineVector::AddLineSeg(TbGePoint2d from, TbGePoint2d to)
{
    // Tested before the append, so a list holding exactly kMaxFillLine segments still takes one
    // more and then refuses.
    if (m_out->size() > TbDbHatchImp::kMaxFillLine)
        return false;
    if (m_matrix != nullptr) {
        TbGePoint3d a(from.x, from.y, m_z);
        TbGePoint3d b(to.x, to.y, m_z);
        a.transformBy(*m_matrix);
        b.transformBy(*m_matrix);
        from.set(a.x, a.y);
        to.set(b.x, b.y);
    }
    m_out->push_back(Kv::stuLineSeg { from.x, from.y, to.x, to.y });
    return true;
}
