/*
 * Frees both forms of display records through shared templates, going from the list to its records
 * to their arrays.
 */
#include "database/entities/KvODDrawingList.h"

#include <cstdlib>

namespace {

// The arrays are declared read-only for their readers; their owner frees them.
void freeArray(const void* array)
{
    std::free(const_cast<void*>(array));
}

template <class Item> void freeItem(Item* item)
{
    if (item == nullptr)
        return;
    // The arrays go first because their pointers are held in the record freed last.
    freeArray(item->vertices);
    freeArray(item->indices);
    freeArray(item->vertices2);
    std::free(item);
}

template <class List> void freeList(List* list)
{
    if (list == nullptr)
        return;
    for (auto* item : *list)
        freeItem(item);
    // The list itself came from new, unlike its malloc-style records, hence delete here and free
    // above.
    delete list;
}

} // namespace

void KvFreeODDrawingItem(ODDRAWING::stuODDrawingEntityGLExchangeData* item)
{
    freeItem(item);
}

void KvFreeODDrawingItem(ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d* item)
{
    freeItem(item);
}

void KvFreeODDrawingList(KvODDrawingList* list)
{
    freeList(list);
}

void KvFreeODDrawingList(KvODDrawingSimplifyList* list)
{
    freeList(list);
}
