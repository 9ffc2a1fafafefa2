#include "planner/data/uDBWarmUp.h"

#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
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
    // With the database module made, its own attachment is made here and
    // taken by the real connection; else the engine is only woken.
    TmyDataBase *module = myDataBase;
    m_thread = std::thread([module, location, user, password] {
        if (module) {
            module->AttachAhead(location, user, password);
            return;
        }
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
