/*
 * Runs queued sources through one shared operation object. Its Destination keeps the last value
 * assigned, which is how surplus sources get theirs, and the queue stays filled until Clear.
 */
#include "foundation/uFileOperations.h"

#include "foundation/FileOper.h"

void TFileOperations::Clear()
{
    FSources.clear();
    FDestinations.clear();
}

int TFileOperations::Execute()
{
    if (FSources.isEmpty())
        return 0;
    if (!FOperation)
        return TFileOperation::BadDestination;
    for (qsizetype i = 0; i < FSources.size(); ++i) {
        FOperation->Source = FSources[i];
        if (i < FDestinations.size())
            FOperation->Destination = FDestinations[i];
        const int r = FOperation->Execute();
        if (r != 0)
            return r;
    }
    return 0;
}
