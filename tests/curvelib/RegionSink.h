#pragma once

// A sink that records what the region engine sends, and the checks every shape must pass.

#include "curvelib/Kv3D.h"
#include "curvelib/KvCcq.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvZx.h"
#include "curvelib/KvZzJj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace regiontest {

inline Kv3D P(double x, double y)
{
    return Kv3D(x, y, 0);
}

inline KvQx* segment(double x0, double y0, double x1, double y1)
{
    return new KvZx(P(x0, y0), P(x1, y1));
}

// The sides of the square of the corner and side, counter-clockwise.
inline std::vector<KvQx*> square(double x, double y, double side)
{
    return { segment(x, y, x + side, y), segment(x + side, y, x + side, y + side),
        segment(x + side, y + side, x, y + side), segment(x, y + side, x, y) };
}

struct RecordedPath {
    unsigned char flag = 0;
    std::vector<std::unique_ptr<KvQx>> curves;
    std::vector<long long> ids;
    bool wrapped = false;

    // Half the shoelace sum of the curves.
    double Area() const
    {
        double sum = 0;
        for (const auto& curve : curves)
            EXPECT_EQ(curve->updateAI(sum, nullptr), 0);
        return sum * 0.5;
    }
};

struct RecordedShape {
    std::vector<RecordedPath> paths;
    bool wrapped = false;
    unsigned char a = 0;
    unsigned char b = 0;
};

class RecordingSink : public KvCcq {
public:
    long NewShape() override
    {
        log += "S";
        if (newShapeAnswer != 0)
            return newShapeAnswer;
        shapes.emplace_back();
        return 0;
    }
    long NewPath(unsigned char flag) override
    {
        log += "P";
        shapes.back().paths.emplace_back();
        shapes.back().paths.back().flag = flag;
        return 0;
    }
    long AcceptCurve(KvQx* curve, long long id) override
    {
        log += "c";
        shapes.back().paths.back().curves.emplace_back(curve);
        shapes.back().paths.back().ids.push_back(id);
        return 0;
    }
    long WrapUpPath() override
    {
        log += "w";
        shapes.back().paths.back().wrapped = true;
        return 0;
    }
    long WrapUpShape(long long, unsigned char a, unsigned char b) override
    {
        log += "W";
        shapes.back().wrapped = true;
        shapes.back().a = a;
        shapes.back().b = b;
        return 0;
    }

    long newShapeAnswer = 0;
    std::vector<RecordedShape> shapes;
    std::string log;
};

inline Kv3D startOf(const KvQx& curve)
{
    Kv3D p;
    EXPECT_EQ(curve.GetStartPoint(p), 0);
    return p;
}

inline Kv3D endOf(const KvQx& curve)
{
    Kv3D p;
    EXPECT_EQ(curve.GetEndPoint(p), 0);
    return p;
}

// The closed-loop checks of every shape: consecutive curves and the ends of each path meet within
// tol; the first path runs counter-clockwise and every further one clockwise (when outerCcw); each
// curve lies on an input of its id (onInput tells whether a point lies on the input of an id).
inline void ExpectClosedRegions(const RecordingSink& sink, double tol, bool outerCcw,
    const std::function<bool(long long, const Kv3D&)>& onInput = nullptr)
{
    for (size_t s = 0; s < sink.shapes.size(); ++s) {
        const RecordedShape& shape = sink.shapes[s];
        EXPECT_TRUE(shape.wrapped) << "shape " << s;
        for (size_t p = 0; p < shape.paths.size(); ++p) {
            const RecordedPath& path = shape.paths[p];
            SCOPED_TRACE(::testing::Message() << "shape " << s << " path " << p);
            ASSERT_FALSE(path.curves.empty());
            EXPECT_TRUE(path.wrapped);
            for (size_t k = 0; k < path.curves.size(); ++k) {
                const KvQx& curve = *path.curves[k];
                const KvQx& after = *path.curves[(k + 1) % path.curves.size()];
                EXPECT_LE(Pointdist(endOf(curve), startOf(after)), tol) << "curve " << k;
                if (onInput) {
                    Kv3D middle;
                    curve.CalcParam((curve.startparam() + curve.endParam()) * 0.5, middle);
                    EXPECT_TRUE(onInput(path.ids[k], middle)) << "curve " << k << " id " << path.ids[k];
                }
            }
            if (outerCcw) {
                if (p == 0)
                    EXPECT_GT(path.Area(), 0.0);
                else
                    EXPECT_LT(path.Area(), 0.0);
            }
        }
    }
}

} // namespace regiontest
