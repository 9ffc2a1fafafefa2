#include "planner/data/uDBWarmUp.h"

#include "planner/data/uDBLocation.h"
#include "platform/fb/Fb.h"

#include <QFileInfo>

TDatabaseWarmUp::~TDatabaseWarmUp()
{
    Wait();
}

void TDatabaseWarmUp::Start()
{
    if (m_thread.joinable())
        return;
    QString location, user, password;
    if (!PeekDatabaseSettings(location, user, password))
        return;
    if (!location.startsWith(u'/') || !QFileInfo(location).isFile())
        return;
    m_thread = std::thread([location, user, password] {
        try {
            fb::Database db;
            db.attach(location, user, password);
            db.detach();
        } catch (...) {
        }
    });
}

void TDatabaseWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
