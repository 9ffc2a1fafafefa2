/*
 * Lets a spin box take whatever is typed, up to 12 characters, and judges it only when asked.
 * TypedValue and InRange read the line edit directly, not the value the spin box holds.
 */
#include "planner/planning/uNumberBox.h"

#include <QLineEdit>

#include <climits>

TNumberBox::TNumberBox(QWidget *parent, const char *name, int minimum, int maximum, int fallback)
    : QSpinBox(parent), Minimum(minimum), Maximum(maximum), Fallback(fallback)
{
    setObjectName(QLatin1String(name));
    // The box's own range only bounds the arrows; the form checks the limits.
    setRange(-9999999, 9999999);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
}

int TNumberBox::TypedValue() const
{
    bool ok = false;
    const int v = lineEdit()->text().trimmed().toInt(&ok);
    return ok ? v : Fallback;
}

bool TNumberBox::InRange() const
{
    const int v = TypedValue();
    return v >= Minimum && v <= Maximum;
}

void TNumberBox::SetNumber(int value)
{
    setValue(value);
    // setValue clamps to the arrows' range, so the text is set from the argument: 12000000 is held
    // as 9999999 but shown as 12000000.
    lineEdit()->setText(QString::number(value));
}

QValidator::State TNumberBox::validate(QString &input, int &) const
{
    return input.size() <= 12 ? QValidator::Acceptable : QValidator::Invalid;
}

int TNumberBox::valueFromText(const QString &text) const
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Text that is no integer keeps the present value.
    return ok ? v : value();
}

void TNumberBox::fixup(QString &) const
{
    // The typed text stays as it is.
}

void TNumberBox::SetText(const QString &text)
{
    lineEdit()->setText(text);
}
