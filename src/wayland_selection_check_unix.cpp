// SPDX-License-Identifier: MIT
#include "wayland_selection_check_unix.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QtGui/qguiapplication_platform.h>
#else
#include <qpa/qplatformnativeinterface.h>
#endif

#include <poll.h>
#include <wayland-client.h>

using namespace Qt::Literals::StringLiterals;

struct WaylandSelectionCheck::Connection
{
    explicit Connection(wl_display *display);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool round_trip(QDeadlineTimer deadline);
    void hear_all_until_now();

    wl_display *display;
    wl_event_queue *queue;
    wl_display *display_on_queue;
    bool answered = false;
};

namespace {

using Connection = WaylandSelectionCheck::Connection;

void note_answer(void *data, wl_callback *callback, uint32_t)
{
    static_cast<Connection *>(data)->answered = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener answer_listener { note_answer };

// Long enough for any compositor that answers at all; the window stands still meanwhile.
constexpr int patience_ms = 1000;

// Qt's own connection to the compositor. Qt 6.4 gives it only through its private API, which
// holds for the very Qt the program was built with, hence the Debian 12 package's pin to that Qt.
wl_display *qt_wayland_display()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto *wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland ? wayland->display() : nullptr;
#else
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
#endif
}

} // namespace

Connection::Connection(wl_display *display)
    : display(display), queue(wl_display_create_queue(display)),
      display_on_queue(static_cast<wl_display *>(wl_proxy_create_wrapper(display)))
{
    // The round trips' answers go to a queue of our own, which only we dispatch; Qt's events
    // stay on Qt's queue.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(display_on_queue), queue);
}

Connection::~Connection()
{
    wl_proxy_wrapper_destroy(display_on_queue);
    wl_event_queue_destroy(queue);
}

bool Connection::round_trip(QDeadlineTimer deadline)
{
    // The compositor answers in order: once it answers this, it has sent all that it had to say
    // of the requests before it, Qt's included. Qt may be reading the same socket in another
    // thread; libwayland hands each reader its queue's events.
    answered = false;
    wl_callback *answer = wl_display_sync(display_on_queue);
    wl_callback_add_listener(answer, &answer_listener, this);
    const int socket = wl_display_get_fd(display);
    while (!answered) {
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            wl_display_dispatch_queue_pending(display, queue);
            continue;
        }
        wl_display_flush(display);
        pollfd readable { socket, POLLIN, 0 };
        const auto remaining_ms = deadline.remainingTime();
        if (remaining_ms == 0 || ::poll(&readable, 1, int(remaining_ms)) <= 0) {
            wl_display_cancel_read(display);
            if (deadline.hasExpired())
                break;
            continue;
        }
        if (wl_display_read_events(display) != 0)
            break;
        wl_display_dispatch_queue_pending(display, queue);
    }
    if (!answered)
        wl_callback_destroy(answer);
    return answered;
}

void Connection::hear_all_until_now()
{
    // What the compositor sent before its answer now waits in Qt's queue, which Qt dispatches
    // on this thread: Qt handles it here, at once, as it would in its next event loop pass.
    if (round_trip(QDeadlineTimer(patience_ms)))
        wl_display_dispatch_pending(display);
}

WaylandSelectionCheck *WaylandSelectionCheck::for_window(QWidget &owner)
{
    if (QGuiApplication::platformName() != u"wayland"_s)
        return nullptr;
    QWidget *window = owner.window();
    if (auto *check
        = window->findChild<WaylandSelectionCheck *>(QString(), Qt::FindDirectChildrenOnly))
        return check;
    wl_display *display = qt_wayland_display();
    if (!display)
        return nullptr;
    return new WaylandSelectionCheck(*window, std::make_unique<Connection>(display));
}

WaylandSelectionCheck::WaylandSelectionCheck(
    QWidget &window, std::unique_ptr<Connection> connection)
    : QObject(&window), connection(std::move(connection))
{ }

WaylandSelectionCheck::~WaylandSelectionCheck() = default;

void WaylandSelectionCheck::before_copy()
{
    connection->hear_all_until_now();
}

bool WaylandSelectionCheck::compositor_took()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    bool offered = false;
    const QMetaObject::Connection watch
        = connect(clipboard, &QClipboard::changed, this, [&offered](QClipboard::Mode mode) {
              if (mode == QClipboard::Clipboard)
                  offered = true;
          });
    connection->hear_all_until_now();
    disconnect(watch);
    // Qt lets its copy go when the compositor cancels it, as it does when another program
    // takes the clipboard, and tells of that as a change too.
    return offered && clipboard->ownsClipboard();
}
