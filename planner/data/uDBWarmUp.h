#pragma once

#include <thread>

// Opens and closes the configured local database once on a worker thread
// while the splash window keeps its second, so the database engine is loaded
// and set up when the start-up connects for real. Quiet: whatever fails here
// is met (and reported) by the real connection.
class TDatabaseWarmUp
{
public:
    TDatabaseWarmUp() = default;
    ~TDatabaseWarmUp();
    TDatabaseWarmUp(const TDatabaseWarmUp &) = delete;
    TDatabaseWarmUp &operator=(const TDatabaseWarmUp &) = delete;

    // Reads the stored location and account without any message; does
    // nothing when there is none, or when the database is not a local file
    // (a server that does not answer would only hold the start-up longer).
    void Start();
    // Waits for the worker; the real connection follows.
    void Wait();
    bool Started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};
