#pragma once

#include <QString>

// Rules every typed password of the planner follows. Passwords are hashed
// over their Windows-1250 bytes, where a letter the code page lacks becomes
// '?': such a password would admit anyone typing '?' in its place.

// True when every character of the text has a Windows-1250 byte (the text
// survives the round trip unchanged).
bool EncodesInCp1250(const QString &text);

// The information shown where a password with other letters is refused.
QString PasswordCharsetMessage();
