#include "curvelib/Kv3X.h"
#include "curvelib/KvPm.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSxXz.h"
#include "curvelib/KvUndX.h"

#include <cmath>
#include <memory>

long KvQx::SelfIntersect(KvSxXz& list, double tol)
{
    KvSxXz seeds;
    const long status = Seeds(seeds, nullptr, nullptr);
    if (status != 0)
        return status;
    for (int i = 0; i < seeds.count; ++i) {
        for (int j = 0; j < seeds.count; ++j) {
            double t1 = 0;
            double t2 = 0;
            const long found = Intersect(this, this, seeds[i], seeds[j], t1, t2, tol);
            if (found == 14)
                continue;
            if (found != 0)
                return found;
            if (std::fabs(t1 - t2) > 1e-9) {
                int index = 0;
                list.AddSort(t1, 1e-6, index);
                list.AddSort(t2, 1e-6, index);
            }
        }
    }
    return 0;
}

long KvQx::projSelfI(KvSxXz& list, double tol, const Kv3X& dir, const Kv3D* origin)
{
    list.RemoveAll();
    const Kv3X normal(-dir.Point());
    const KvPm plane = origin ? KvPm(*origin, normal, nullptr) : KvPm(normal);
    const std::unique_ptr<KvQx> projection(ProjectTo(plane, nullptr, true));
    if (!projection)
        return -1;
    return projection->SelfIntersect(list, tol);
}

long KvQx::UpdateIntercepts(KvUndX* line, unsigned char keepZero, double* nearPos, double* farPos, double* nearNeg,
    double* farNeg)
{
    KvSxXz onLine;
    KvSxXz onCurve;
    const long status = Intersect(line, this, onLine, onCurve, 1e-9);
    if (status != 0)
        return status;
    for (int i = 0; i < onLine.count; ++i)
        UpdateNearAndFar(onLine[i], keepZero, nearPos, farPos, nearNeg, farNeg);
    return 0;
}
