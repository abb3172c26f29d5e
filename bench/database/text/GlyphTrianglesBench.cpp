#include "database/text/TriangleVectorizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A glyph-like face: a wavy outer ring and one or two round holes, 100 to 400 points in all.
struct Face {
    std::vector<TbGePoint3d> points;
    std::vector<int> loops;
};

void addRing(Face& face, double cx, double cy, double r, double wave, int n, bool hole, std::mt19937& rng)
{
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    face.loops.push_back(hole ? -n : n);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n * (hole ? -1.0 : 1.0);
        const double radius = r * (1.0 + wave * std::sin(5.0 * a) + jitter(rng));
        face.loops.push_back(int(face.points.size()));
        face.points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0);
    }
}

std::vector<Face> glyphFaces()
{
    std::mt19937 rng(1000);
    std::uniform_int_distribution<int> total(100, 400);
    std::uniform_int_distribution<int> holes(1, 2);
    std::vector<Face> faces(1000);
    for (Face& face : faces) {
        const int n = total(rng);
        const int h = holes(rng);
        const int holePoints = n / (2 * h + 2);
        addRing(face, 0.0, 0.0, 500.0, 0.15, n - h * holePoints, false, rng);
        for (int k = 0; k < h; ++k)
            addRing(face, h == 1 ? 0.0 : (k == 0 ? -150.0 : 150.0), 0.0, 90.0, 0.0, holePoints, true, rng);
    }
    return faces;
}

} // namespace

// Triangulating 1,000 glyph-like faces of 100 to 400 points.
static void BM_GlyphFacesTriangulate(benchmark::State& state)
{
    const std::vector<Face> faces = glyphFaces();
    std::vector<int> out;
    for (auto _ : state) {
        std::size_t triangles = 0;
        for (const Face& face : faces) {
            out.clear();
            KvTTF::TriangleVectorizer vectorizer(&out, int(face.points.size()), face.points.data());
            vectorizer.shellFaceOut(int(face.loops.size()), face.loops.data(), &TbGeVector3d::kZAxis);
            triangles += out.size() / 4;
        }
        benchmark::DoNotOptimize(triangles);
    }
}
BENCHMARK(BM_GlyphFacesTriangulate)->Unit(benchmark::kMillisecond);
