#pragma once

#include <thread>

// Attaches the database module to the configured local database on a worker
// thread while the splash window keeps its second, so that the start-up's
// connection finds it made (without the module, opens and closes the database
// once so that the engine is loaded). Quiet: whatever fails here is met (and
// reported) by the real connection.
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
