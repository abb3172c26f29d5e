#include "curvelib/KvJianF.h"

#include "curvelib/KvZzJjPath.h"

KvJianF::KvJianF(double tol, KvCcq* resultSink)
    : KvZzJj(0, tol, resultSink)
{
}

long KvJianF::Operate(long long id)
{
    if (currentList == &firstList) {
        const long status = Organize(id);
        currentList = &secondList;
        return status;
    }
    if (firstList.count == 0)
        return 0;
    long status = Organize(id);
    if (status == 0)
        status = Process(1);
    if (status != 0)
        return status;
    for (int i = firstList.count - 1; i >= 0; --i) {
        const int state = firstList.Path(i)->state;
        if (state != 3 && state != -1) {
            KvJhDx* discarded = firstList[i];
            firstList.Remove(i);
            delete discarded;
        }
    }
    for (int i = secondList.count - 1; i >= 0; --i) {
        KvZzJjPath* path = secondList.Path(i);
        if (path->state == 2) {
            status = path->Reverse();
            if (status != 0)
                return status;
            continue;
        }
        secondList.Remove(i);
        delete path;
    }
    return MergeSecondList();
}
