// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QPalette>

class QDBusPendingCallWatcher;

// Dark where the desktop's settings portal says so ("color-scheme" of
// "org.freedesktop.appearance"), read at start and followed at each change. Qt's GNOME and
// generic themes give the style's light colours whatever the desktop prefers, and its GTK theme
// GTK 3's light ones: where Qt's colours are light and the desktop prefers dark, the window
// takes dark_palette(); where they are dark already (KDE's dark colour schemes), they stay.
class PortalColourScheme : public QObject
{
    Q_OBJECT

public:
    explicit PortalColourScheme(const QDBusConnection &bus, QObject *parent = nullptr);

    // Whether Qt picked its platform theme from the desktop; a theme that the user named (a
    // configuration tool's, with the user's own colours) is left as it is.
    static bool follows_desktop();
    // The colours in the dark scheme: each text stands out from its background by more than
    // 4.5:1, disabled ones included.
    static QPalette dark_palette();

signals:
    // The desktop's answer, or the lack of one, has been applied; again at each change.
    void followed();

private slots:
    void setting_changed(const QString &name_space, const QString &key, const QDBusVariant &value);

private:
    void read_setting(const QString &method);
    void read_finished(QDBusPendingCallWatcher *call, const QString &method);
    void apply(const QVariant &setting);

    QDBusConnection bus;
    const QPalette palette_from_qt;
    bool darkened = false;
};
