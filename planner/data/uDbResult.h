#pragma once

#include <QString>

#include <functional>

// What a database operation came to: done, refused because the key exists
// already (SQL code -803), or failed. A failure carries the text the user is
// shown and the operation's place code for the log line; a duplicate carries
// the server's text, and the caller gives its own "Uwaga" message.
class TDbResult
{
public:
    enum class TKind { Done, Duplicate, Failed };

    TDbResult() = default;   // done
    static TDbResult Duplicate(const QString &message);
    // Unexpected: the box puts "Wystąpił nieoczekiwany błąd. ..." before the
    // message (every server error); a failure the program foresaw does not.
    static TDbResult Failed(const QString &message, int placeCode, bool unexpected = true);

    TKind Kind() const { return FKind; }
    bool IsDone() const { return FKind == TKind::Done; }
    bool IsDuplicate() const { return FKind == TKind::Duplicate; }
    bool IsFailed() const { return FKind == TKind::Failed; }
    explicit operator bool() const { return IsDone(); }

    const QString &Message() const { return FMessage; }
    int PlaceCode() const { return FPlaceCode; }
    bool Unexpected() const { return FUnexpected; }

private:
    TKind FKind = TKind::Done;
    QString FMessage;
    int FPlaceCode = 0;
    bool FUnexpected = true;
};

// Where a failed operation goes to be seen: the one reporter the program
// installs (the error box and the error log). The data layer hands every
// failure to it as it happens and shows nothing itself; with no reporter
// (tests of the data layer) a failure is only returned.
using TFailureReporter = std::function<void(const TDbResult &)>;
void SetFailureReporter(TFailureReporter reporter);
// Hands a failure to the reporter and gives the result back; a result that
// is done or a duplicate is passed through unreported.
TDbResult Reported(TDbResult result);
