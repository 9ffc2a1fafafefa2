#include "KXDialogs.h"

#include "uInfoForm.h"
#include "uPromptForm.h"
#include "uQuestionForm.h"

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
