#include "database/text/TriangleVectorizer.h"

#include "database/text/Contour.h"
#include "database/text/OptimizedHolderMemory.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cstdlib>
#include <type_traits>

namespace KvTTF {

static_assert(sizeof(TbGePoint2d) == 2 * sizeof(double) && std::is_standard_layout_v<TbGePoint2d>,
    "plane points are read by the partition as pairs of doubles");

TriangleVectorizer::TriangleVectorizer(std::vector<int>* output, int vertexCount, const TbGePoint3d* vertices)
    : output(output)
    , vertexCount(vertexCount)
    , vertices(vertices)
{
}

void TriangleVectorizer::triangleOut(const int* indexes, const TbGeVector3d*)
{
    output->insert(output->end(), { 3, indexes[0], indexes[1], indexes[2] });
}

TbGeVector3d TriangleVectorizer::FaceNormal(int count, const int* face) const
{
    // Fan triangles folding over the others are summed apart, so that a face that crosses itself
    // still gets the normal of its larger part.
    TbGeVector3d same;
    TbGeVector3d opposite;
    const TbGePoint3d& origin = vertices[face[0]];
    for (int k = 1; k + 1 < count; ++k) {
        const TbGeVector3d c = (vertices[face[k + 1]] - origin).crossProduct(vertices[face[k]] - origin);
        if (c.dotProduct(same) >= 0.0)
            same += c;
        else
            opposite += c;
    }
    TbGeVector3d sum = same + opposite;
    if (!sum.isZeroLength())
        return sum.normalize();
    return opposite.normalize();
}

bool TriangleVectorizer::isValidFace(int n, const int* face) const
{
    for (int at = 0; at < n;) {
        const long long count = std::llabs(face[at]);
        if (count > n - at - 1)
            return false;
        for (int i = 1; i <= count; ++i) {
            if (face[at + i] < 0 || face[at + i] >= vertexCount)
                return false;
        }
        at += int(count) + 1;
    }
    return true;
}

void TriangleVectorizer::shellFaceOut(int n, const int* face, const TbGeVector3d* normal)
{
    if (n < 1 || !isValidFace(n, face))
        return;
    // A face that starts with a hole loop takes that loop as its outer one.
    const int count = std::abs(face[0]);
    if (n == count + 1 && count == 3) {
        triangleOut(face + 1, normal);
        return;
    }
    const TbGeVector3d given = normal != nullptr ? *normal : TbGeVector3d::kZAxis;
    if (given.isZeroLength())
        return;
    const TbGeVector3d faceNormal = FaceNormal(count, face + 1);
    const TbGeVector3d& planeNormal = faceNormal.dotProduct(given) >= 0.0 ? given : faceNormal;
    if (n == count + 1 && count == 4 && convexQuadOut(face + 1, given))
        return;
    generalFaceOut(n, face, planeNormal);
}

bool TriangleVectorizer::convexQuadOut(const int* quad, const TbGeVector3d& normal)
{
    const double t = TbGeContext::gTol.equalVector;
    const TbGePoint3d& p0 = vertices[quad[0]];
    // The frame of the diagonal p0 -> p2 (a zero diagonal leaves zero axes, and the face fails below).
    TbGeVector3d d = vertices[quad[2]] - p0;
    d.normalize();
    TbGeVector3d m = normal.crossProduct(d);
    m.normalize();
    const double length = (vertices[quad[2]] - p0).dotProduct(d);
    // The two side vertices in that frame, the nearer to p0 along the diagonal first.
    const double a1 = (vertices[quad[1]] - p0).dotProduct(d);
    const double b1 = (vertices[quad[1]] - p0).dotProduct(m);
    const double a3 = (vertices[quad[3]] - p0).dotProduct(d);
    const double b3 = (vertices[quad[3]] - p0).dotProduct(m);
    const double aFirst = a3 <= a1 ? a3 : a1;
    const double bFirst = a3 <= a1 ? b3 : b1;
    const double aSecond = a3 <= a1 ? a1 : a3;
    const double bSecond = a3 <= a1 ? b1 : b3;
    if (aFirst > length + t || aSecond < -t)
        return false;
    // The side vertices lie on opposite sides of the diagonal, and the segment between them crosses it
    // within its length.
    if (!((bFirst < -t && bSecond > t) || (bFirst > t && bSecond < -t)))
        return false;
    const double crossing = aFirst + (aSecond - aFirst) * (-bFirst / (bSecond - bFirst));
    if (crossing < -t || crossing > length + t)
        return false;
    const int first[3] = { quad[0], quad[1], quad[2] };
    const int second[3] = { quad[0], quad[2], quad[3] };
    triangleOut(first, &normal);
    triangleOut(second, &normal);
    return true;
}

void TriangleVectorizer::generalFaceOut(int n, const int* face, const TbGeVector3d& planeNormal)
{
    TbGeMatrix3d toPlane;
    toPlane.setToWorldToPlane(planeNormal);
    planePoints.setLogicalLength(vertexCount);
    for (int at = 0; at < n; at += std::abs(face[at]) + 1) {
        for (int i = 1; i <= std::abs(face[at]); ++i) {
            const int index = face[at + i];
            const TbGePoint3d p = toPlane * vertices[index];
            planePoints[index].set(p.x, p.y);
        }
    }

    OptimizedHolderMemory memory(3 * (n - 1), 2 * (n - 1));
    const double* coords = reinterpret_cast<const double*>(planePoints.asArrayPtr());
    Contour* outer = nullptr;
    Contour* last = nullptr;
    for (int at = 0; at < n; at += std::abs(face[at]) + 1) {
        Contour* ring = Contour::create(coords, &memory);
        for (int i = 1; i <= std::abs(face[at]); ++i)
            ring->addVertex(face[at + i], 0);
        if (last != nullptr)
            last->next = ring;
        else
            outer = ring;
        last = ring;
    }

    double D = 0.0;
    outer->calcMaxCoordValue(D);
    outer->tolerance = D * 1e-9;
    if (outer->normalize(D, 0.0))
        outer->breakToConvex2(D);

    // Fan whatever the partition left, pieces it could not cut and rings it did not touch included.
    for (const Contour* c = outer; c != nullptr; c = c->next) {
        const Vertex* h = c->head;
        if (h == nullptr)
            continue;
        if (h->next == h || h->next->next == h) {
            const int fan[3] = { h->index, h->next->index, h->next->index };
            triangleOut(fan, &planeNormal);
            continue;
        }
        for (const Vertex* v = h->next; v != h->prev; v = v->next) {
            const int fan[3] = { h->index, v->index, v->next->index };
            triangleOut(fan, &planeNormal);
        }
    }
}

} // namespace KvTTF
