#include "curvelib/KvPd.h"

#include "curvelib/KvJj.h"
#include "curvelib/KvQx.h"
#include "curvelib/KvQxPair.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvZzJjCurve.h"
#include "curvelib/KvZzJjPath.h"

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// Rays cast from a loop before it is filed in the outside list.
constexpr int kLocateAttempts = 49;

} // namespace

KvPd::KvPd() = default;

KvPd::KvPd(double tol, KvCcq* resultSink)
    : KvZzJj(0, tol, resultSink)
{
}

long KvPd::AddNewPath(unsigned char closed, unsigned char fillable, long long id)
{
    return StartPath(closed, fillable, id);
}

long KvPd::Organize(long long id)
{
    return CutCurrentList(id);
}

long KvPd::Operate(long long id)
{
    long status = Organize(id);
    if (status != 0)
        return status;
    currentList = &secondList;
    status = firstList.GetIntersections(&secondList, tolerance);
    if (status != 0)
        return status;
    for (KvXlLjLb* list : { &firstList, &secondList }) {
        status = list->SplitAtIntersections(tolerance);
        if (status != 0)
            return status;
    }
    return MergeSecondList();
}

long KvPd::AddPathToJunction(KvZzJjPath* path, KvJj* junction)
{
    // The same edge filed already, either way round, drops the path.
    const auto duplicates = [&](KvJj* at, KvJj* endingAt, unsigned char& same) -> long {
        for (int i = 0; at && i < at->count; ++i) {
            KvZzJjPath* other = at->Path(i);
            if (other->endJunction != endingAt)
                continue;
            const long status = path->TestForDuplicate(other, tolerance, same);
            if (status != 0 || same)
                return status;
        }
        return 0;
    };
    unsigned char same = 0;
    long status = duplicates(junction, path->endJunction, same);
    if (status == 0 && !same)
        status = duplicates(path->endJunction, junction, same);
    if (status != 0)
        return status;
    if (same) {
        delete path;
        return 0;
    }
    return junction->Add(path);
}

long KvPd::CreateTwins()
{
    for (int j = 0; j < junctions.count; ++j) {
        auto* junction = static_cast<KvJj*>(junctions[j]);
        for (int i = 0; i < junction->count; ++i) {
            const long status = junction->Path(i)->CreateTwin(tolerance);
            if (status != 0)
                return status;
        }
    }
    return 0;
}

long KvPd::WrapUp()
{
    if (firstList.count == 0)
        return 0;
    long status = ConstructGraph();
    if (status == 0)
        status = CreateTwins();
    if (status == 0)
        status = Assemble();
    if (status == 0)
        status = SortOut();
    if (status == 0)
        status = ProduceResults();
    return status;
}

long KvPd::SortOut()
{
    for (int i = firstList.count - 1; i >= 0; --i) {
        KvZzJjPath* loop = firstList.Path(i);
        if (loop->Count() == 0)
            return -1;
        double area = 0;
        for (int k = 0; k < loop->Count(); ++k) {
            const long status = loop->Curve(k)->curve->updateAI(area, nullptr);
            if (status != 0)
                return status;
        }
        if (std::fabs(area) <= 1e-9) {
            firstList.Remove(i);
            delete loop;
        } else if (area > 0) {
            auto region = std::make_unique<KvXlLjLb>();
            region->Add(loop);
            firstList.Remove(i);
            const long status = regions.Add(region.get());
            if (status != 0)
                return status;
            region.release();
        }
    }
    while (firstList.count > 0) {
        KvZzJjPath* hole = firstList.Path(firstList.count - 1);
        firstList.Remove(firstList.count - 1);
        const long status = Locate(hole);
        if (status != 0)
            return status;
    }
    return 0;
}

long KvPd::Locate(KvZzJjPath* loop)
{
    for (int attempt = 0; attempt < kLocateAttempts; ++attempt) {
        for (int k = 0; k < loop->Count(); ++k) {
            const std::unique_ptr<KvSx> ray(CastRay(loop->Curve(k)->curve));
            if (!ray)
                continue;
            double nearest = 1.7976931348623157e308;
            KvXlLjLb* container = nullptr;
            bool failed = false;
            for (int r = 0; r < regions.count && !failed; ++r) {
                auto* region = static_cast<KvXlLjLb*>(regions[r]);
                bool inside = false;
                failed = region->Path(0)->Locate(ray.get(), nearest, inside) != 0;
                if (inside)
                    container = region;
            }
            if (failed)
                continue;
            KvXlLjLb& target = container ? *container : outside;
            const long status = target.Add(loop);
            if (status != 0)
                delete loop;
            return status;
        }
    }
    const long status = outside.Add(loop);
    if (status != 0)
        delete loop;
    return status;
}

long KvPd::ProduceResults()
{
    for (int r = 0; r < regions.count; ++r) {
        const long status = CreateShape(0, 1, 0, *static_cast<KvXlLjLb*>(regions[r]), sink);
        if (status != 0)
            return status;
    }
    return 0;
}
