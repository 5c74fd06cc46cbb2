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

// Each connects as Qt's platforms do, to the display server that the session names, and gives
// what ends that connection, or nothing where none could be made.
std::function<void()> connect_to_wayland()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {};
    return [display] { wl_display_disconnect(display); };
}

std::function<void()> connect_to_x_server()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return {};
    }
    return [connection] { xcb_disconnect(connection); };
}

// How the user hears that none of variables is set: the one, or neither of two.
QString none_set(const QStringList &variables)
{
    if (variables.size() == 1)
        return u"%1 n'est pas défini"_s.arg(variables.first());
    return u"ni %1 n'est défini"_s.arg(variables.join(u" ni "_s));
}

} // namespace

DisplayServerCheck::DisplayServerCheck(int argc, const char *const *argv)
{
    const QList<QByteArray> platforms = platforms_asked_for(argc, argv);
    const auto asked_for = [&](const char *family) {
        return std::any_of(platforms.begin(), platforms.end(),
            [&](const QByteArray &name) { return name.startsWith(family); });
    };
    if (std::any_of(platforms.begin(), platforms.end(), [](const QByteArray &name) {
            return !name.startsWith("xcb") && !name.startsWith("wayland");
        }))
        return;

    struct DisplayServer
    {
        const char *variable;
        std::function<void()> (*connect)();
        bool tried;
    };
    // Left to itself, Qt tries Wayland where the session names a compositor, then X11.
    const DisplayServer servers[] = {
        { "WAYLAND_DISPLAY", &connect_to_wayland,
            platforms.isEmpty() ? !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                : asked_for("wayland") },
        { "DISPLAY", &connect_to_x_server, platforms.isEmpty() || asked_for("xcb") },
    };
    QStringList tried, unanswered;
    for (const DisplayServer &server : servers) {
        if (!server.tried)
            continue;
        disconnect = server.connect();
        if (disconnect)
            return;
        const QString variable = QString::fromLatin1(server.variable);
        tried << variable;
        if (!qEnvironmentVariableIsEmpty(server.variable))
            unanswered << u"à l'affichage « %1 » (%2)"_s.arg(
                qEnvironmentVariable(server.variable), variable);
    }

    const QString what_to_do = u" Lancez Valdremo depuis une session de bureau."_s;
    if (!unanswered.isEmpty()) {
        missing_text = u"Valdremo: impossible de se connecter %1."_s.arg(unanswered.join(u" ni "_s))
            + what_to_do;
        return;
    }
    if (platforms.isEmpty())
        tried = QStringList { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s };
    missing_text
        = u"Valdremo: aucun affichage auquel se connecter, %1."_s.arg(none_set(tried)) + what_to_do;
}

DisplayServerCheck::~DisplayServerCheck()
{
    if (disconnect)
        disconnect();
}
