#pragma once

#include <QStringList>

class TFileOperation;

// A queue of source and destination pairs run through one file operation.
class TFileOperations
{
public:
    TFileOperations() = default;
    void SetOperation(TFileOperation *operation) { FOperation = operation; }
    void Clear();
    void AddSource(const QString &path) { FSources << path; }
    void AddDestination(const QString &path) { FDestinations << path; }
    // Runs the pairs in order and stops at the first failure, returning its
    // result; 0 when all succeeded or the queue is empty. A source without a
    // destination of its own uses the destination set last.
    int Execute();

    const QStringList &Sources() const { return FSources; }
    const QStringList &Destinations() const { return FDestinations; }

private:
    TFileOperation *FOperation = nullptr;   // not owned
    QStringList FSources;
    QStringList FDestinations;
};
