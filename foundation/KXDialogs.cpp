/*
 * Builds the three shared message dialogs, each only while its pointer is null; freeing resets the
 * pointers, so either call may be repeated and creation may follow freeing.
 */
#include "foundation/KXDialogs.h"

#include "foundation/uInfoForm.h"
#include "foundation/uPromptForm.h"
#include "foundation/uQuestionForm.h"

void CreateMessageDialogs()
{
    if (!infoForm)
        infoForm = new TinfoForm;
    if (!questionForm)
        questionForm = new TquestionForm;
    if (!promptForm)
        promptForm = new TpromptForm;
}

void FreeMessageDialogs()
{
    delete infoForm;
    infoForm = nullptr;
    delete questionForm;
    questionForm = nullptr;
    delete promptForm;
    promptForm = nullptr;
}
