#pragma once

// Creates the information, question and prompt dialogs (infoForm,
// questionForm, promptForm) once, at program start; later calls do nothing.
void CreateMessageDialogs();
// Frees the three dialogs (before the application object goes).
void FreeMessageDialogs();
