#pragma once

#include <QSpinBox>

// A spin box for counts and years that takes any typed text: the check
// against its limits belongs to the form's save, which gives the form's own
// message, and a stored value outside the limits is shown as it is.
class TNumberBox : public QSpinBox
{
    Q_OBJECT
public:
    TNumberBox(QWidget *parent, const char *name, int minimum, int maximum, int fallback);

    // The integer in the text; Fallback when the text is not an integer.
    int TypedValue() const;
    bool InRange() const;
    // Shows a value, inside the limits or not.
    void SetNumber(int value);
    // Puts a text in the box as typed.
    void SetText(const QString &text);

    int Minimum = 0;
    int Maximum = 0;
    int Fallback = 0;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
};
