#include "curvelib/KvQy.h"

#include "curvelib/Kv3D.h"
#include "curvelib/KvCfTcq.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvRandom.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvXlLj.h"
#include "curvelib/KvZzJj.h"

#include <algorithm>
#include <cmath>

KvQy::KvQy(KvQy& other, long& status)
{
    status = 0;
    for (int i = 0; i < other.count; ++i) {
        auto* copy = new KvXlLj(*other.Path(i), status);
        if (status != 0) {
            delete copy;
            return;
        }
        Add(copy);
    }
}

KvXlLj* KvQy::Path(int index) const
{
    return static_cast<KvXlLj*>((*this)[index]);
}

long KvQy::Length(double& total) const
{
    total = 0;
    for (int i = 0; i < count; ++i) {
        double length = 0;
        const long status = Path(i)->Length(length);
        if (status != 0)
            return status;
        total += length;
    }
    return 0;
}

long KvQy::Move(const Kv3D& offset)
{
    for (int i = 0; i < count; ++i) {
        const long status = Path(i)->Move(offset);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvQy::transform(KvBianH* t)
{
    for (int i = 0; t && i < count; ++i) {
        const long status = Path(i)->transform(t);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvQy::getExtents(unsigned char mode, KvFw& box, KvFS* frame)
{
    for (int i = 0; i < count; ++i) {
        if (!Path(i)->Hidden())
            Path(i)->getExtents(mode, box, frame);
    }
    return 0;
}

int KvQy::intricate() const
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += Path(i)->intricate();
    return sum;
}

long KvQy::TestIfContained(const Kv3D& p, int attempts, unsigned char& inside) const
{
    inside = 0;
    if (count == 0)
        return 0;
    if (attempts <= 0)
        return -1;
    long status = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const double angle = KvRandom::Next() / 2147483647.0 * 6.2831853071796;
        KvSx ray(p, Kv3D(std::cos(angle), std::sin(angle), 0));
        int crossings = 0;
        status = 0;
        // A ray a path cannot count (through a curve end, grazing a curve) is not trusted.
        for (int i = 0; i < count && status == 0; ++i)
            status = Path(i)->UpdateIntercepts(&ray, crossings);
        if (status == 0) {
            inside = crossings % 2;
            return 0;
        }
    }
    return status;
}

long KvQy::pointTest(const Kv3D& p, double tol, int& where) const
{
    tol = std::max(tol, 1e-6);
    KvRandom::Seed(0);
    where = 0;
    for (int i = 0; i < count; ++i) {
        const KvXlLj* path = Path(i);
        if (path->Hidden())
            continue;
        double distance = 1e30;
        path->closedPoint(p, nullptr, &distance, nullptr, nullptr, nullptr);
        if (distance <= tol) {
            where = 1;
            break;
        }
    }
    unsigned char inside = 0;
    if (TestIfContained(p, 5, inside) == 0 && inside)
        where = 2;
    return 0;
}

unsigned char KvQy::QuickHitTest(const Kv3D& p, double tol, unsigned char boundaryOnly) const
{
    tol = std::max(tol, 1e-6);
    if (!boundaryOnly) {
        unsigned char inside = 0;
        if (TestIfContained(p, 4, inside) == 0 && inside)
            return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (Path(i)->Hidden())
            continue;
        const unsigned char hit = Path(i)->pointTest(p, tol);
        if (hit != 0)
            return hit;
    }
    return 0;
}

long KvQy::closedPoint(unsigned char snappableOnly, Kv3D p, Kv3D& nearest, double* distance, KvQx** curve,
    double* param, int* pathIndex, int* curveIndex) const
{
    if (curve)
        *curve = nullptr;
    if (count == 0)
        return 14;
    double best = 1e30;
    KvQx* bestCurve = nullptr;
    Kv3D bestPoint;
    double bestParam = 0;
    int bestPath = -1;
    int bestIndex = -1;
    for (int i = 0; i < count; ++i) {
        const KvXlLj* path = Path(i);
        if (snappableOnly && !path->Snappable())
            continue;
        Kv3D point;
        double d = 1e30;
        KvQx* found = nullptr;
        double t = 0;
        int index = -1;
        path->closedPoint(p, &point, &d, &found, &t, &index);
        if (found && d < best) {
            best = d;
            bestCurve = found;
            bestPoint = point;
            bestParam = t;
            bestPath = i;
            bestIndex = index;
        }
    }
    if (!bestCurve)
        return 14;
    nearest = bestPoint;
    if (distance)
        *distance = best;
    if (curve)
        *curve = bestCurve;
    if (param)
        *param = bestParam;
    if (pathIndex)
        *pathIndex = bestPath;
    if (curveIndex)
        *curveIndex = bestIndex;
    return 0;
}

long TestIfIncluded(KvQy* a, KvQy* b, unsigned char& included, unsigned char* aEmpty, unsigned char* fillableInside)
{
    included = 1;
    unsigned char fillable = 0;
    bool anyPath = false;
    long status = 0;
    for (int i = 0; i < a->count; ++i) {
        KvXlLj* path = a->Path(i);
        if (path->count == 0)
            continue;
        anyPath = true;
        bool decided = false;
        for (int sample = 0; sample < 5 && !decided; ++sample) {
            double t = 0;
            Kv3D point;
            Kv3D tangent;
            status = path->Curve(0)->RandomPoint(t, point, tangent);
            if (status == 0)
                status = b->TestIfContained(point, 5, included);
            decided = status == 0;
        }
        // A path none of whose samples could be tested leaves the answer open: not included.
        if (!decided) {
            included = 0;
            break;
        }
        if (!included)
            break;
        if (path->Fillable())
            fillable = 1;
    }
    if (!anyPath)
        included = 0;
    if (aEmpty)
        *aEmpty = anyPath ? 0 : 1;
    if (fillableInside)
        *fillableInside = fillable;
    return status;
}

long Regionsdist(KvQy* a, KvQy* b, double& distance)
{
    distance = 1e30;
    for (int i = 0; i < a->count; ++i) {
        for (int j = 0; j < b->count; ++j) {
            double d = 1e30;
            const long status = Pathdist(a->Path(i), b->Path(j), d, 0);
            if (status != 0)
                return status;
            distance = std::min(distance, d);
            if (d < 1e-6)
                return 0;
        }
    }
    KvRandom::Seed(0);
    unsigned char included = 0;
    long status = TestIfIncluded(a, b, included, nullptr, nullptr);
    if (status == 0 && !included)
        status = TestIfIncluded(b, a, included, nullptr, nullptr);
    if (status != 0)
        return status;
    if (included)
        distance = 0;
    return 0;
}

long SubmitRegion(KvQy* region, KvZzJj& engine)
{
    for (int i = 0; i < region->count; ++i) {
        KvXlLj* path = region->Path(i);
        long status = engine.KvZzJj::AddNewPath(path->flags & KvXlLj::kClosed, path->Fillable() ? 1 : 0, 0);
        if (status == 14)
            continue;
        if (status != 0)
            return status;
        for (int k = 0; k < path->count; ++k) {
            KvQx* clone = path->Curve(k)->Clone();
            if (!clone)
                return 2;
            status = engine.AcceptCurve(clone, 0);
            if (status != 0)
                return status;
        }
        status = engine.EndPathIn();
        if (status != 0)
            return status;
    }
    return engine.KvZzJj::Operate(0);
}

long TestProximity(KvQy* a, KvQy* b, double tol, unsigned char& near, short* code)
{
    near = 0;
    tol = std::max(tol, 1e-6);
    bool close = false;
    for (int i = 0; i < a->count && !close; ++i) {
        for (int j = 0; j < b->count && !close; ++j) {
            double d = 1e30;
            const long status = Pathdist(a->Path(i), b->Path(j), d, tol);
            if (status != 0) {
                if (code)
                    *code = 0;
                return status;
            }
            close = d < tol;
        }
    }
    if (close) {
        near = 1;
        if (code) {
            // A probe intersection: a result shape means shared area.
            KvCfTcq probe;
            KvZzJj engine(2, tol, &probe);
            long status = SubmitRegion(a, engine);
            if (status == 0)
                status = SubmitRegion(b, engine);
            if (status == 0)
                status = engine.WrapUp();
            *code = status == 14 ? 0x102 : (status == 0 ? 1 : 0);
            return status == 14 ? 0 : status;
        }
    }
    KvRandom::Seed(0);
    short noted = 0;
    unsigned char empty = 0;
    unsigned char fillable = 0;
    long status = TestIfIncluded(a, b, near, &empty, &fillable);
    if (status == 0) {
        if (near) {
            noted = 0x10;
        } else {
            if (empty)
                noted = 0x200;
            status = TestIfIncluded(b, a, near, &empty, &fillable);
            if (status == 0) {
                if (near)
                    noted = 0x20;
                else if (empty)
                    noted = 0x200;
            }
        }
    }
    if (fillable)
        noted = static_cast<short>(noted | 0x100);
    if (code)
        *code = noted;
    return status;
}
