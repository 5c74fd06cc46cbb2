// SPDX-License-Identifier: MIT
#include "portal_colour_scheme_unix.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString portal_service = u"org.freedesktop.portal.Desktop"_s;
const QString portal_path = u"/org/freedesktop/portal/desktop"_s;
const QString settings_interface = u"org.freedesktop.portal.Settings"_s;
const QString appearance = u"org.freedesktop.appearance"_s;
const QString colour_scheme_key = u"color-scheme"_s;
constexpr uint prefers_dark = 1;

// The portal's older Read wraps the value in one more variant than ReadOne does.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalColourScheme::PortalColourScheme(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), bus(bus), palette_from_qt(QGuiApplication::palette())
{
    // Listening first, so that a change made while the first answer is on its way counts. Qt's
    // D-Bus finds the slot's argument types by name, which a type has only once registered.
    qRegisterMetaType<QDBusVariant>();
    this->bus.connect(portal_service, portal_path, settings_interface, u"SettingChanged"_s, this,
        SLOT(setting_changed(QString, QString, QDBusVariant)));
    read_setting(u"ReadOne"_s);
}

bool PortalColourScheme::follows_desktop()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME");
}

QPalette PortalColourScheme::dark_palette()
{
    const QColor window(45, 45, 45);
    const QColor base(30, 30, 30);
    const QColor button(53, 53, 53);
    const QColor text(240, 240, 240);
    const QColor disabled_text(160, 160, 160);
    QPalette palette(text, button, QColor(80, 80, 80), QColor(20, 20, 20), QColor(40, 40, 40), text,
        text, base, window);
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Shadow, QColor(10, 10, 10));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled_text);
    palette.setColor(QPalette::Highlight, QColor(42, 110, 190));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(120, 175, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    palette.setColor(QPalette::BrightText, QColor(255, 120, 120));
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, disabled_text);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return palette;
}

void PortalColourScheme::setting_changed(
    const QString &name_space, const QString &key, const QDBusVariant &value)
{
    if (name_space == appearance && key == colour_scheme_key)
        apply(value.variant());
}

void PortalColourScheme::read_setting(const QString &method)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(portal_service, portal_path, settings_interface, method);
    message << appearance << colour_scheme_key;
    // Never waited for: a portal that has to be started first can take seconds, and the window
    // shows in the meantime.
    auto *call = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
        [this, method](QDBusPendingCallWatcher *finished) { read_finished(finished, method); });
}

void PortalColourScheme::read_finished(QDBusPendingCallWatcher *call, const QString &method)
{
    call->deleteLater();
    const QDBusPendingReply<QVariant> reply = *call;
    if (reply.isError() && method == u"ReadOne"_s
        && reply.error().type() == QDBusError::UnknownMethod) {
        read_setting(u"Read"_s);
        return;
    }
    // No portal, or none that knows the setting: the desktop states no preference.
    apply(reply.isError() ? QVariant() : reply.value());
}

void PortalColourScheme::apply(const QVariant &setting)
{
    const QVariant value = unwrapped(setting);
    const bool dark
        = value.metaType() == QMetaType::fromType<uint>() && value.toUInt() == prefers_dark;
    // Qt's colours stay where they are dark already.
    const bool light_from_qt = palette_from_qt.color(QPalette::Window).lightness() >= 128;
    if (dark != darkened && light_from_qt) {
        darkened = dark;
        QApplication::setPalette(dark ? dark_palette() : palette_from_qt);
    }
    emit followed();
}
