#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

// Small collections with explicit iterators. A collection owns the iterators
// it hands out, never its items unless told to (FreeItems, FreeWithItems).

// Base of everything a collection can hold.
class TKXBaseObject
{
public:
    virtual ~TKXBaseObject() = default;
};

// The collections' own errors; each carries only its message.
class EKXCollectionException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    QString Message() const { return QString::fromLatin1(what()); }
};

class EIndexOutOfRangeException : public EKXCollectionException
{
public:
    EIndexOutOfRangeException() : EKXCollectionException("TKXObjectVector: Index out of range.") {}
};

class EEmptyVectorException : public EKXCollectionException
{
public:
    EEmptyVectorException() : EKXCollectionException("TKXObjectVector: Vector is empty.") {}
};

class EInvalidIteratorException : public EKXCollectionException
{
public:
    EInvalidIteratorException() : EKXCollectionException("TKXObjectListIterator: Invalid Iterator.") {}
};

class TKXObjectIterator : public TKXBaseObject
{
public:
    virtual TKXBaseObject *Next() = 0;
    virtual bool HasNext() = 0;
};

class TKXObject : public TKXBaseObject
{
public:
    TKXObject() = default;
    // Forgets the items (not freed) and frees every iterator still handed out.
    ~TKXObject() override;
    TKXObject(const TKXObject &) = delete;
    TKXObject &operator=(const TKXObject &) = delete;

    virtual TKXObjectIterator *CreateIterator() = 0;
    virtual void ReleaseIterator(TKXObjectIterator *iterator) = 0;

    // Removes the items from the front one by one and frees each.
    void FreeItems();
    // FreeItems, then deletes the collection itself (which must be on the heap).
    void FreeWithItems();
    int Count() const { return int(FItems.size()); }

protected:
    QList<TKXBaseObject *> FItems;
    QList<TKXObjectIterator *> FIterators;
};

class TKXObjectList : public TKXObject
{
public:
    TKXObjectIterator *CreateIterator() override;
    void ReleaseIterator(TKXObjectIterator *iterator) override;

    virtual int Add(TKXBaseObject *item) = 0;
    virtual TKXBaseObject *Pop() = 0;
    virtual TKXBaseObject *Extract(int index) = 0;
    virtual TKXBaseObject *Get(int index) = 0;
};

class TKXObjectVector : public TKXObjectList
{
public:
    int Add(TKXBaseObject *item) override;                // the new item's index
    TKXBaseObject *Pop() override;                         // EEmptyVectorException
    TKXBaseObject *Extract(int index) override;            // EIndexOutOfRangeException
    TKXBaseObject *Get(int index) override;                // EIndexOutOfRangeException
};

class TKXObjectListIterator : public TKXObjectIterator
{
public:
    explicit TKXObjectListIterator(TKXObjectList *list) : FList(list) {}
    TKXBaseObject *Next() override;                        // EInvalidIteratorException
    bool HasNext() override;

private:
    int FIndex = 0;
    TKXObjectList *FList;
};
