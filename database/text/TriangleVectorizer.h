#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <vector>

namespace KvTTF {

// Turns faces (an outer loop of vertex indexes followed by its hole loops) into triangles over the
// vertices: a lone triangle or convex quadrilateral as it stands, any other face through the convex
// partition and fans of its pieces. Triangles are appended to the output as 3 and three indexes.
class TriangleVectorizer {
public:
    // Faces index vertices[0 .. vertexCount - 1].
    TriangleVectorizer(std::vector<int>* output, int vertexCount, const TbGePoint3d* vertices);

    // One face of n integers: face[0] the outer loop's count and its indexes, then each hole loop's
    // count (negative) and indexes. A face whose normal has no length yields nothing.
    void shellFaceOut(int n, const int* face, const TbGeVector3d* normal);
    // Appends 3 and the three indexes.
    void triangleOut(const int* indexes, const TbGeVector3d* normal);
    // The unit normal of the polygon of count indexes, from its fan triangles; zero when it has none.
    TbGeVector3d FaceNormal(int count, const int* face) const;

private:
    // The two triangles of a convex quadrilateral; false, with nothing appended, for any other.
    bool convexQuadOut(const int* quad, const TbGeVector3d& normal);
    // Maps the face into its plane, partitions it into convex pieces and fans them.
    void generalFaceOut(int n, const int* face, const TbGeVector3d& planeNormal);
    // Every loop fits the face and indexes a vertex.
    bool isValidFace(int n, const int* face) const;

    std::vector<int>* output;
    int vertexCount;
    const TbGePoint3d* vertices;
    // The face's points in plane coordinates, at their vertex indexes.
    TbArray<TbGePoint2d> planePoints;
};

} // namespace KvTTF
