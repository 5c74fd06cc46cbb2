// SPDX-License-Identifier: MIT
#include "system_clipboard.h"
#include "wayland_selection_check_unix.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt asks the window system whether it took the clipboard (on X11, a round trip to the server)
// and, when it did not, says so only in a warning and keeps the text to itself. A warning while
// the text is handed over is that answer; asking the server again would double the copy's cost.
class WarningWatch
{
public:
    WarningWatch() : previous(qInstallMessageHandler(&note)) { watching = this; }
    ~WarningWatch()
    {
        qInstallMessageHandler(previous);
        watching = nullptr;
    }
    WarningWatch(const WarningWatch &) = delete;
    WarningWatch &operator=(const WarningWatch &) = delete;

    bool warned() const { return seen; }

private:
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            watching->seen = true;
        if (watching->previous)
            watching->previous(type, context, message);
    }

    static inline WarningWatch *watching = nullptr;
    QtMessageHandler previous;
    bool seen = false;
};

} // namespace

QString put_on_system_clipboard(QWidget &owner, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    WaylandSelectionCheck *wayland = WaylandSelectionCheck::for_window(owner);
    if (wayland)
        wayland->before_copy();
    // Setting the data replaces all that the clipboard held, in every format, at once: emptying
    // it first would only hand the clipboard to nobody for a moment.
    const WarningWatch watch;
    QGuiApplication::clipboard()->setMimeData(data);
    if (watch.warned())
        return u"le système de fenêtres n'a pas donné le presse-papier au programme"_s;
    if (wayland && !wayland->compositor_took())
        return u"le compositeur Wayland n'a pas pris le texte. Cliquez dans la fenêtre de "
               u"Valdremo pour lui donner le focus, puis copiez à nouveau."_s;
    return {};
}
