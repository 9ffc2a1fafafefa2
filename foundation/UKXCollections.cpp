/*
 * Keeps ordered lists of object pointers and the iterators that walk them by position. A list
 * deletes the iterators it still records when it is destroyed, but its items only through
 * FreeItems or FreeWithItems.
 */
#include "foundation/UKXCollections.h"

TKXObject::~TKXObject()
{
    FItems.clear();
    // The loop walks a copy, so FIterators is already empty while the iterators are deleted.
    const QList<TKXObjectIterator *> its = FIterators;
    FIterators.clear();
    for (TKXObjectIterator *it : its)
        delete it;
}

void TKXObject::FreeItems()
{
    // Each item leaves the list before it is deleted, so the list never holds a dangling pointer.
    while (!FItems.isEmpty())
        delete FItems.takeFirst();
}

void TKXObject::FreeWithItems()
{
    // The object must come from new and not be used afterwards.
    FreeItems();
    delete this;
}

TKXObjectIterator *TKXObjectList::CreateIterator()
{
    auto *it = new TKXObjectListIterator(this);
    FIterators.append(it);
    return it;
}

void TKXObjectList::ReleaseIterator(TKXObjectIterator *iterator)
{
    // Only an iterator of this list is freed; anything else is left alone.
    if (FIterators.removeOne(iterator))
        delete iterator;
}

int TKXObjectVector::Add(TKXBaseObject *item)
{
    FItems.append(item);
    return int(FItems.size()) - 1;
}

TKXBaseObject *TKXObjectVector::Pop()
{
    if (FItems.isEmpty())
        throw EEmptyVectorException();
    return FItems.takeLast();
}

TKXBaseObject *TKXObjectVector::Extract(int index)
{
    // Valid indexes run from 0 to size - 1; an extracted item is not deleted, and later ones move
    // down by one.
    if (index < 0 || index >= FItems.size())
        throw EIndexOutOfRangeException();
    return FItems.takeAt(index);
}

TKXBaseObject *TKXObjectVector::Get(int index)
{
    if (index < 0 || index >= FItems.size())
        throw EIndexOutOfRangeException();
    return FItems.at(index);
}

bool TKXObjectListIterator::HasNext()
{
    return FIndex < FList->Count();
}

TKXBaseObject *TKXObjectListIterator::Next()
{
    if (FIndex < 0 || FIndex >= FList->Count())
        throw EInvalidIteratorException();
    TKXBaseObject *item = FList->Get(FIndex);
    ++FIndex;
    return item;
}
