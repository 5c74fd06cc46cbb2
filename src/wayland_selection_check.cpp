// SPDX-License-Identifier: MIT
#include "wayland_selection_check.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>
#include <poll.h>
#include <wayland-client.h>

using namespace Qt::Literals::StringLiterals;

// Finds out whether a Wayland compositor took a copy, by watching the selection it announces back
// over Qt's own connection. for_window gives a window one check, whose Connection has its own data
// device on a private event queue. mark adds a distinct MIME type to the data before it goes on
// the clipboard; compositor_took, called after, makes a round trip and looks for that type in the
// current selection. The listeners reach the Connection through their data pointer and run only
// while its queue is dispatched.
struct WaylandSelectionCheck::Connection
{
    Connection(wl_display *display, wl_seat *seat);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool round_trip(QDeadlineTimer deadline);
    bool selection_offers(const QByteArray &mime_type) const;
    void forget_offer(wl_data_offer *offer);

    wl_display *display;
    wl_event_queue *queue;
    // A wrapper of display set to queue: objects made through it start on that queue, so none of
    // their events can land in Qt's.
    wl_display *display_on_queue;
    wl_registry *registry = nullptr;
    wl_data_device_manager *manager = nullptr;
    wl_data_device *device = nullptr;
    QHash<wl_data_offer *, QByteArrayList> offers;
    // Null, or a key of offers: forget_offer clears it along with the entry.
    wl_data_offer *selection = nullptr;
    bool answered = false;
};

namespace {

using Connection = WaylandSelectionCheck::Connection;

void note_mime_type(void *data, wl_data_offer *offer, const char *mime_type)
{
    static_cast<Connection *>(data)->offers[offer].append(mime_type);
}
void ignore_actions(void *, wl_data_offer *, uint32_t)
{ }
const wl_data_offer_listener offer_listener { note_mime_type, ignore_actions, ignore_actions };

void note_offer(void *data, wl_data_device *, wl_data_offer *offer)
{
    // An offer is announced before its MIME types and before the selection that names it, so it
    // needs its entry and listener now.
    static_cast<Connection *>(data)->offers.insert(offer, {});
    wl_data_offer_add_listener(offer, &offer_listener, data);
}
// Drag and drop: its offers are of no use here.
void drag_entered(void *data, wl_data_device *, uint32_t, wl_surface *, wl_fixed_t, wl_fixed_t,
    wl_data_offer *offer)
{
    if (offer)
        static_cast<Connection *>(data)->forget_offer(offer);
}
void ignore_drag(void *, wl_data_device *)
{ }
void ignore_motion(void *, wl_data_device *, uint32_t, wl_fixed_t, wl_fixed_t)
{ }
void note_selection(void *data, wl_data_device *, wl_data_offer *offer)
{
    auto *connection = static_cast<Connection *>(data);
    // The replaced offer is the client's to destroy. An empty selection comes as a null offer,
    // which leaves selection null.
    if (connection->selection && connection->selection != offer)
        connection->forget_offer(connection->selection);
    connection->selection = offer;
}
const wl_data_device_listener device_listener { note_offer, drag_entered, ignore_drag,
    ignore_motion, ignore_drag, note_selection };

void note_global(
    void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *connection = static_cast<Connection *>(data);
    // Only the first manager is bound, at version 3 at most, which offer_listener's action events
    // came with: a compositor with 4 gives 3, one with 1 gives 1.
    if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0 && !connection->manager)
        connection->manager = static_cast<wl_data_device_manager *>(wl_registry_bind(
            registry, name, &wl_data_device_manager_interface, std::min(version, 3U)));
}
void ignore_global_removed(void *, wl_registry *, uint32_t)
{ }
const wl_registry_listener registry_listener { note_global, ignore_global_removed };

void note_answer(void *data, wl_callback *callback, uint32_t)
{
    static_cast<Connection *>(data)->answered = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener answer_listener { note_answer };

// Long enough for any compositor that answers at all; the window stands still meanwhile.
constexpr int patience_ms = 1000;

} // namespace

Connection::Connection(wl_display *display, wl_seat *seat)
    : display(display), queue(wl_display_create_queue(display)),
      display_on_queue(static_cast<wl_display *>(wl_proxy_create_wrapper(display)))
{
    // Our objects' events go to a queue of our own, which only we dispatch: Qt's go on as before.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(display_on_queue), queue);
    registry = wl_display_get_registry(display_on_queue);
    wl_registry_add_listener(registry, &registry_listener, this);
    // The globals arrive during this wait; without a manager, device stays null and
    // compositor_took answers false.
    if (!round_trip(QDeadlineTimer(patience_ms)) || !manager)
        return;
    device = wl_data_device_manager_get_data_device(manager, seat);
    wl_data_device_add_listener(device, &device_listener, this);
}

Connection::~Connection()
{
    // Offers that came since the last copy wait in the queue: take them, to let them go.
    wl_display_dispatch_queue_pending(display, queue);
    for (auto offer = offers.cbegin(); offer != offers.cend(); ++offer)
        wl_data_offer_destroy(offer.key());
    if (device)
        wl_data_device_destroy(device);
    if (manager)
        wl_data_device_manager_destroy(manager);
    if (registry)
        wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(display_on_queue);
    // Last, once the proxies attached to the queue are gone.
    wl_event_queue_destroy(queue);
}

void Connection::forget_offer(wl_data_offer *offer)
{
    if (offers.remove(offer))
        wl_data_offer_destroy(offer);
    if (selection == offer)
        selection = nullptr;
}

bool Connection::selection_offers(const QByteArray &mime_type) const
{
    return selection && offers.value(selection).contains(mime_type);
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
        // A read can be prepared only while the queue is empty: events already waiting are
        // dispatched first, and may hold the answer.
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            wl_display_dispatch_queue_pending(display, queue);
            continue;
        }
        // The sync request must leave before the wait, or no answer would come.
        wl_display_flush(display);
        pollfd readable { socket, POLLIN, 0 };
        const auto remaining_ms = deadline.remainingTime();
        if (remaining_ms == 0 || ::poll(&readable, 1, int(remaining_ms)) <= 0) {
            // A prepared read must be cancelled or carried out, or other reading threads would
            // wait for it. An interrupted poll tries again with the time left: after 400 of 1000
            // ms, 600.
            wl_display_cancel_read(display);
            if (deadline.hasExpired())
                break;
            continue;
        }
        if (wl_display_read_events(display) != 0)
            break;
        wl_display_dispatch_queue_pending(display, queue);
    }
    // note_answer destroys the callback when the answer comes; one left unanswered is destroyed
    // here.
    if (!answered)
        wl_callback_destroy(answer);
    return answered;
}

WaylandSelectionCheck *WaylandSelectionCheck::for_window(QWidget &owner)
{
    if (QGuiApplication::platformName() != u"wayland"_s)
        return nullptr;
    QWidget *window = owner.window();
    if (auto *check
        = window->findChild<WaylandSelectionCheck *>(QString(), Qt::FindDirectChildrenOnly))
        return check;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    if (!display || !seat)
        return nullptr;
    // The window owns the check as its child, which findChild meets on the next call. Building the
    // Connection can wait up to patience_ms.
    return new WaylandSelectionCheck(*window, std::make_unique<Connection>(display, seat));
}

WaylandSelectionCheck::WaylandSelectionCheck(
    QWidget &window, std::unique_ptr<Connection> connection)
    : QObject(&window), connection(std::move(connection))
{ }

WaylandSelectionCheck::~WaylandSelectionCheck() = default;

QString WaylandSelectionCheck::mark(QMimeData &data)
{
    // copies goes up before use: in process 4242, going from 6 to 7 gives
    // application/x-valdremo-copy-4242-7, so this check's earlier copies cannot pass for this one.
    QString copy_mark
        = u"application/x-valdremo-copy-%1-%2"_s.arg(QCoreApplication::applicationPid())
              .arg(++copies);
    data.setData(copy_mark, QByteArray());
    return copy_mark;
}

bool WaylandSelectionCheck::compositor_took(const QString &copy_mark)
{
    if (!connection->device)
        return false;
    // Qt's request precedes the sync on the same connection, so the selection known after the
    // answer reflects it. A timeout counts as not taken.
    return connection->round_trip(QDeadlineTimer(patience_ms))
        && connection->selection_offers(copy_mark.toLatin1());
}
