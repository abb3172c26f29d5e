/*
 * Keeps the pointer to the current client, which is never null.
 */
#include "curvelib/KvYongF.h"

KvYongF cNoUser;

namespace {

KvYongF* pTheUser = &cNoUser;

} // namespace

KvYongF* TheUser()
{
    return pTheUser;
}

void intUser(KvYongF* user)
{
    if (user)
        pTheUser = user;
}
