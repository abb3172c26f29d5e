// The polygon triangulation on any outline and up to four holes of raw doubles (20,480 points at most in
// all): the single-loop entry in double and float precision, with and without repeated points removed
// first, and the entry for outlines with holes. An answer is an answer; a crash, a sanitizer report, a
// hang or a leak is not.
#include "display/triangulation/KvDelRepeatPoint.h"
#include "display/triangulation/KvTriangulation.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMaxPoints = 20480;

// A double as the float it is nearest to, infinite beyond float range, so the conversion is defined.
float ToFloat(double v)
{
    if (std::isnan(v))
        return NAN;
    if (std::fabs(v) > FLT_MAX)
        return v < 0 ? -INFINITY : INFINITY;
    return static_cast<float>(v);
}

template <class P>
void RunLoop(std::vector<P> loop, bool removeRepeats)
{
    auto* pts = static_cast<P*>(std::malloc(sizeof(P) * (loop.empty() ? 1 : loop.size())));
    if (pts == nullptr)
        return;
    if (!loop.empty())
        std::memcpy(pts, loop.data(), sizeof(P) * loop.size());
    int n = static_cast<int>(loop.size());
    if (removeRepeats)
        KvDelRepeatPoint::Do(pts, n);
    P* outPts = nullptr;
    unsigned short* outIdx = nullptr;
    int idxCount = 0;
    int ptCount = 0;
    if (KvTriangulation::Do(pts, n, outPts, outIdx, idxCount, ptCount)) {
        for (int k = 0; k < idxCount; ++k) {
            if (outIdx[k] >= ptCount)
                std::abort();
        }
        std::free(outPts);
        std::free(outIdx);
    }
    std::free(pts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    // Header: the number of holes, then one byte per loop giving its share of the points.
    const std::size_t holeCount = data[0] % 5;
    const std::uint8_t* shares = data + 1;
    const std::size_t header = 1 + holeCount + 1;
    if (size < header)
        return 0;
    std::vector<Kv2dPoint> points((size - header) / sizeof(Kv2dPoint));
    if (points.size() > kMaxPoints)
        points.resize(kMaxPoints);
    if (!points.empty())
        std::memcpy(points.data(), data + header, points.size() * sizeof(Kv2dPoint));

    // Splits the points among the outline and the holes by their shares.
    std::size_t shareSum = 0;
    for (std::size_t k = 0; k <= holeCount; ++k)
        shareSum += shares[k] + 1u;
    std::vector<std::vector<Kv2dPoint>> loops(holeCount + 1);
    std::size_t taken = 0;
    for (std::size_t k = 0; k <= holeCount; ++k) {
        const std::size_t count = k == holeCount ? points.size() - taken : points.size() * (shares[k] + 1u) / shareSum;
        loops[k].assign(points.begin() + std::ptrdiff_t(taken), points.begin() + std::ptrdiff_t(taken + count));
        taken += count;
    }

    const std::vector<Kv2dPoint>& outline = loops[0];
    std::vector<DXY> doubles;
    std::vector<XY> floats;
    for (const Kv2dPoint& p : outline) {
        doubles.push_back({ p.x, p.y });
        floats.push_back({ ToFloat(p.x), ToFloat(p.y) });
    }
    for (const bool removeRepeats : { false, true }) {
        RunLoop(doubles, removeRepeats);
        RunLoop(floats, removeRepeats);
    }

    std::vector<Kv2dPoint*> holes;
    std::vector<int> holeCounts;
    for (std::size_t k = 1; k < loops.size(); ++k) {
        holes.push_back(loops[k].data());
        holeCounts.push_back(static_cast<int>(loops[k].size()));
    }
    std::vector<Kv2dPoint> outlineCopy = outline;
    for (const bool wantTriangle : { true, false }) {
        XY* outPts = nullptr;
        unsigned short* outIdx = nullptr;
        XY* outPoly = nullptr;
        int idxCount = 0;
        int polyCount = 0;
        int ptCount = 0;
        if (KvTriangulation::Do2(outlineCopy.data(), static_cast<int>(outlineCopy.size()), holes, holeCounts, outPts,
                outIdx, idxCount, outPoly, polyCount, &ptCount, wantTriangle)) {
            for (int k = 0; k < idxCount; ++k) {
                if (outIdx[k] >= ptCount)
                    std::abort();
            }
        }
        std::free(outPts);
        std::free(outIdx);
        std::free(outPoly);
    }
    return 0;
}
