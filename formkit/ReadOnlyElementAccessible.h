#pragma once

#include "formkit/detail/StaticTextAccessible.h"

#include <QAccessibleValueInterface>

namespace formkit {

class ReadOnlyElement;

// A ReadOnlyElement to a screen reader: its role and name, read-only; its reading's text as its
// value and as a text a reader walks, and its number through the value interface when it has a
// range.
class ReadOnlyElementAccessible : public detail::StaticTextAccessible,
                                  public QAccessibleValueInterface {
public:
    explicit ReadOnlyElementAccessible(ReadOnlyElement* element);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString ShownText() const override;

    // QAccessibleValueInterface: a reader cannot set what is drawn.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    const ReadOnlyElement& element() const;
};

} // namespace formkit
