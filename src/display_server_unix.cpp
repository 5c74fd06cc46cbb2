// SPDX-License-Identifier: MIT
#include "display_server.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <wayland-client.h>
#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The platforms that Qt will try, in its own order of precedence: the -platform argument, else
// QT_QPA_PLATFORM (each a name, maybe with options after a colon, several separated by
// semicolons); empty when neither names one and Qt picks itself.
QList<QByteArray> platforms_asked_for(int argc, const char *const *argv)
{
    QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            asked = argv[i + 1];
    }
    QList<QByteArray> names;
    for (const QByteArray &platform : asked.split(';')) {
        const QByteArray name = platform.split(':').first().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// Connects as Qt's platforms do, to the display server that the session names, and leaves.
bool wayland_answers()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

bool x_server_answers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

// How the user hears that none of variables is set: the one, or neither of two.
QString none_set(const QStringList &variables)
{
    if (variables.size() == 1)
        return u"%1 n'est pas défini"_s.arg(variables.first());
    return u"ni %1 n'est défini"_s.arg(variables.join(u" ni "_s));
}

} // namespace

QString missing_display_server(int argc, const char *const *argv)
{
    const QList<QByteArray> platforms = platforms_asked_for(argc, argv);
    const auto asked_for = [&](const char *family) {
        return std::any_of(platforms.begin(), platforms.end(),
            [&](const QByteArray &name) { return name.startsWith(family); });
    };
    if (std::any_of(platforms.begin(), platforms.end(), [](const QByteArray &name) {
            return !name.startsWith("xcb") && !name.startsWith("wayland");
        }))
        return {};

    struct DisplayServer
    {
        const char *variable;
        bool (*answers)();
        bool tried;
    };
    // Left to itself, Qt tries Wayland where the session names a compositor, then X11.
    const DisplayServer servers[] = {
        { "WAYLAND_DISPLAY", &wayland_answers,
            platforms.isEmpty() ? !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                : asked_for("wayland") },
        { "DISPLAY", &x_server_answers, platforms.isEmpty() || asked_for("xcb") },
    };
    QStringList tried, unanswered;
    for (const DisplayServer &server : servers) {
        if (!server.tried)
            continue;
        if (server.answers())
            return {};
        const QString variable = QString::fromLatin1(server.variable);
        tried << variable;
        if (!qEnvironmentVariableIsEmpty(server.variable))
            unanswered << u"à l'affichage « %1 » (%2)"_s.arg(
                qEnvironmentVariable(server.variable), variable);
    }

    const QString what_to_do = u" Lancez Valdremo depuis une session de bureau."_s;
    if (!unanswered.isEmpty())
        return u"Valdremo: impossible de se connecter %1."_s.arg(unanswered.join(u" ni "_s))
            + what_to_do;
    if (platforms.isEmpty())
        tried = QStringList { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s };
    return u"Valdremo: aucun affichage auquel se connecter, %1."_s.arg(none_set(tried))
        + what_to_do;
}
