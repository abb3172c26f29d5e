#include "curvelib/KvJianQ.h"

#include "curvelib/KvCcq.h"
#include "curvelib/KvZzJjPath.h"

#include <memory>

KvJianQ::KvJianQ(double tol, KvCcq* resultSink)
    : KvPd(tol, resultSink)
{
    currentList = nullptr;
}

KvJianQ::~KvJianQ()
{
    if (currentList != &firstList)
        delete currentList;
    currentList = nullptr;
}

long KvJianQ::AddNewPath(unsigned char closed, unsigned char fillable, long long id)
{
    if (!currentList)
        currentList = new KvXlLjLb;
    if (currentPath) {
        if (currentList->Add(currentPath) != 0)
            return 0;
        currentPath = nullptr;
    }
    return StartPath(closed, fillable, id);
}

long KvJianQ::Operate(long long id)
{
    if (!currentList)
        return 0;
    long status = Organize(id);
    for (int r = 0; status == 0 && r < regions.count; ++r) {
        auto* earlier = static_cast<KvXlLjLb*>(regions[r]);
        status = earlier->GetIntersections(currentList, tolerance);
        if (status == 0)
            status = earlier->SplitAtIntersections(tolerance);
    }
    if (status == 0)
        status = currentList->SplitAtIntersections(tolerance);
    if (status != 0)
        return status;
    std::unique_ptr<KvXlLjLb> operand(currentList);
    currentList = nullptr;
    status = regions.Add(operand.get());
    if (status == 0)
        operand.release();
    return status;
}

long KvJianQ::NewPathOut(KvZzJjPath*)
{
    return sink->NewPath(0);
}

long KvJianQ::WrapUp()
{
    for (int r = regions.count - 1; r >= 0; --r) {
        auto* operand = static_cast<KvXlLjLb*>(regions[r]);
        while (operand->count > 0) {
            KvZzJjPath* path = operand->Path(operand->count - 1);
            operand->Remove(operand->count - 1);
            const std::unique_ptr<KvZzJjPath> owned(path);
            if (!path->Bounded())
                continue;
            long status = sink->NewShape();
            if (status != 0)
                return status;
            path->WrapUp(tolerance);
            status = NewPathOut(path);
            if (status == 0)
                status = path->AddCurvesToPath(1, sink);
            if (status == 0)
                status = sink->WrapUpShape(shapeId, 1, 0);
            if (status != 0)
                return status;
        }
    }
    return 0;
}
