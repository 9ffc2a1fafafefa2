#pragma once

// The boxes a window test meets, made as the program block makes them: the
// message dialogs, played by a ModalDriver that answers them, and the error
// box as the reporter of failed database operations. All undone when it
// goes. Needs velmora_ui.

#include "tests/support/ModalDriver.h"
#include "foundation/KXDialogs.h"
#include "planner/data/uDbResult.h"
#include "planner/ui/uErrorBox.h"

#include <memory>

namespace TestSupport {

class WindowBoxes
{
public:
    WindowBoxes()
    {
        CreateMessageDialogs();
        m_driver = std::make_unique<ModalDriver>(ModalDriver::AnswerMessages);
        InstallErrorBox();
    }
    ~WindowBoxes()
    {
        SetFailureReporter({});
        m_driver.reset();
        FreeMessageDialogs();
    }
    WindowBoxes(const WindowBoxes &) = delete;
    WindowBoxes &operator=(const WindowBoxes &) = delete;

    ModalDriver &driver() { return *m_driver; }

private:
    std::unique_ptr<ModalDriver> m_driver;
};

} // namespace TestSupport
