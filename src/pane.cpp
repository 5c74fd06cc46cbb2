// SPDX-License-Identifier: MIT
#include "pane.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

QAccessibleInterface *accessible_pane(const QString &class_name, QObject *object)
{
    if (class_name == u"Pane"_s && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Pane);
    // Null makes Qt try its other factories, then the superclass's name.
    return nullptr;
}

} // namespace

Pane::Pane(QWidget *parent) : QFrame(parent)
{
    // The static's initialiser runs once, at the first pane; later panes do not install the
    // factory again.
    static const bool accessible_installed = (QAccessible::installFactory(&accessible_pane), true);
    Q_UNUSED(accessible_installed);
}
