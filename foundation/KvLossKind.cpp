#include "foundation/KvLossKind.h"

#include <cstring>
#include <initializer_list>

bool KvLoss::isNote(const char* name)
{
    if (name == nullptr)
        return false;
    for (const KvLossKind* kind : { &kDamageCorrected, &kFlawsRepaired, &kTrailingDataIgnored, &kRecordsKeptAsRead }) {
        if (std::strcmp(kind->name, name) == 0)
            return true;
    }
    return false;
}
