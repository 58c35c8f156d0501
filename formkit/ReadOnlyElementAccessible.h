#pragma once

#include "formkit/detail/StaticText.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace formkit {

class ReadOnlyElement;

// A ReadOnlyElement to a screen reader: its role and name, read-only; its reading's text as its
// value and as a text a reader walks, and its number through the value interface when it has a
// range.
class ReadOnlyElementAccessible : public QAccessibleWidget,
                                  public QAccessibleValueInterface,
                                  public detail::StaticText {
public:
    explicit ReadOnlyElementAccessible(ReadOnlyElement* element);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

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
