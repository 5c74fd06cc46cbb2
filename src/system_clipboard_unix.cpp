// SPDX-License-Identifier: MIT
#include "system_clipboard.h"
#include "wayland_selection_check_unix.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt asks the X server whether it took the clipboard and, when it did not, says so only in a
// warning and keeps the text to itself: that warning is the answer, and asking the server again
// would double the copy's cost. Qt's xcb clipboard words it the same on Qt 6.4 and 6.8
// ("QXcbClipboard::setMimeData: Cannot set X11 selection owner", category qt.qpa.clipboard), from
// the thread that copies. Any other message logged meanwhile (from Qt's D-Bus thread while a
// screen reader queries the window, say) tells nothing of the copy.
class RefusalWatch
{
public:
    RefusalWatch() : copying_thread(std::this_thread::get_id())
    {
        watching.store(this);
        previous.store(qInstallMessageHandler(&note));
    }
    ~RefusalWatch()
    {
        qInstallMessageHandler(previous.load());
        watching.store(nullptr);
    }
    RefusalWatch(const RefusalWatch &) = delete;
    RefusalWatch &operator=(const RefusalWatch &) = delete;

    bool refused() const { return seen; }

private:
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        RefusalWatch *watch = watching.load();
        if (watch && type == QtWarningMsg && std::this_thread::get_id() == watch->copying_thread
            && message.contains(u"Cannot set X11 selection owner"_s))
            watch->seen = true;
        // A message from another thread may come as the watch ends: it still reaches the
        // handler that was there before.
        if (const QtMessageHandler forward = previous.load())
            forward(type, context, message);
    }

    static inline std::atomic<RefusalWatch *> watching = nullptr;
    static inline std::atomic<QtMessageHandler> previous = nullptr;
    const std::thread::id copying_thread;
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
    const RefusalWatch watch;
    QGuiApplication::clipboard()->setMimeData(data);
    if (watch.refused())
        return u"le système de fenêtres n'a pas donné le presse-papier au programme"_s;
    if (wayland && !wayland->compositor_took())
        return u"le compositeur Wayland n'a pas pris le texte. Cliquez dans la fenêtre de "
               u"Valdremo pour lui donner le focus, puis copiez à nouveau."_s;
    return {};
}
